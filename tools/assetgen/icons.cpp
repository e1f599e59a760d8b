// The desktop icon: the witch's hat of the window icon, drawn as vectors at every size a desktop
// asks for, into DIR/icons/hicolor/NxN/apps/veskaria.png.
#include "paint.h"
#include "pictures.h"

#include <cstdio>
#include <filesystem>

namespace {
void drawHat(cairo_t *cr, double s) {
    // Laid out on a 32-unit square, like the window icon: a cone leaning right over an oval brim,
    // with a magenta band.
    cairo_scale(cr, s / 32.0, s / 32.0);
    const Rgb hat = rgb255(60, 40, 110), brimTop = rgb255(90, 70, 150), band = rgb255(200, 60, 160);

    cairo_save(cr);
    cairo_translate(cr, 16, 24);
    cairo_scale(cr, 15, 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.141592653589793);
    cairo_restore(cr);
    cairo_pattern_t *shade = cairo_pattern_create_linear(0, 20, 0, 28);
    cairo_pattern_add_color_stop_rgb(shade, 0, brimTop.r, brimTop.g, brimTop.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, hat.r, hat.g, hat.b);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);

    cairo_move_to(cr, 22, 3);
    cairo_line_to(cr, 24, 22);
    cairo_line_to(cr, 9, 22);
    cairo_close_path(cr);
    setColour(cr, hat);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 18, 32, 3);
    setColour(cr, band);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}
} // namespace

bool generateIcons(const std::string &outDir) {
    namespace fs = std::filesystem;
    bool ok = true;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder =
            outDir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        Canvas c = newCanvas(size, size);
        drawHat(c.cr, size);
        cairo_surface_flush(c.surface);
        const std::string path = folder + "/veskaria.png";
        if (cairo_surface_write_to_png(c.surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "veskaria-assetgen: cannot write %s\n", path.c_str());
            ok = false;
        }
        freeCanvas(c);
    }
    return ok;
}
