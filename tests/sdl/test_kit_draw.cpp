// The SDL kit's drawing in a real window (Xvfb and Mesa's software GL in CI): each test draws a
// known scene and reads the 640 x 480 picture back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"

namespace {

struct Rgb {
    int r, g, b;
};

// A straight-alpha RGBA picture made of pixel(x, y) → 0xAARRGGBB, saved as PNG.
template <typename F> std::string writePicture(const std::string &name, int w, int h, F pixel) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned v = pixel(x, y);
            unsigned char *p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = (v >> 16) & 255, p[1] = (v >> 8) & 255, p[2] = v & 255, p[3] = v >> 24;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(w);
    image.height = unsigned(h);
    image.format = PNG_FORMAT_RGBA;
    EXPECT_TRUE(png_image_write_to_file(&image, name.c_str(), 0, rgba.data(), 0, nullptr)) << name;
    return name;
}

constexpr unsigned RED = 0xFFFF0000, BLUE = 0xFF0000FF;

class KitDraw : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = testing::TempDir() + "veskaria-kit-draw-" + std::to_string(getpid());
        std::string make = "mkdir -p '" + folder + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        setWindowed(1);
        setWindowTitle("kit test");
        setRunInBackground(1); // a virtual display may never give the window focus
        ASSERT_EQ(kitInit(), 0);
        // 8 x 4: left half red, right half blue, so turns and flips show.
        halves = loadImage(
            writePicture("halves.png", 8, 4, [](int x, int) { return x < 4 ? RED : BLUE; }).c_str());
        solid = loadImage(writePicture("solid.png", 16, 16, [](int, int) { return 0xFFC83C14u; }).c_str());
        ASSERT_GT(halves, 0);
        ASSERT_GT(solid, 0);
    }
    static void TearDownTestSuite() { kitShutdown(); }

    void SetUp() override {
        setBlend(BLEND_NONE, 255);
        setClipArea(0, 0, 640, 480);
        setDrawMode(0);
        clearScreen();
    }

    Rgb at(int x, int y) {
        if (pixels.empty()) {
            pixels.resize(640 * 480 * 4);
            EXPECT_EQ(sdlReadPixels(pixels.data()), 0);
        }
        const unsigned char *p = &pixels[(size_t(y) * 640 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool isRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool isBlue(Rgb c) { return c.b > 200 && c.r < 40 && c.g < 40; }
    static bool isBlack(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }

    static std::string folder;
    static int halves, solid;
    std::vector<unsigned char> pixels;
};
std::string KitDraw::folder;
int KitDraw::halves = -1;
int KitDraw::solid = -1;

TEST_F(KitDraw, BlendModesOverAKnownBackground) {
    // Picture (200, 60, 20) over a (100, 100, 100) background.
    struct Case {
        int mode, param;
        Rgb expected;
    };
    const Case cases[] = {
        {BLEND_NONE, 255, {200, 60, 20}},  {BLEND_ALPHA, 128, {150, 80, 60}},
        {BLEND_ALPHA, 999, {200, 60, 20}}, {BLEND_ALPHA, -5, {100, 100, 100}},
        {BLEND_ADD, 255, {255, 160, 120}}, {BLEND_ADD, 128, {200, 130, 110}},
        {BLEND_SUB, 255, {0, 40, 80}},     {BLEND_SUB, 128, {0, 70, 90}},
        {BLEND_ADD, 64, {150, 115, 105}},  {BLEND_ADD_X4, 64, {255, 160, 120}},
    };
    setBlend(BLEND_NONE, 255);
    drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        setBlend(cases[i].mode, cases[i].param);
        drawImage(20 + i * 30, 100, solid, 1);
    }
    for (int i = 0; i < int(std::size(cases)); ++i) {
        Rgb c = at(28 + i * 30, 108);
        SCOPED_TRACE(testing::Message() << "mode " << cases[i].mode << " param " << cases[i].param);
        EXPECT_NEAR(c.r, cases[i].expected.r, 2);
        EXPECT_NEAR(c.g, cases[i].expected.g, 2);
        EXPECT_NEAR(c.b, cases[i].expected.b, 2);
    }
    // Mode 13 at the same parameter is brighter than plain additive.
    Rgb add = at(28 + 8 * 30, 108), x4 = at(28 + 9 * 30, 108);
    EXPECT_GT(x4.r + x4.g + x4.b, add.r + add.g + add.b + 60);
}

TEST_F(KitDraw, ClipAreaKeepsDrawingInsideAndIsExclusiveAtTheFarEdges) {
    setClipArea(10, 20, 30, 40);
    drawRect(0, 0, 640, 480, makeColor(255, 255, 255), 1);
    setClipArea(0, 0, 640, 480);
    EXPECT_FALSE(isBlack(at(10, 20)));
    EXPECT_FALSE(isBlack(at(29, 39)));
    EXPECT_TRUE(isBlack(at(30, 30)));
    EXPECT_TRUE(isBlack(at(20, 40)));
    EXPECT_TRUE(isBlack(at(9, 30)));
    EXPECT_TRUE(isBlack(at(20, 19)));
}

TEST_F(KitDraw, RotationsMirroringAndStretching) {
    drawImageRotated(100, 100, 1.0, 1.5707963, halves, 1);             // 90 degrees clockwise: red goes up
    drawImageRotatedAbout(200, 200, 0, 0, 1, 1, 1.5707963, halves, 1); // about the top-left corner
    drawImageMirrored(300, 100, halves, 1);
    drawImageRotated(404, 102, 1.0, 0, halves, 1, 1); // mirror flag on the rotated form
    drawImageStretched(10, 300, 90, 340, halves, 1);

    // Turned about its centre: 4 wide and 8 tall around (100, 100).
    EXPECT_TRUE(isRed(at(99, 97)));
    EXPECT_TRUE(isBlue(at(99, 102)));
    EXPECT_TRUE(isBlack(at(95, 100)));
    EXPECT_TRUE(isBlack(at(103, 100)));
    // Turned about (0, 0) placed at (200, 200): the picture's x runs down, its y runs left.
    EXPECT_TRUE(isRed(at(198, 202)));
    EXPECT_TRUE(isBlue(at(198, 206)));
    EXPECT_TRUE(isBlack(at(202, 202)));
    // Mirrored: blue on the left.
    EXPECT_TRUE(isBlue(at(301, 101)));
    EXPECT_TRUE(isRed(at(306, 101)));
    EXPECT_TRUE(isBlue(at(401, 101)));
    EXPECT_TRUE(isRed(at(406, 101)));
    // Stretched ten times: red 10..49, blue 50..89, rows 300..339.
    EXPECT_TRUE(isRed(at(12, 302)));
    EXPECT_TRUE(isRed(at(48, 338)));
    EXPECT_TRUE(isBlue(at(52, 320)));
    EXPECT_TRUE(isBlue(at(88, 320)));
    EXPECT_TRUE(isBlack(at(91, 320)));
    EXPECT_TRUE(isBlack(at(30, 341)));
}

TEST_F(KitDraw, LinesAndRectangles) {
    unsigned white = makeColor(255, 255, 255), green = makeColor(0, 255, 0);
    drawLine(50, 400, 150, 400, white, 0);
    drawLine(300, 350, 300, 380, white, 1);
    drawRect(200, 300, 260, 340, green, 1);
    drawRect(400, 300, 440, 340, white, 0);

    for (int x : {50, 100, 149})
        EXPECT_FALSE(isBlack(at(x, 400))) << x;
    EXPECT_TRUE(isBlack(at(150, 400)));
    EXPECT_TRUE(isBlack(at(100, 399)));
    EXPECT_TRUE(isBlack(at(100, 401)));
    EXPECT_FALSE(isBlack(at(300, 365)));
    EXPECT_TRUE(isBlack(at(301, 365)));
    EXPECT_TRUE(isBlack(at(299, 365)));

    EXPECT_EQ(at(200, 300).g, 255);
    EXPECT_EQ(at(259, 339).g, 255);
    EXPECT_TRUE(isBlack(at(260, 320)));
    EXPECT_TRUE(isBlack(at(230, 340)));

    for (auto [x, y] : {std::pair{400, 300}, {420, 300}, {439, 320}, {420, 339}, {400, 320}})
        EXPECT_FALSE(isBlack(at(x, y))) << x << "," << y;
    EXPECT_TRUE(isBlack(at(420, 320)));
    EXPECT_TRUE(isBlack(at(440, 320)));
}

TEST_F(KitDraw, JapaneseTextInTheDefaultFontCoversPixelsWithADarkEdge) {
    // A grey field shows the dark edge.
    drawRect(0, 0, 640, 100, makeColor(128, 128, 128), 1);
    setFontSize(20);
    setFontStyle(3);
    drawText(20, 20, "魔女の弾幕", makeColor(255, 255, 255), makeColor(0, 0, 0));
    setFontStyle(2);
    drawTextFormatted(20, 60, makeColor(255, 255, 0), "%s %d", "残機", 3);
    int white = 0, dark = 0, yellow = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 640; ++x) {
            Rgb c = at(x, y);
            bool inFirst = y >= 14 && y < 48 && x >= 14 && x < 130;
            if (c.r > 240 && c.g > 240 && c.b > 240)
                inFirst ? ++white : ++outside;
            if (c.r < 40 && c.g < 40 && c.b < 40)
                inFirst ? ++dark : ++outside;
            if (c.r > 240 && c.g > 240 && c.b < 40)
                ++yellow;
        }
    EXPECT_GT(white, 150); // five 20-pixel ideographs leave far more than this
    EXPECT_GT(dark, 100);  // the edge
    EXPECT_GT(yellow, 40); // the formatted line
    EXPECT_EQ(outside, 0); // nothing white or dark strays outside the first line's box
}

