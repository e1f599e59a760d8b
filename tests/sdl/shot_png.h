// Pictures of the window kept for a person to look at: with VESKARIA_SHOT_DIR set, a 640 x 480 RGBA
// picture read back from the kit is saved there as NAME.png.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void saveShotIfAsked(const char *name, const unsigned char *rgba) {
    const char *dir = std::getenv("VESKARIA_SHOT_DIR");
    if (!dir)
        return;
    std::filesystem::create_directories(dir);
    const std::string file = std::string(dir) + "/" + name + ".png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, rgba, 0, nullptr)) << file;
}
