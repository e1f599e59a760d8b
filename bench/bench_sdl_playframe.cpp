// Frame time of drawPlayFrame in a real window, on scenes taken from play:
//   stage 1        the stage played from its start; the figures are those of its densest frames
//                  (the 300 frames with the most live bullets);
//   Ein 1, Ein 2   the two phases of stage 1's boss, 400 frames each;
//   extra swarm    the extra stage's swarm of 110 looping enemies (its densest 300 frames);
//   Jin 1-4, warp  the extra stage's first boss, each phase 400 frames, and her last break's warp;
//   Azusa 1-4      the extra stage's second boss, each phase 400 frames;
//   full load      20000 live bullets of mixed kinds, colours and blend modes and 5000 crystals over
//                  stage 1's scenery, moving every frame;
//   floor          the same frame with empty pools plus the pixels of the full load's sprites drawn as
//                  whole-screen quads: what those pixels alone cost on this GL.
// A frame is timed from one present to the next; "cpu" is the part spent inside drawPlayFrame (walking
// the pools and filling the sprite batch), the rest is the GL work done at present. The game logic of a
// played frame (stage script, movement, collisions, pool advance) is part of its cpu figure, since it
// runs inside the same loop pass. The witch is made untouchable so no death cancels the
// bullets. Run under a display (scripts/with-xvfb.sh) from a folder with media/ (or set
// VESKARIA_ASSET_DIR). Prints a table; not a test. With VESKARIA_BENCH_SHOTS=<folder> each scene
// also leaves one picture of itself there as a PNG, named after the scene.
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/game.h"
#include "assets/assets.h"
#include "core/bosses.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "render/render.h"
#include "stages/extra/extra.h"
#include "stages/stage.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Sample {
    double frameMs, cpuMs, submitMs;
    int bullets, drawCalls;
};

struct Row {
    const char *scene;
    size_t frames;
    double median, p95, cpuShare, submitMs;
    int bullets, drawCalls;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(v.size() * p))];
}

Row summarise(const char *scene, const std::vector<Sample> &samples) {
    std::vector<double> frame, cpu, submit;
    int bullets = 0;
    for (const Sample &s : samples) {
        frame.push_back(s.frameMs);
        cpu.push_back(s.cpuMs);
        submit.push_back(s.submitMs);
        bullets = std::max(bullets, s.bullets);
    }
    const double median = percentile(frame, 0.5);
    return {scene,
            samples.size(),
            median,
            percentile(frame, 0.95),
            percentile(cpu, 0.5) / median,
            percentile(submit, 0.5),
            bullets,
            samples.back().drawCalls};
}

int liveBullets() {
    int n = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        n += b.state == 1 || b.state == 2 || b.state == 4;
    return n;
}

// One pass of the loop in play: the whole play frame (drawing and, when asked, the frame's logic, as the
// game runs them) and the present that hands the batch to GL.
Clock::time_point lastPresent;
std::string shotFile; // when set, the next frame is also written here as a PNG

void writeShot() {
    std::vector<unsigned char> rgba(640 * 480 * 4);
    if (sdlReadPixels(rgba.data()) != 0)
        return;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, shotFile.c_str(), 0, rgba.data(), 0, nullptr))
        std::fprintf(stderr, "could not write %s\n", shotFile.c_str());
    shotFile.clear();
}

// Asks for a picture of the next frame, when pictures were asked for.
void shootNextFrame(const char *scene) {
    const char *dir = std::getenv("VESKARIA_BENCH_SHOTS");
    if (!dir || !*dir)
        return;
    std::string name = scene;
    std::replace(name.begin(), name.end(), ' ', '-');
    shotFile = (fs::path(dir) / (name + ".png")).string();
}

Sample frame(bool logic, void (*extra)() = nullptr) {
    setFontSize(20);
    setDrawMode(1);
    clearScreen();
    const auto a = Clock::now();
    if (logic)
        playFrameStep();
    else
        drawPlayFrame();
    if (extra)
        extra();
    const auto b = Clock::now();
    sdlFlushDraws(); // the batch handed to GL; the picture itself is finished by the present
    const auto c = Clock::now();
    if (!shotFile.empty())
        writeShot();
    presentFrame();
    pumpMessages();
    const auto now = Clock::now();
    Sample s{ms(lastPresent, now), ms(a, b), ms(b, c), liveBullets(), sdlDrawCallsLastFrame()};
    lastPresent = now;
    return s;
}

