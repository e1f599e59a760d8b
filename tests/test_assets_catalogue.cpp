// The generated asset folder against what the game loads: every picture, sound, track, model and
// music-room text exists and decodes, strips have the frame layout the loader cuts them by, screen
// pictures have the size their screen draws, tiled layers repeat without a seam, and the scenery
// models parse and repeat at the distance the stages leap-frog them by.
#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/mqo/mqo.h"

namespace fs = std::filesystem;

namespace {

const std::string gameDir = VESKARIA_GAME_DIR;

// Skips a test when nothing has been generated yet; a folder that exists is checked in full.
#define REQUIRE_GENERATED()                                                                                  \
    do {                                                                                                     \
        if (!fs::exists(gameDir + "/.assets-stamp") && !fs::exists(gameDir + "/media"))                      \
            GTEST_SKIP() << "no generated assets in " << gameDir                                             \
                         << " (build the 'assets' target or run veskaria-assetgen --out " << gameDir << ")"; \
    } while (0)

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba; // straight alpha
    const uint8_t *at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Decodes the whole file, so a truncated or corrupt PNG fails here and not in the game.
bool loadPicture(const std::string &path, Picture &out, std::string &error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.w = static_cast<int>(image.width);
    out.h = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

std::string media(const std::string &name) { return gameDir + "/media/" + name; }

struct StripCase {
    const char *file;
    int frames, cols, rows, w, h;
};

// The strips the loader cuts, and single pictures whose size the game's numbers depend on
// (frames 1, one cell).
const StripCase strips[] = {
    {"shot01.png", 10, 10, 1, 10, 10},
    {"shot02.png", 10, 10, 1, 22, 22},
    {"shot03.png", 10, 10, 1, 24, 24},
    {"shot04.png", 10, 10, 1, 30, 30},
    {"shot04add.png", 10, 10, 1, 30, 30},
    {"shot05.png", 10, 10, 1, 65, 65},
    {"shot06.png", 10, 10, 1, 65, 65},
    {"shot07.png", 10, 10, 1, 13, 19},
    {"shot08.png", 10, 10, 1, 15, 19},
    {"shot09.png", 10, 10, 1, 10, 19},
    {"shot10.png", 10, 10, 1, 17, 20},
    {"shot11.png", 10, 10, 1, 14, 22},
    {"shot12.png", 10, 10, 1, 17, 35},
    {"shot14.png", 10, 10, 1, 65, 65},
    {"shot14add.png", 10, 10, 1, 18, 18},
    {"shot15.png", 10, 10, 1, 13, 19},
    {"shot16.png", 10, 10, 1, 18, 22},
    {"shot16add.png", 10, 10, 1, 24, 24},
    {"shot17.png", 10, 10, 1, 18, 22},
    {"shot18a.png", 10, 10, 1, 13, 22},
    {"shot19.png", 10, 10, 1, 20, 30},
    {"shot20.png", 10, 10, 1, 13, 19},
    {"kesi.png", 1, 1, 1, 36, 36},
    {"sword3.png", 1, 1, 1, 32, 32},
    {"hikari.png", 1, 1, 1, 250, 250},
    {"shot24.png", 10, 10, 1, 12, 24},
    {"lance.png", 6, 6, 1, 32, 128},
    {"shot25.png", 10, 10, 1, 36, 36},
    {"gia.png", 1, 1, 1, 108, 108},
    {"elater.png", 1, 1, 1, 20, 20},
    {"laserbo-ru.png", 1, 1, 1, 50, 50},
    {"elater2.png", 1, 1, 1, 20, 20},
    {"shot26.png", 10, 10, 1, 65, 65},
    {"rai.png", 1, 1, 1, 177, 177},
    {"hit.png", 4, 4, 1, 50, 50},
    {"select.png", 5, 1, 5, 200, 55},
    {"selectL.png", 5, 1, 5, 200, 55},
    {"gage2.png", 400, 400, 1, 1, 30},
    {"gage3.png", 400, 400, 1, 1, 30},
    // The witch: hit point at (20, 30) is the middle of a 40x60 sprite.
    {"chloe1.png", 1, 1, 1, 40, 60},
    {"chloe2.png", 1, 1, 1, 40, 60},
    {"chloe3.png", 1, 1, 1, 40, 60},
    {"chloe4.png", 1, 1, 1, 40, 60},
    {"chloe5.png", 1, 1, 1, 40, 60},
    // Enemies as wide as their hit circles (hit centre = corner + offset of the type).
    {"zako1.png", 1, 1, 1, 40, 40},
    {"elementW.png", 1, 1, 1, 20, 20},
    {"darkston.png", 1, 1, 1, 30, 30},
    {"zako2.png", 1, 1, 1, 70, 80},
    // Bosses: the two boss moves take corner + (28, 48) as the centre.
    {"ein1.png", 1, 1, 1, 56, 96},
    {"ein2.png", 1, 1, 1, 56, 96},
    {"ein3.png", 1, 1, 1, 56, 96},
    {"rose1.png", 1, 1, 1, 56, 96},
    {"rose2.png", 1, 1, 1, 56, 96},
    {"rose3.png", 1, 1, 1, 56, 96},
    {"arumana1.png", 1, 1, 1, 56, 96},
    {"arumana2.png", 1, 1, 1, 56, 96},
    {"arumana3.png", 1, 1, 1, 56, 96},
    {"shu2.png", 1, 1, 1, 56, 96},
    {"azel.png", 1, 1, 1, 56, 96},
    // The extra stage's two: their records put the centre half a picture from the corner.
    {"jin.png", 1, 1, 1, 300, 260},
    {"miko.png", 1, 1, 1, 74, 78},
    {"rutxinu.png", 1, 1, 1, 56, 96},
    {"visishy.png", 1, 1, 1, 56, 96},
    // Whole screens, and the status strip at x 450..640.
    {"タイトル背景.png", 1, 1, 1, 640, 480},
    {"タイトル背景２.png", 1, 1, 1, 640, 480},
    {"wep.png", 1, 1, 1, 640, 480},
    {"end.png", 1, 1, 1, 640, 480},
    {"option.png", 1, 1, 1, 640, 480},
    {"musicroom.png", 1, 1, 1, 640, 480},
    {"musicroomwind.png", 1, 1, 1, 640, 480},
    {"resalt.png", 1, 1, 1, 640, 480},
    {"rethlt.png", 1, 1, 1, 640, 480},
    {"UI.png", 1, 1, 1, 190, 480},
    {"UI2.png", 1, 1, 1, 190, 480},
    // Tiled layers: one repeat each (the title scrolls by 640, the cloud layers by 480, 640, 640).
    {"EX雲3.png", 1, 1, 1, 640, 480},
    {"EX雲.png", 1, 1, 1, 640, 480},
};

// Pictures the game only centres, stretches or places, so any size serves as long as they decode.
const char *otherPictures[] = {
    "eme.png",    "mElance.png",     "Elance.png",      "oberi.png",    "lay2.png",
    "lay.png",    "ceilingstar.png", "need.png",        "eopt.png",     "crystal.png",
    "mana.png",   "mana1.png",       "mana2.png",       "hitmark.png",  "chhit.png",
    "bom.png",    "bom1.png",        "bom2.png",        "bom3.png",     "moya.png",
    "win.png",    "crs.png",         "st.png",          "sun.png",      "wing.png",
    "obr.png",    "star.png",        "gage.png",        "life.png",     "hpgage.png",
    "nein.png",   "STAGE1.png",      "STAGE2.png",      "STAGE3.png",   "STAGE4.png",
    "STAGE5.png", "EX.png",          "kage.png",        "EX雲2.png",    "EXSTAGE Bossbattle.png",
    "torii.png",  "warp.png",        "speekwindow.png", "musicbar.png",
};

TEST(AssetCatalogue, StripsAndSizedPicturesHaveTheirLayout) {
    REQUIRE_GENERATED();
    for (const StripCase &c : strips) {
        SCOPED_TRACE(c.file);
        Picture p;
        std::string error;
        ASSERT_TRUE(loadPicture(media(c.file), p, error)) << error;
        EXPECT_EQ(c.frames, c.cols * c.rows) << "layout of the table itself";
        EXPECT_EQ(p.w, c.cols * c.w);
        EXPECT_EQ(p.h, c.rows * c.h);
    }
}

TEST(AssetCatalogue, EveryOtherPictureDecodes) {
    REQUIRE_GENERATED();
    for (const char *file : otherPictures) {
        SCOPED_TRACE(file);
        Picture p;
        std::string error;
        ASSERT_TRUE(loadPicture(media(file), p, error)) << error;
        EXPECT_GT(p.w, 0);
        EXPECT_GT(p.h, 0);
        // Something must be visible: a fully transparent picture would draw nothing.
        bool anyVisible = false;
        for (size_t i = 3; i < p.rgba.size() && !anyVisible; i += 4)
            anyVisible = p.rgba[i] > 0;
        EXPECT_TRUE(anyVisible);
    }
}

TEST(AssetCatalogue, PicturesFitWhereTheGameDrawsThem) {
    REQUIRE_GENERATED();
    Picture p;
    std::string error;
    // The credits scroll from y 0 to -1760 and must still cover the screen at the end.
    ASSERT_TRUE(loadPicture(media("rowl.png"), p, error)) << error;
    EXPECT_EQ(p.w, 640);
    EXPECT_GE(p.h, 2240);
    // The boss gauge frame at (16, 6) must reach around the 399 columns drawn from (20, 10), 30 high.
    ASSERT_TRUE(loadPicture(media("hpgage.png"), p, error)) << error;
    EXPECT_GE(p.w, 20 + 399 - 16);
    EXPECT_GE(p.h, 10 + 30 - 6);
    // The mana gauge is 455 rows of gage.png from y 465 upwards at x 590, inside the 640-wide screen.
    ASSERT_TRUE(loadPicture(media("gage.png"), p, error)) << error;
    EXPECT_EQ(p.h, 1);
    EXPECT_LE(590 + p.w, 640);
    // The side clouds repeat every 640 rows and are drawn at x -120 (mirrored) and 110.
    ASSERT_TRUE(loadPicture(media("EX雲2.png"), p, error)) << error;
    EXPECT_EQ(p.h, 640);
    EXPECT_GE(110 + p.w, 450) << "the right-hand copy must reach the field's right edge";
    // The boss arena is drawn at x -110 and must cover the play field.
    ASSERT_TRUE(loadPicture(media("EXSTAGE Bossbattle.png"), p, error)) << error;
    EXPECT_GE(p.w - 110, 450);
    EXPECT_GE(p.h, 480);
}

// Mean colour of the visible pixels of one frame.
void meanColour(const Picture &p, int x0, int w, double out[3]) {
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t *px = p.at(x, y);
            const double a = px[3] / 255.0;
            for (int k = 0; k < 3; ++k)
                sum[k] += px[k] * a;
            weight += a;
        }
    for (int k = 0; k < 3; ++k)
        out[k] = weight > 0 ? sum[k] / weight : 0;
}

TEST(AssetCatalogue, BulletStripsHoldTenDistinctColours) {
    REQUIRE_GENERATED();
    for (const StripCase &c : strips) {
        if (c.frames != 10 || std::strncmp(c.file, "shot", 4) != 0)
            continue;
        SCOPED_TRACE(c.file);
        Picture p;
        std::string error;
        ASSERT_TRUE(loadPicture(media(c.file), p, error)) << error;
        double colours[10][3];
        for (int i = 0; i < 10; ++i)
            meanColour(p, i * c.w, c.w, colours[i]);
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j) {
                const double d = std::hypot(colours[i][0] - colours[j][0], colours[i][1] - colours[j][1],
                                            colours[i][2] - colours[j][2]);
                EXPECT_GT(d, 20.0) << "frames " << i << " and " << j << " look alike";
            }
        // Every frame is centred: its middle pixel is the opaque core.
        for (int i = 0; i < 10; ++i)
            EXPECT_GT(p.at(i * c.w + c.w / 2, c.h / 2)[3], 200) << "frame " << i;
    }
}