TEST_F(KitDraw, TexturedModelIsDarkenedByFogWithDistance) {
    std::ifstream in(VESKARIA_TEST_DATA "/textured-quad.mqo");
    std::ofstream(folder + "/textured-quad.mqo") << in.rdbuf();
    // Texture: left half red, right half green.
    writePicture(folder + "/quad-texture.png", 16, 16, [](int x, int) { return x < 8 ? RED : 0xFF00FF00u; });
    int model = loadModel((folder + "/textured-quad.mqo").c_str());
    ASSERT_GE(model, 0);

    auto redAt = [&](float distance, int fog) {
        clearScreen();
        pixels.clear();
        setCamera({0, 0, -distance}, 0, 0, 0);
        setFogEnabled(fog);
        setFogColour(0, 0, 0);
        setFogRange(50, 400);
        drawModel(model);
        Rgb left = at(300, 240), right = at(340, 240);
        EXPECT_GT(left.r, left.g) << "texture's left half on the left";
        EXPECT_GT(right.g, right.r) << "texture's right half on the right";
        return left.r;
    };
    int nearClear = redAt(100, 0), farClear = redAt(300, 0);
    int nearFog = redAt(100, 1), farFog = redAt(300, 1);
    EXPECT_GT(nearClear, 100);
    EXPECT_NEAR(farClear, nearClear, 3); // no fog: distance alone changes nothing
    EXPECT_LT(farFog, nearFog - 60);     // fog: the far quad is much darker
    EXPECT_LT(nearFog, nearClear);

    // 2D drawn after the model is not hidden by its depth.
    clearScreen();
    pixels.clear();
    setFogEnabled(0);
    drawModel(model);
    drawRect(310, 230, 330, 250, makeColor(0, 0, 255), 1);
    EXPECT_TRUE(isBlue(at(320, 240)));

    // A second load of the same file (a stage's leap-frogging scenery) is a model of its own that
    // still draws textured once the first is gone.
    const int twin = loadModel((folder + "/textured-quad.mqo").c_str());
    ASSERT_GE(twin, 0);
    EXPECT_NE(twin, model);
    deleteModel(model);
    clearScreen();
    pixels.clear();
    drawModel(model); // released: draws nothing
    EXPECT_TRUE(isBlack(at(300, 240)));
    clearScreen();
    pixels.clear();
    drawModel(twin); // the camera and fog of farClear
    const Rgb left = at(300, 240), right = at(340, 240);
    EXPECT_NEAR(left.r, farClear, 3);
    EXPECT_GT(left.r, left.g);
    EXPECT_GT(right.g, right.r);
    deleteModel(twin);

    // Read ahead on the worker (the next stage's scenery during a tally) and handed to GL between
    // frames while it waits: the load that takes it uploads nothing more and draws the same model,
    // textured.
    const int uploadsBefore = sdlModelUploads();
    prefetchModel((folder + "/textured-quad.mqo").c_str());
    for (int i = 0; i < 400 && sdlModelUploads() == uploadsBefore; ++i) {
        presentFrame();
        SDL_Delay(5);
    }
    EXPECT_EQ(sdlModelUploads(), uploadsBefore + 1) << "handed to GL at a present";
    const int ahead = loadModel((folder + "/textured-quad.mqo").c_str());
    ASSERT_GE(ahead, 0);
    EXPECT_EQ(sdlModelUploads(), uploadsBefore + 1) << "the load took it as it was";
    clearScreen();
    pixels.clear();
    drawModel(ahead);
    EXPECT_NEAR(at(300, 240).r, farClear, 3);
    EXPECT_GT(at(340, 240).g, at(340, 240).r);

    // Deleted in the frame that drew it (the hand-over to the next stage): that frame still shows
    // it, and a model loaded after the deletion in the same frame is whole.
    clearScreen();
    pixels.clear();
    drawModel(ahead);
    deleteModel(ahead);
    const int next = loadModel((folder + "/textured-quad.mqo").c_str());
    ASSERT_GE(next, 0);
    EXPECT_NEAR(at(300, 240).r, farClear, 3);
    clearScreen();
    pixels.clear();
    drawModel(ahead); // gone
    EXPECT_TRUE(isBlack(at(300, 240)));
    pixels.clear();
    drawModel(next);
    EXPECT_NEAR(at(300, 240).r, farClear, 3);
    EXPECT_GT(at(340, 240).g, at(340, 240).r);
    deleteModel(next);
}

