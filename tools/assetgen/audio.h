// Sound effects, music tracks and the music-room notes. Each writes into outDir's se/, music/ or
// txt/musicroom/ and returns false (with a message on stderr) when something could not be written.
#pragma once

#include <string>

bool generateSoundEffects(const std::string &outDir);
bool generateMusic(const std::string &outDir);
bool generateMusicRoomTexts(const std::string &outDir);
