// Small pieces the sound and music writers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiogen {

constexpr int wavSampleRate = 44100;

// 16-bit PCM WAV, interleaved when channels is 2. False (with a message on stderr) when the file
// cannot be written.
bool writeWav(const std::string &path, const std::vector<int16_t> &samples, int channels);

} // namespace audiogen