// A model read ahead, handed to GL and then never taken (another was asked for instead) gives its GL
// objects back.
TEST_F(KitDraw, AReadAheadNeverTakenLeavesNoGlObjectsBehind) {
    std::ifstream in(VESKARIA_TEST_DATA "/textured-quad.mqo");
    std::ofstream(folder + "/first.mqo") << in.rdbuf();
    std::ifstream again(VESKARIA_TEST_DATA "/textured-quad.mqo");
    std::ofstream(folder + "/second.mqo") << again.rdbuf();
    writePicture(folder + "/quad-texture.png", 16, 16, [](int, int) { return RED; });
    auto readAheadAndWait = [](const std::string &file) {
        const int uploads = sdlModelUploads();
        prefetchModel(file.c_str());
        for (int i = 0; i < 400 && sdlModelUploads() == uploads; ++i) {
            presentFrame();
            SDL_Delay(5);
        }
        ASSERT_EQ(sdlModelUploads(), uploads + 1) << file;
    };
    readAheadAndWait(folder + "/first.mqo");
    int textures1, buffers1, arrays1;
    sdlGlObjectsAlive(&textures1, &buffers1, &arrays1);
    readAheadAndWait(folder + "/second.mqo");
    int textures2, buffers2, arrays2;
    sdlGlObjectsAlive(&textures2, &buffers2, &arrays2);
    EXPECT_EQ(textures2, textures1);
    EXPECT_EQ(buffers2, buffers1);
    EXPECT_EQ(arrays2, arrays1);
    const int taken = loadModel((folder + "/second.mqo").c_str());
    ASSERT_GE(taken, 0);
    clearScreen();
    pixels.clear();
    setCamera({0, 0, -100}, 0, 0, 0);
    setFogEnabled(0);
    drawModel(taken);
    const Rgb c = at(300, 240);
    EXPECT_GT(c.r, 100) << "drawn textured: " << c.r << " " << c.g << " " << c.b;
    EXPECT_LT(c.g, 40);
    deleteModel(taken);
}

