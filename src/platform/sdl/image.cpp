// PNG in and out with libpng: pictures for the atlas and model textures, and screenshots.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace sdlkit {

// Reads a PNG into a fresh buffer of 8-bit RGBA rows, and writes such a buffer back out, through
// libpng's simplified API. Reading takes two steps: the header gives the size, then the pixels are
// decoded into memory allocated here. On success the caller owns that memory and must release it
// with std::free; on failure the three outputs are left unset.
bool readPng(const char *file, int *w, int *h, unsigned char **rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // Absurd sizes in a damaged header must not turn into a huge allocation.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        std::fprintf(stderr, "veskaria: %s: picture size %ux%u refused\n", file, image.width, image.height);
        png_image_free(&image);
        return false;
    }
    // Depends on the format set above. The largest picture let through takes 16384 x 16384 x 4
    // bytes, 1 GiB, which still fits in 32 bits.
    size_t size = PNG_IMAGE_SIZE(image);
    unsigned char *buffer = static_cast<unsigned char *>(std::malloc(size));
    if (!buffer) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, buffer, 0, nullptr)) {
        std::fprintf(stderr, "veskaria: %s: %s\n", file, image.message);
        std::free(buffer);
        png_image_free(&image);
        return false;
    }
    *w = int(image.width);
    *h = int(image.height);
    *rgba = buffer;
    return true;
}

bool writePng(const char *file, int w, int h, const unsigned char *rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    if (!png_image_write_to_file(&image, file, 0, rgba, 0, nullptr)) {
        std::fprintf(stderr, "veskaria: cannot write %s: %s\n", file, image.message);
        return false;
    }
    return true;
}

} // namespace sdlkit