// Average difference between two rows or columns that meet when the picture repeats.
double seam(const Picture &p, bool horizontal) {
    double sum = 0;
    const int n = horizontal ? p.h : p.w;
    for (int i = 0; i < n; ++i) {
        const uint8_t *a = horizontal ? p.at(0, i) : p.at(i, 0);
        const uint8_t *b = horizontal ? p.at(p.w - 1, i) : p.at(i, p.h - 1);
        for (int k = 0; k < 4; ++k)
            sum += std::abs(a[k] - b[k]);
    }
    return sum / (n * 4);
}

// Same measure between two neighbouring rows or columns inside the picture, for comparison.
double inside(const Picture &p, bool horizontal) {
    double sum = 0;
    const int n = horizontal ? p.h : p.w;
    for (int i = 0; i < n; ++i) {
        const uint8_t *a = horizontal ? p.at(p.w / 2, i) : p.at(i, p.h / 2);
        const uint8_t *b = horizontal ? p.at(p.w / 2 + 1, i) : p.at(i, p.h / 2 + 1);
        for (int k = 0; k < 4; ++k)
            sum += std::abs(a[k] - b[k]);
    }
    return sum / (n * 4);
}

TEST(AssetCatalogue, ScrollingLayersRepeatWithoutSeams) {
    REQUIRE_GENERATED();
    struct Layer {
        const char *file;
        bool horizontal; // repeats left to right (else top to bottom)
    };
    for (const Layer &layer : {Layer{"タイトル背景.png", true}, Layer{"EX雲.png", true},
                               Layer{"EX雲3.png", false}, Layer{"EX雲2.png", false}}) {
        SCOPED_TRACE(layer.file);
        Picture p;
        std::string error;
        ASSERT_TRUE(loadPicture(media(layer.file), p, error)) << error;
        // The last and first lines meet on screen; they may differ no more than neighbours do inside.
        EXPECT_LE(seam(p, layer.horizontal), inside(p, layer.horizontal) * 2 + 3);
    }
}