void untouchable() {
    for (int k = 0; k < 36; ++k)
        EnemyBullet[k].kindRadius = 0;
}

void newScene(int stage) {
    newGameReset();
    // Each scene starts from the bullet pool of a fresh program. A new game keeps the speeds the last
    // one left, and Ein's first phase brakes only records whose speed is not negative, so records
    // left braked below 0 by an earlier scene would become emitters of her second phase.
    for (EnemyBulletRecord &b : EnemyBullet)
        b.speed = 0;
    Player.weapon = 1;
    Player.lives = 9;
    gameState = 1;
    playHalt = 0;
    stageNo = stage;
    loadStageScenery(0);
    loadStageScenery(stage);
}

std::vector<Sample> stageOne() {
    newScene(1);
    std::vector<Sample> all;
    while (stageClock < 2800)
        all.push_back(frame(true));
    // The densest frames: the 300 with the most live bullets.
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

void startEin() {
    newScene(1);
    stageClock = 5103;
    stageClockFrozen = 1;
    BossRecord &ein = Boss[1];
    ein.hp = ein.maxHp;
    ein.fightState = 1;
    ein.drawX = 200, ein.drawY = 100, ein.x = 228, ein.y = 148;
    bossPhase = 1;
}

std::vector<Sample> einPhase(int phase) {
    startEin();
    if (phase == 2) {
        // Phase 1 runs a while first, as in play: its brake rule takes every unused bullet record out
        // of the mode that phase 2's emitters spawn from.
        for (int f = 0; f < 120; ++f)
            frame(true);
        Boss[1].hp = Boss[1].phaseHp[1];
        while (bossPhase < 2)
            frame(true);
    }
    for (int f = 0; f < 60; ++f)
        frame(true); // the pattern gets going
    std::vector<Sample> out;
    for (int f = 0; f < 400; ++f)
        out.push_back(frame(true));
    return out;
}

// The extra stage from just before its swarm: the densest 300 frames while the 110 loop round.
std::vector<Sample> extraSwarm() {
    newScene(EXTRA_STAGE);
    stageClock = 9998;
    std::vector<Sample> all;
    while (stageClock < 12000) {
        if (stageClock == 11100)
            shootNextFrame("extra swarm");
        all.push_back(frame(true));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

// One of the extra stage's bosses as her gauge fill leaves her, at phase `phase`: no shot is fired at
// her, so the phase runs on.
std::vector<Sample> extraBoss(int boss, int phase, const char *scene) {
    newScene(EXTRA_STAGE);
    stageClockFrozen = 1;
    BossRecord &b = Boss[boss];
    if (boss == BOSS_JIN) {
        stageClock = 16206;
        b.drawX = 70, b.drawY = 0, b.x = 220, b.y = 130;
    } else {
        stageClock = 16706;
        b.drawX = 190, b.drawY = 100, b.x = 227, b.y = 139;
    }
    b.hp = phase == 1 ? b.maxHp + 1 : b.phaseHp[phase - 1];
    b.fightState = 1;
    bossPhase = phase;
    breakTimer = 0;
    for (int f = 0; f < 60; ++f)
        frame(true); // the pattern gets going
    std::vector<Sample> out;
    for (int f = 0; f < 400; ++f) {
        if (f == 240)
            shootNextFrame(scene);
        out.push_back(frame(true));
    }
    return out;
}

// Jin's last break: the warp over the darkening field, 200 frames.
std::vector<Sample> jinWarp() {
    newScene(EXTRA_STAGE);
    stageClock = 16206;
    stageClockFrozen = 1;
    BossRecord &b = Boss[BOSS_JIN];
    b.drawX = 70, b.drawY = 0, b.x = 220, b.y = 130;
    b.hp = 1;
    b.fightState = 1;
    bossPhase = 4;
    breakTimer = 0;
    std::vector<Sample> out;
    for (int f = 0; f < 200; ++f) {
        if (f == 120)
            shootNextFrame("Jin warp");
        out.push_back(frame(true));
    }
    return out;
}

// The bullet kinds patterns fire (the laser, erase and screen-sized pictures left out).
const int loadKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                         15, 16, 17, 18, 19, 20, 21, 22, 24, 26, 27, 28, 34};
constexpr int LOAD_FRAMES = 60, WARMUP = 5;

// What the kit really blends for one draw: the picture trimmed to its visible part.
double pixelsOf(int handle) { return sdlImageDrawnPixels(handle); }

// A 640 x 480 picture with alpha and no transparent pixel, so none of it is trimmed away.
int makeFloorPicture() {
    std::vector<unsigned char> rgba(640 * 480 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = 90, rgba[i + 1] = 60, rgba[i + 2] = 200, rgba[i + 3] = 160;
    const char *file = "floor.png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, file, 0, rgba.data(), 0, nullptr))
        return -1;
    return loadImage(file);
}

double fullLoadPixels = 0;

void fillFullLoad() {
    newScene(1);
    stageClock = 300;
    fullLoadPixels = 0;
    const int kinds = int(sizeof loadKinds / sizeof loadKinds[0]);
    for (int i = 0; i < ENEMY_BULLET_COUNT; ++i) {
        EnemyBulletRecord &b = EnemyBullet[i];
        b.kind = loadKinds[i % kinds];
        b.colour = (i / kinds) % 10;
        b.x = (i * 37) % 450;
        b.y = (i * 91) % 480;
        b.angle = i * 0.01;
        b.speed = 0;
        b.additive = i % 3 == 0;
        b.state = i % 7 == 0 ? 2 : (i % 5 == 0 ? 4 : 1);
        b.eraseAge = i % 10;
        fullLoadPixels += pixelsOf(bulletImage[b.kind][b.colour]);
    }
    for (int i = 0; i < ITEM_COUNT; ++i) {
        ItemRecord &it = Item[i];
        it.active = 1;
        it.kind = 1 + i % 3;
        it.x = (i * 53) % 450;
        it.y = (i * 29) % 480;
        fullLoadPixels += pixelsOf(Item[it.kind].kindImage);
    }
}

// Everything moves a little every frame, as in play.
void moveFullLoad() {
    for (EnemyBulletRecord &b : EnemyBullet) {
        b.y += 1.5;
        if (b.y > 480)
            b.y -= 480;
        b.angle += 0.02;
    }
    for (ItemRecord &it : Item) {
        it.y += 0.7;
        if (it.y > 480)
            it.y -= 480;
    }
}

// The frame with empty pools: the status strip alone, and with stage 1's scenery behind it.
std::vector<Sample> emptyFrame(int stage) {
    newScene(1);
    stageNo = stage;
    stageClock = 300;
    std::vector<Sample> out;
    for (int f = 0; f < LOAD_FRAMES + WARMUP; ++f) {
        const Sample s = frame(false);
        if (f >= WARMUP)
            out.push_back(s);
    }
    return out;
}

int floorPicture = -1;
int floorWhole = 0, floorRestRows = 0;

void drawFloorQuads() {
    setBlend(BLEND_ALPHA, 255);
    for (int k = 0; k < floorWhole; ++k)
        drawImage(0, 0, floorPicture, 1);
    if (floorRestRows > 0)
        drawImageStretched(0, 0, 640, floorRestRows, floorPicture, 1);
    setBlend(BLEND_NONE, 0);
}

// The full load and its floor take turns frame by frame, so a change in the machine's load hits both
// alike. The floor's frame is the same frame with the bullet and crystal pools swapped out for empty
// ones; the swap is left out of the timing.
EnemyBulletRecord savedBullets[ENEMY_BULLET_COUNT];
ItemRecord savedItems[ITEM_COUNT];

void swapPools() {
    std::swap_ranges(std::begin(EnemyBullet), std::end(EnemyBullet), std::begin(savedBullets));
    std::swap_ranges(std::begin(Item), std::end(Item), std::begin(savedItems));
    lastPresent = Clock::now();
}

void fullLoadAndFloor(std::vector<Sample> *load, std::vector<Sample> *floor) {
    fillFullLoad();
    std::fill(std::begin(savedBullets), std::end(savedBullets), EnemyBulletRecord{});
    std::fill(std::begin(savedItems), std::end(savedItems), ItemRecord{});
    const double screen = 640.0 * 480;
    floorWhole = int(fullLoadPixels / screen);
    floorRestRows = int((fullLoadPixels - floorWhole * screen) / 640);
    lastPresent = Clock::now();
    for (int f = 0; f < LOAD_FRAMES + WARMUP; ++f) {
        const Sample s = frame(false);
        moveFullLoad();
        swapPools();
        const Sample base = frame(false, drawFloorQuads);
        swapPools();
        if (f >= WARMUP)
            load->push_back(s), floor->push_back(base);
    }
}

} // namespace

// With an argument, only the scenes whose name contains it run ("Ein", "load", ...).
int main(int argc, char **argv) {
    auto want = [&](const char *scene) { return argc < 2 || std::strstr(scene, argv[1]) != nullptr; };
    const char *env = std::getenv("VESKARIA_ASSET_DIR");
    const std::string assets = fs::absolute(env && *env ? env : ".").string();
    if (!fs::exists(fs::path(assets) / "media" / "UI.png")) {
        std::fprintf(stderr, "no generated pictures in %s/media\n", assets.c_str());
        return 1;
    }
    const std::string folder = "/tmp/veskaria-bench-playframe-" + std::to_string(getpid());
    fs::create_directories(folder);
    if (chdir(folder.c_str()) != 0)
        return 1;
    for (const char *sub : {"media", "se", "music"})
        if (fs::exists(fs::path(assets) / sub))
            fs::create_directory_symlink(fs::path(assets) / sub, sub);

    setWindowed(1);
    setRunInBackground(1);
    if (kitInit() != 0)
        return 1;
    loadAssets();
    setFontStyle(3);
    setFontThickness(4);
    setFontFace("梅明朝S3", 0);
    untouchable();
    std::vector<Row> rows;
    lastPresent = Clock::now();

    floorPicture = makeFloorPicture();
    if (sdlImageDrawnPixels(floorPicture) != 640 * 480)
        return 1;

    if (want("strip only"))
        rows.push_back(summarise("strip only", emptyFrame(0)));
    if (want("stage 1 scenery + strip"))
        rows.push_back(summarise("stage 1 scenery + strip", emptyFrame(1)));
    if (want("stage 1 (densest 300)"))
        rows.push_back(summarise("stage 1 (densest 300)", stageOne()));
    if (want("Ein phase 1"))
        rows.push_back(summarise("Ein phase 1", einPhase(1)));
    if (want("Ein phase 2"))
        rows.push_back(summarise("Ein phase 2", einPhase(2)));
    if (want("extra swarm (densest 300)"))
        rows.push_back(summarise("extra swarm (densest 300)", extraSwarm()));
    static const char *const jinScenes[5] = {"", "Jin phase 1", "Jin phase 2", "Jin phase 3", "Jin phase 4"};
    static const char *const azusaScenes[5] = {"", "Azusa phase 1", "Azusa phase 2", "Azusa phase 3",
                                               "Azusa phase 4"};
    for (int p = 1; p <= 4; ++p)
        if (want(jinScenes[p]))
            rows.push_back(summarise(jinScenes[p], extraBoss(BOSS_JIN, p, jinScenes[p])));
    if (want("Jin warp"))
        rows.push_back(summarise("Jin warp", jinWarp()));
    for (int p = 1; p <= 4; ++p)
        if (want(azusaScenes[p]))
            rows.push_back(summarise(azusaScenes[p], extraBoss(BOSS_AZUSA, p, azusaScenes[p])));
    const bool loads = want("full load 20000 + 5000") || want("floor, same pixels");
    Row load{}, floor{};
    if (loads) {
        std::vector<Sample> loadFrames, floorFrames;
        fullLoadAndFloor(&loadFrames, &floorFrames);
        load = summarise("full load 20000 + 5000", loadFrames);
        rows.push_back(load);
        floor = summarise("floor, same pixels", floorFrames);
        rows.push_back(floor);
    }
    kitShutdown();

    std::printf(
        "drawPlayFrame frame time in ms from present to present; cpu = share of the frame spent in the play\n"
        "frame's own code (played scenes include the frame's logic)\n");
    std::printf("%-24s | %6s | %8s | %8s | %6s | %9s | %7s | %5s\n", "scene", "frames", "median", "p95",
                "cpu", "submit ms", "bullets", "calls");
    for (const Row &r : rows)
        std::printf("%-24s | %6zu | %8.2f | %8.2f | %5.1f%% | %9.2f | %7d | %5d\n", r.scene, r.frames,
                    r.median, r.p95, 100 * r.cpuShare, r.submitMs, r.bullets, r.drawCalls);
    if (loads)
        std::printf(
            "full load: %.0f sprite pixels (%.1f screens); median %.2f ms vs floor %.2f ms: %+.1f%%\n",
            fullLoadPixels, fullLoadPixels / (640.0 * 480), load.median, floor.median,
            100 * (load.median / floor.median - 1));
    fs::remove_all(folder);
    return 0;
}
