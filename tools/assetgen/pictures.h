// The picture groups of the generator. Each writes its files into mediaDir() (paint.h).
#pragma once

#include <string>

void generateBulletPictures();
void generateShotPictures();
void generateSpritePictures(); // the witch, enemies, bosses, items
void generateEffectPictures(); // explosions, markers, streaks, the sun
void generateScreenPictures(); // title, menus, status strip, banners, full-screen pictures, credits
void generateSkyPictures();    // the extra stage's clouds, shrine and shadow

// The desktop icon in the usual sizes: DIR/icons/hicolor/NxN/apps/veskaria.png.
bool generateIcons(const std::string &outDir);

// Scenery models and their textures: DIR/media/stage1.mqo ... stage5.mqo.
bool generateModels(const std::string &outDir);

// One picture of every PNG in mediaFolder, each labelled with its name and size.
bool writeContactSheet(const std::string &mediaFolder, const std::string &file);