struct Extent {
    double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
};

TEST(AssetCatalogue, SceneryModelsParseWithTheirTextures) {
    REQUIRE_GENERATED();
    // Every scenery repeats every world tile / model scale along its scroll axis (2: z, 0: x): the
    // leap-frogging copies of stages 2, 3 and 5, and the one model of stages 1 and 4, drawn a repeat
    // back once their endless scroll has run one.
    struct Scenery {
        const char *file;
        int axis;
        double tile;
    };
    const Scenery sceneries[] = {
        {"stage1.mqo", 2, 1280 / 2.0}, {"stage2.mqo", 2, 800 / 5.0}, {"stage3.mqo", 0, 350 / 0.5},
        {"stage4.mqo", 2, 480 / 1.5},  {"stage5.mqo", 2, 400 / 1.0},
    };
    for (const Scenery &s : sceneries) {
        SCOPED_TRACE(s.file);
        MqoModel model;
        std::string error;
        ASSERT_TRUE(readMqoFile(media(s.file).c_str(), model, error)) << error;
        ASSERT_FALSE(model.materials.empty());
        size_t faces = 0;
        Extent e;
        for (const MqoObject &o : model.objects) {
            faces += o.faces.size();
            for (const MqoFace &f : o.faces) {
                EXPECT_GE(f.material, 0) << "every face names its material";
                for (int k = 0; k < f.count; ++k) {
                    // UVs stay inside the texture, so the result does not depend on the sampler's wrap mode.
                    EXPECT_TRUE(f.u[k] >= 0 && f.u[k] <= 1 && f.v[k] >= 0 && f.v[k] <= 1);
                    for (int a = 0; a < 3; ++a) {
                        const double v = o.vertices[f.vertex[k] * 3 + a];
                        e.lo[a] = std::min(e.lo[a], v);
                        e.hi[a] = std::max(e.hi[a], v);
                    }
                }
            }
        }
        EXPECT_GT(faces, 50u);
        for (const MqoMaterial &m : model.materials) {
            SCOPED_TRACE(m.name);
            ASSERT_FALSE(m.texture.empty());
            Picture texture;
            ASSERT_TRUE(loadPicture(media(m.texture), texture, error)) << error;
        }
        // The model spans a whole number of tiles along its scroll axis (one, or two where the
        // picture may show the same place twice), so copies placed a tile apart join.
        const double span = e.hi[s.axis] - e.lo[s.axis];
        const double tiles = span / s.tile;
        EXPECT_NEAR(tiles, std::round(tiles), 1e-3) << "span " << span;
        EXPECT_GE(std::round(tiles), 1);
        // Over two tiles, the second is the first again: every corner of the first has its twin one
        // tile on, so the jump back by a tile shows the same picture.
        if (std::round(tiles) >= 2) {
            std::set<std::array<long, 3>> corners;
            auto key = [](double x, double y, double z) {
                return std::array<long, 3>{std::lround(x * 100), std::lround(y * 100), std::lround(z * 100)};
            };
            for (const MqoObject &o : model.objects)
                for (size_t i = 0; i + 2 < o.vertices.size(); i += 3)
                    corners.insert(key(o.vertices[i], o.vertices[i + 1], o.vertices[i + 2]));
            size_t checked = 0, missing = 0;
            for (const auto &c : corners) {
                double p[3] = {c[0] / 100.0, c[1] / 100.0, c[2] / 100.0};
                // Corners near the far end of the first tile may belong to shapes cut at the model's end.
                if (p[s.axis] > e.lo[s.axis] + s.tile - 10)
                    continue;
                p[s.axis] += s.tile;
                ++checked;
                // Within a hundredth either way: the file rounds what the repeat computed.
                const auto twin = key(p[0], p[1], p[2]);
                bool found = false;
                for (int n = 0; n < 27 && !found; ++n)
                    found = corners.count(
                                {twin[0] + n % 3 - 1, twin[1] + n / 3 % 3 - 1, twin[2] + n / 9 - 1}) > 0;
                missing += !found;
            }
            EXPECT_GT(checked, 1000u);
            EXPECT_EQ(missing, 0u) << "of " << checked << " corners, these have no twin a tile on";
        }
    }
}