TEST_F(KitDraw, MissingPicturesAndModelsGiveMinusOneAndDrawNothing) {
    EXPECT_EQ(loadImage("no/such.png"), -1);
    EXPECT_EQ(loadModel("no/such.mqo"), -1);
    prefetchModel("no/such.mqo"); // read ahead, failing on the worker: the load still says so
    EXPECT_EQ(loadModel("no/such.mqo"), -1);
    int strip[4];
    EXPECT_EQ(loadImageStrip("no/such.png", 4, 2, 2, 8, 8, strip), -1);
    for (int h : strip)
        EXPECT_EQ(h, -1);
    int w = 7, h = 7;
    EXPECT_EQ(imageSize(-1, &w, &h), -1);
    EXPECT_EQ(w, 0);
    drawImage(0, 0, -1, 1);
    drawImageRotated(100, 100, 1, 0, 12345, 1);
    drawModel(-1);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 7)
            ASSERT_TRUE(isBlack(at(x, y)));
}

TEST_F(KitDraw, StripFramesAreTrimmedButKeepTheirSizeAndPlace) {
    // Two 16 x 16 frames; frame 1 has one red 2 x 2 dot at (12, 5) and nothing else.
    writePicture("strip.png", 32, 16, [](int x, int y) {
        if (x < 16)
            return x >= 4 && x < 12 && y >= 4 && y < 12 ? BLUE : 0u;
        return (x - 16 >= 12 && x - 16 < 14 && y >= 5 && y < 7) ? RED : 0u;
    });
    int frames[2];
    ASSERT_EQ(loadImageStrip("strip.png", 2, 2, 1, 16, 16, frames), 0);
    int w, h;
    ASSERT_EQ(imageSize(frames[1], &w, &h), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    drawImage(100, 100, frames[1], 1);
    drawImageRotated(208, 108, 1.0, 3.14159265, frames[1], 1); // half a turn about the centre
    EXPECT_TRUE(isRed(at(112, 105)));
    EXPECT_TRUE(isRed(at(113, 106)));
    EXPECT_TRUE(isBlack(at(111, 105)));
    EXPECT_TRUE(isBlack(at(114, 105)));
    // Point (12, 5) lands on (16 - 12 - 2, 16 - 5 - 2) = (2, 9) of the turned frame.
    EXPECT_TRUE(isRed(at(202, 109)));
    EXPECT_TRUE(isRed(at(203, 110)));
    EXPECT_TRUE(isBlack(at(204, 109)));
    deleteHandle(frames[0]);
    deleteHandle(frames[1]);
}

// Pictures are held once, in their textures: nothing of them stays on our side once drawn, and a
// picture taller than an atlas page gets a texture of its own size rather than a page four times
// as large. Both halves of it still draw where they belong.
TEST_F(KitDraw, APictureTallerThanAPageDrawsWholeFromATextureOfItsOwnSize) {
    constexpr int W = 40, H = 2300;
    writePicture("tall.png", W, H, [](int, int y) { return y < H / 2 ? RED : BLUE; });
    int pages0, pages1;
    double cpu0, cpu1, texture0, texture1;
    drawRect(0, 0, 1, 1, makeColor(0, 0, 0), 1);
    sdlFlushDraws();
    sdlAtlasUse(&pages0, &cpu0, &texture0);
    const int tall = loadImage("tall.png");
    ASSERT_GT(tall, 0);
    drawImage(100, 0, tall, 1);       // its top rows
    drawImage(300, 480 - H, tall, 1); // its bottom rows
    sdlFlushDraws();
    sdlAtlasUse(&pages1, &cpu1, &texture1);
    EXPECT_EQ(pages1, pages0 + 1);
    EXPECT_LT(texture1 - texture0, 1.0); // (40 + 6) x 2301 texels, not a 4096 x 4096 page
    EXPECT_EQ(cpu1, cpu0);
    EXPECT_TRUE(isRed(at(120, 10)));
    EXPECT_TRUE(isBlue(at(320, 470)));
    deleteHandle(tall);
}

// A mix of picture sizes like the game's: every picture keeps its own texels, none laid over
// another, and the pages hold them closely (150 pictures, 6.7 M texels, on four 2048 x 1024 pages
// where rows of shelves needed six).
TEST_F(KitDraw, PicturesOfMixedSizesPackCloselyAndKeepTheirOwnTexels) {
    constexpr int N = 150;
    auto colourOf = [](int k) {
        return 0xFF000000u | unsigned(50 + (k % 6) * 40) << 16 | unsigned(50 + (k / 6 % 6) * 40) << 8 |
               unsigned(50 + (k / 36) * 40);
    };
    int pages0, pages1;
    double cpu0, cpu1, texture0, texture1;
    sdlFlushDraws();
    sdlAtlasUse(&pages0, &cpu0, &texture0);
    int handle[N], w[N], h[N];
    for (int k = 0; k < N; ++k) {
        w[k] = 100 + (k * 37) % 300, h[k] = 60 + (k * 53) % 240;
        const unsigned colour = colourOf(k);
        handle[k] =
            loadImage(writePicture("mixed.png", w[k], h[k], [&](int, int) { return colour; }).c_str());
        ASSERT_GT(handle[k], 0) << k;
    }
    sdlFlushDraws();
    sdlAtlasUse(&pages1, &cpu1, &texture1);
    EXPECT_LE(pages1 - pages0, 4);
    EXPECT_LE(texture1 - texture0, 4 * 8.0 + 0.1); // MB
    for (int k = 0; k < N; ++k) {
        SCOPED_TRACE("picture " + std::to_string(k));
        clearScreen();
        pixels.clear();
        drawImage(10, 10, handle[k], 0);
        const unsigned c = colourOf(k);
        const Rgb want{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)};
        for (const auto &[x, y] :
             {std::pair{0, 0}, {w[k] - 1, 0}, {0, h[k] - 1}, {w[k] - 1, h[k] - 1}, {w[k] / 2, h[k] / 2}}) {
            const Rgb got = at(10 + x, 10 + y);
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "at (" << x << ", " << y << "): " << got.r << " " << got.g << " " << got.b;
        }
        EXPECT_TRUE(isBlack(at(10 + w[k], 10 + h[k]))); // nothing beyond its corner
    }
    for (int k = 0; k < N; ++k)
        deleteHandle(handle[k]);
}

