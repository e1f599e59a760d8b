// One picture of every generated picture, for reviewing the whole set at a glance: each in a cell on
// a checkerboard (so transparency shows), scaled to fit, with its file name and size underneath.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "paint.h"
#include "pictures.h"

namespace fs = std::filesystem;

// A picture that cannot be read does not stop the sheet: its cell keeps just the checkerboard, the
// rest is still drawn and saved, and the result is false.
bool writeContactSheet(const std::string &mediaFolder, const std::string &file) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(mediaFolder, ec))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    if (ec || names.empty()) {
        std::fprintf(stderr, "veskaria-assetgen: no pictures in %s for the contact sheet\n",
                     mediaFolder.c_str());
        return false;
    }
    // Directory order is unspecified, so sorting gives each picture a predictable place.
    std::sort(names.begin(), names.end());
    const int cell = 220, label = 34, cols = 9;
    // Rounds up so a part-filled last row gets its space: 10 pictures make 2 rows.
    const int rows = (static_cast<int>(names.size()) + cols - 1) / cols;
    Canvas sheet = newCanvas(cols * cell, rows * (cell + label));
    cairo_t *cr = sheet.cr;
    setColour(cr, rgb255(40, 40, 48));
    cairo_paint(cr);
    TextStyle text;
    text.font = "DejaVu Sans";
    text.px = 11;
    text.align = 1;
    text.fill = {1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < names.size(); ++i) {
        // Both divisions are on integers: picture 10 goes to column 1, row 1, at x = 220 and y =
        // 254.
        const double x = (i % cols) * cell, y = (i / cols) * (cell + label);
        // checkerboard
        for (int cy = 0; cy < (cell - 8) / 12; ++cy)
            for (int cx = 0; cx < (cell - 8) / 12; ++cx) {
                setColour(cr, (cx + cy) % 2 ? rgb255(95, 95, 105) : rgb255(70, 70, 80));
                cairo_rectangle(cr, x + 4 + cx * 12, y + 4 + cy * 12, 12, 12);
                cairo_fill(cr);
            }
        cairo_surface_t *picture =
            cairo_image_surface_create_from_png((mediaFolder + "/" + names[i]).c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "veskaria-assetgen: cannot read %s for the contact sheet\n",
                         names[i].c_str());
            cairo_surface_destroy(picture);
            ok = false;
            continue;
        }
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        const double box = cell - 12;
        // Fits the 208-pixel box without distortion and enlarges at most 4 times: 640 x 480
        // shrinks to 0.325, while 32 x 16 stops at 4.
        const double scale = std::min({box / w, box / h, 4.0});
        cairo_save(cr);
        // The centring offset is applied before the scale, so it counts in sheet pixels. The save
        // and restore keep both away from the labels.
        cairo_translate(cr, x + 6 + (box - w * scale) / 2, y + 6 + (box - h * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        // The filter belongs to the current source, so it must be set after the picture becomes
        // that source. Nearest keeps the pixels of enlarged pictures sharp.
        cairo_pattern_set_filter(cairo_get_source(cr), scale > 1 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        drawText(cr, names[i], x + cell / 2.0, y + cell - 2, text);
        char size[32];
        std::snprintf(size, sizeof size, "%d x %d", w, h);
        drawText(cr, size, x + cell / 2.0, y + cell + 13, text);
    }
    cairo_surface_flush(sheet.surface);
    // The status is kept in a variable so the canvas is freed on both outcomes before the result
    // is examined.
    const cairo_status_t written = cairo_surface_write_to_png(sheet.surface, file.c_str());
    freeCanvas(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", file.c_str(),
                     cairo_status_to_string(written));
        return false;
    }
    return ok;
}