TEST(AssetCatalogue, SoundEffectsAreSixteenBitWaves) {
    REQUIRE_GENERATED();
    const char *sounds[] = {"tm2_bom002.wav",   "tm2_coin000.wav",  "tm2_shoot002.wav",
                            "tm2_shoot000.wav", "tm2_shoot001.wav", "tm2_death000.wav",
                            "tm2_slash001.wav", "tm2_laser000.wav", "metal26_a.wav",
                            "tm2_power000.wav", "eco00_r.wav",      "cursor33.wav",
                            "cursor34.wav",     "paper01.wav",      "tm2_lightning000.wav",
                            "don20.wav",        "warp02.wav"};
    for (const char *name : sounds) {
        SCOPED_TRACE(name);
        std::ifstream in(gameDir + "/se/" + name, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 4), "WAVE");
        auto u16 = [&](size_t at) {
            return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
        };
        auto u32 = [&](size_t at) {
            return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16;
        };
        // Walk the chunks to "fmt " rather than assume the canonical 44-byte header.
        size_t at = 12;
        bool found = false;
        while (at + 8 <= bytes.size()) {
            const uint32_t size = u32(at + 4);
            if (bytes.compare(at, 4, "fmt ") == 0 && at + 24 <= bytes.size()) {
                EXPECT_EQ(u16(at + 8), 1) << "PCM";
                EXPECT_EQ(u32(at + 12), 44100u);
                EXPECT_EQ(u16(at + 22), 16);
                found = true;
                break;
            }
            at += 8 + size + (size & 1);
        }
        EXPECT_TRUE(found) << "no fmt chunk";
    }
}