// What is drawn into a canvas and then shown is exactly what drawing straight to the screen gives,
// inside the canvas's rectangle and nowhere else, even when the recorded draws are played in two
// goes; a canvas whose draws were dropped unplayed says so.
TEST_F(KitDraw, ACanvasShowsItsPartOfTheScreenExactlyAsDrawnStraight) {
    EXPECT_EQ(makeCanvas(0, 0, 0, 10), -1);
    EXPECT_EQ(makeCanvas(0, 0, 641, 10), -1);
    EXPECT_EQ(canvasHolds(-1), 0);
    EXPECT_EQ(canvasHolds(solid), 0) << "a picture is no canvas";
    struct Case {
        int x, y, w, h;
    };
    for (const Case c : {Case{450, 0, 190, 480}, Case{100, 200, 64, 48}}) {
        SCOPED_TRACE(testing::Message() << "canvas at " << c.x << ", " << c.y);
        const int canvas = makeCanvas(c.x, c.y, c.w, c.h);
        ASSERT_GT(canvas, 0);
        EXPECT_EQ(canvasHolds(canvas), 0) << "new";
        auto scene = [&] {
            drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
            setBlend(BLEND_ALPHA, 180);
            drawImageRotated(c.x + 20, c.y + 10, 2.0, 0.4, halves, 1);
            sdlFlushDraws(); // what follows is played in a second go
            setBlend(BLEND_NONE, 255);
            setClipArea(c.x + 30, c.y + 20, c.x + 40, c.y + 30);
            drawImage(c.x + 25, c.y + 15, solid, 1);
            setClipArea(0, 0, 640, 480);
            drawText(c.x + 2, c.y + 30, "Ab", makeColor(255, 210, 90), makeColor(60, 20, 0));
        };
        setDrawMode(1); // the game shows pictures with bilinear sampling
        scene();
        std::vector<unsigned char> straight(640 * 480 * 4);
        ASSERT_EQ(sdlReadPixels(straight.data()), 0);
        presentFrame();

        clearScreen();
        setDrawTarget(canvas);
        scene();
        setDrawTarget(DRAW_BACK_BUFFER);
        drawRect(0, 0, 2, 2, makeColor(255, 255, 255), 1);
        pixels.clear();
        EXPECT_TRUE(isBlack(at(c.x + 1, c.y + 1))) << "the canvas's draws stay off the screen";
        EXPECT_EQ(at(1, 1).r, 255) << "and the screen's go on it";
        presentFrame();
        EXPECT_EQ(canvasHolds(canvas), 1);

        clearScreen();
        drawImage(c.x, c.y, canvas, 0);
        drawRect(0, 0, 4, 4, makeColor(0, 255, 0), 1); // after a canvas: solid quads stay solid
        pixels.clear();
        ASSERT_EQ(at(2, 2).g, 255);
        EXPECT_TRUE(isBlack(at(c.x - 1, c.y + 1))) << "nothing left of the canvas";
        int differing = 0;
        for (int y = c.y; y < c.y + c.h; ++y)
            differing += std::memcmp(&pixels[(size_t(y) * 640 + c.x) * 4],
                                     &straight[(size_t(y) * 640 + c.x) * 4], size_t(c.w) * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows of the canvas unlike the straight drawing";
        presentFrame();

        setDrawTarget(canvas);
        drawRect(0, 0, 640, 480, makeColor(1, 2, 3), 1);
        setDrawTarget(DRAW_BACK_BUFFER);
        skipFrame();
        EXPECT_EQ(canvasHolds(canvas), 0) << "its draws were dropped";
        deleteHandle(canvas);
        EXPECT_EQ(canvasHolds(canvas), 0);
        setDrawMode(0);
    }
}

// The benchmarks time the driver alone by playing a frame's batch again: it must be the same picture.
TEST_F(KitDraw, AKeptBatchPlayedAgainDrawsTheSamePicture) {
    sdlKeepBatches(1);
    clearScreen();
    drawRect(0, 0, 640, 480, makeColor(40, 80, 120), 1);
    setBlend(BLEND_ADD, 200);
    for (int i = 0; i < 300; ++i)
        drawImageRotated(20 + (i * 37) % 600, 20 + (i * 53) % 440, 1.5, i * 0.1, halves, 1);
    setBlend(BLEND_SUB, 120);
    drawImage(100, 100, solid, 1);
    setBlend(BLEND_NONE, 255);
    std::vector<unsigned char> first(640 * 480 * 4), again(640 * 480 * 4);
    ASSERT_EQ(sdlReadPixels(first.data()), 0);
    presentFrame();
    sdlKeepBatches(0);
    clearScreen();
    drawRect(0, 0, 640, 480, makeColor(255, 255, 255), 1); // played, not kept
    sdlFlushDraws();
    ASSERT_EQ(sdlReadPixels(again.data()), 0);
    ASSERT_NE(std::memcmp(first.data(), again.data(), first.size()), 0);
    sdlPlayKeptBatch();
    ASSERT_EQ(sdlReadPixels(again.data()), 0);
    EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size()), 0);
    presentFrame();
}

TEST_F(KitDraw, AResizedWindowStillDrawsTheSame640By480Picture) {
    SDL_Window *window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 720); // wider than 4:3: drawn offscreen and letterboxed
    pumpMessages();
    presentFrame();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    clearScreen();
    drawRect(0, 0, 640, 480, makeColor(100, 100, 100), 1);
    setBlend(BLEND_ADD, 255);
    drawImageMirrored(300, 100, halves, 1);
    drawLine(50, 400, 150, 400, makeColor(255, 255, 255), 0);
    setBlend(BLEND_NONE, 255);
    EXPECT_EQ(at(0, 0).r, 100);
    EXPECT_EQ(at(639, 479).r, 100);
    EXPECT_EQ(at(301, 101).b, 255); // mirrored: blue on the left, added to the grey
    EXPECT_EQ(at(301, 101).r, 100);
    EXPECT_EQ(at(306, 101).r, 255);
    EXPECT_EQ(at(100, 400).g, 255);
    EXPECT_EQ(at(100, 401).g, 100);
    presentFrame();
    SDL_SetWindowSize(window, 640, 480);
    pumpMessages();
    presentFrame();
}

TEST_F(KitDraw, F12SavesAScreenshotOfTheFrame) {
    drawRect(0, 0, 640, 480, makeColor(10, 200, 30), 1);
    SDL_Event e{}; // pressing F12 the way SDL would deliver it
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&e);
    EXPECT_EQ(pumpMessages(), 0);
    presentFrame();
    std::string found;
    FILE *ls = popen("ls screenshots/veskaria-*.png 2>/dev/null", "r");
    char line[256];
    if (ls && std::fgets(line, sizeof line, ls))
        found = line;
    if (ls)
        pclose(ls);
    ASSERT_FALSE(found.empty());
    found.erase(found.find_last_not_of("\n") + 1);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, found.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_NEAR(rgb[1], 200, 1); // top-left pixel, green
}

} // namespace