TEST(AssetCatalogue, MusicTracksDecodeAsStereoVorbis) {
    REQUIRE_GENERATED();
    for (int n = 1; n <= 16; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/music/music%02d.ogg", gameDir.c_str(), n);
        SCOPED_TRACE(name);
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(name, &vf), 0);
        const vorbis_info *info = ov_info(&vf, -1);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->rate, 44100);
        EXPECT_EQ(info->channels, 2);
        const double seconds = ov_time_total(&vf, -1);
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 150.0);
        ov_clear(&vf);
    }
}

TEST(AssetCatalogue, MusicRoomTextsFitTheRoom) {
    REQUIRE_GENERATED();
    for (int n = 1; n <= 16; ++n) {
        const std::string path = gameDir + "/txt/musicroom/" + std::to_string(n) + ".txt";
        SCOPED_TRACE(path);
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Lines end in CR LF and hold at most 256 bytes; the room shows three to six of them.
        int lines = 0;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (end < text.size()) {
                ASSERT_FALSE(line.empty());
                EXPECT_EQ(line.back(), '\r') << "line " << lines + 1;
                line.pop_back();
            }
            EXPECT_LE(line.size(), 256u);
            ++lines;
            start = end + 1;
        }
        EXPECT_GE(lines, 3);
        EXPECT_LE(lines, 6);
    }
}

} // namespace
