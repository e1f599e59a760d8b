// Frame time of drawPlayFrame in a real window, on scenes taken from play:
//   stage 1        the stage played from its start; the figures are those of its densest frames
//                  (the 300 frames with the most live bullets);
//   Ein 1, Ein 2   the two phases of stage 1's boss, 400 frames each;
//   stage 2        as stage 1, up to its boss;
//   Rose 1..3      the three phases of stage 2's boss, 400 frames each;
//   stage 3        played from its start to the clear-out, its densest 300 frames;
//   Almana 1-4     the four phases of stage 3's boss, 400 frames each;
//   stage 4        the stage played up to its first mid-boss, its densest 300 frames;
//   mid-boss 1, 2  stage 4's mid-bosses, Shu 1-4 the four phases of its boss, 400 frames each;
//   stage 5        the stage's waves played from its start, its densest 300 frames;
//   laser grid     stage 5's grids and curtain of lasers from the field's edges;
//   Azel 1..6      the six phases of stage 5's boss, 400 frames each;
//   extra swarm    the extra stage's swarm of 110 looping enemies (its densest 300 frames);
//   Jin 1-4, warp  the extra stage's first boss, each phase 400 frames, and her last break's warp;
//   Azusa 1-4      the extra stage's second boss, each phase 400 frames;
//   full load      20000 live bullets of mixed kinds, colours and blend modes and 5000 crystals over
//                  stage 1's scenery, moving every frame;
//   floor          the same frame with empty pools plus the pixels of the full load's sprites drawn as
//                  whole-screen quads: what those pixels alone cost on this GL.
// The extra swarm and the full load also give "the same, driver alone": right after each of their
// frames, the batch that frame handed to GL is played again and presented (the same GL calls on the
// same vertices, with no logic, drawing or batching of ours around them), so the driver's own time for
// exactly those frames is measured in the same run, frame by frame beside the game's.
// A frame is timed from one present to the next; "cpu" is the part spent inside drawPlayFrame (walking
// the pools and filling the sprite batch), the rest is the GL work done at present. The game logic of a
// played frame (stage script, movement, collisions, pool advance) is part of its cpu figure, since it
// runs inside the same loop pass. The witch is made untouchable so no death cancels the
// bullets. Run under a display (scripts/with-xvfb.sh) from a folder with media/ (or set
// VESKARIA_ASSET_DIR). Prints a table; not a test. With VESKARIA_BENCH_SHOTS=<folder>, the last frame
// of each played scene (and a few chosen stage frames) is also written there as a PNG.
// "proc" is the process's CPU time over the frame (every thread, the software GL's included): on a
// machine shared with other work it says what the frame costs where wall-clock time cannot.
// VESKARIA_BENCH_FRAMES=<file> writes every kept frame's figures there, one line a frame, to find
// what the slow frames of a scene have in common: scene, frame, proc, cpu and submit ms, bullets, draw
// calls, stage clock, enemies alive, flashing and exploding, items, the witch's shots and the screens of
// pixels the bullets drawn on the field cover.
// VESKARIA_BENCH_STRIP_STRAIGHT=1 draws the status strip straight every frame, as without a canvas.
#include <png.h>
#include <time.h>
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

double processCpuMs() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

struct Sample {
    double frameMs, cpuMs, submitMs, procMs;
    double driverMs = 0, driverProcMs = 0; // the same batch played again with nothing of ours around it
    int bullets, drawCalls;
    int clock = 0, enemies = 0, flashing = 0, blasts = 0, items = 0, shots = 0;
    double bulletPixels = 0; // what the drawn bullets cover on the field, in screens
};

struct Row {
    const char *scene;
    size_t frames;
    double median, p95, cpuShare, submitMs, procMedian, procP95;
    int bullets, drawCalls;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(v.size() * p))];
}

FILE *frameLog = nullptr;

Row summarise(const char *scene, const std::vector<Sample> &samples) {
    std::vector<double> frame, cpu, submit, proc;
    int bullets = 0;
    for (const Sample &s : samples) {
        if (frameLog)
            std::fprintf(frameLog, "%s\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.2f\n",
                         scene, s.frameMs, s.procMs, s.cpuMs, s.submitMs, s.bullets, s.drawCalls, s.clock,
                         s.enemies, s.flashing, s.blasts, s.items, s.shots, s.bulletPixels);
        frame.push_back(s.frameMs);
        proc.push_back(s.procMs);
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
            percentile(proc, 0.5),
            percentile(proc, 0.95),
            bullets,
            samples.back().drawCalls};
}

int liveBullets() {
    int n = 0;
    for (const EnemyBulletRecord &b : EnemyBullet)
        n += b.state == 1 || b.state == 2 || b.state == 4;
    return n;
}

// Where scene pictures go (empty: none), and the name of the next frame to keep.
std::string shotFolder;
std::string shotName;

void writeShot() {
    std::vector<unsigned char> rgba(640 * 480 * 4);
    if (sdlReadPixels(rgba.data()) != 0)
        return;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 640;
    image.height = 480;
    image.format = PNG_FORMAT_RGBA;
    const std::string file = shotFolder + "/" + shotName + ".png";
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
}

// On for the scenes that also time the driver alone: each frame's batch is played again right after
// the frame and presented, the same GL calls on the same vertices without the game's logic, drawing
// or batching around them.
bool driverAloneToo = false;

// One pass of the loop in play: the whole play frame (drawing and, when asked, the frame's logic, as the
// game runs them) and the present that hands the batch to GL.
Clock::time_point lastPresent;
double lastPresentCpu;
Sample frame(bool logic, void (*extra)() = nullptr) {
    setFontSize(20);
    setDrawMode(1);
    clearScreen();
    const auto a = Clock::now();
    if (logic) {
        playFrameStep();
    } else {
        playFrameDuties();
        drawPlayFrame();
    }
    if (extra)
        extra();
    const auto b = Clock::now();
    sdlFlushDraws(); // the batch handed to GL; the picture itself is finished by the present
    const auto c = Clock::now();
    if (!shotFolder.empty() && !shotName.empty()) {
        writeShot();
        shotName.clear();
    }
    presentFrame();
    pumpMessages();
    const auto now = Clock::now();
    const double cpuNow = processCpuMs();
    Sample s{.frameMs = ms(lastPresent, now),
             .cpuMs = ms(a, b),
             .submitMs = ms(b, c),
             .procMs = cpuNow - lastPresentCpu,
             .bullets = liveBullets(),
             .drawCalls = sdlDrawCallsLastFrame()};
    if (frameLog) {
        s.clock = stageClock;
        for (const EnemyRecord &e : Enemy) {
            s.enemies += e.state == ENEMY_ALIVE;
            s.flashing += e.state == ENEMY_ALIVE && e.hitFlash == 1;
            s.blasts += e.state == ENEMY_KILLED;
        }
        for (const ItemRecord &it : Item)
            s.items += it.active == 1;
        for (const PlayerShotRecord &p : PlayerShot)
            s.shots += p.active == 1;
        for (int i = 0; i < enemyBulletEnd; ++i) {
            const EnemyBulletRecord &b = EnemyBullet[i];
            const bool drawn = b.state == 1 || b.state == 2 || b.state == 4;
            if (drawn && b.x > -20 && b.x < 470 && b.y > -20 && b.y < 500 && b.kind >= 0 && b.kind <= 35 &&
                b.colour >= 0 && b.colour <= 9)
                s.bulletPixels += sdlImageDrawnPixels(bulletImage[b.kind][b.colour]) / (640.0 * 480);
        }
    }
    lastPresent = now;
    lastPresentCpu = cpuNow;
    if (driverAloneToo) {
        sdlPlayKeptBatch();
        presentFrame();
        pumpMessages();
        const auto after = Clock::now();
        const double cpuAfter = processCpuMs();
        s.driverMs = ms(now, after);
        s.driverProcMs = cpuAfter - cpuNow;
        lastPresent = after;
        lastPresentCpu = cpuAfter;
    }
    return s;
}

// The driver-alone frames of a scene, as frames of their own.
std::vector<Sample> driverAlone(std::vector<Sample> samples) {
    for (Sample &s : samples) {
        s.frameMs = s.driverMs;
        s.procMs = s.driverProcMs;
        s.cpuMs = s.submitMs = 0;
    }
    return samples;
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

std::vector<Sample> stageTwo() {
    newScene(2);
    std::vector<Sample> all;
    while (stageClock < 4998)
        all.push_back(frame(true));
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

std::vector<Sample> timedScene(const char *name);

// Rose as the gauge fill leaves her, at home after the fly-in; earlier phases are broken at once.
std::vector<Sample> rosePhase(int phase, const char *name) {
    newScene(2);
    stageClock = 5003;
    stageClockFrozen = 1;
    BossRecord &rose = Boss[2];
    rose.hp = rose.maxHp + 1;
    rose.fightState = 1;
    rose.drawX = 200, rose.drawY = 100, rose.x = 228, rose.y = 148;
    bossPhase = 1;
    while (bossPhase < phase) {
        rose.hp = rose.phaseHp[bossPhase];
        while (rose.fightState != 1 || rose.hp <= rose.phaseHp[bossPhase])
            frame(true);
    }
    return timedScene(name);
}

std::vector<Sample> stageThree() {
    newScene(3);
    std::vector<Sample> all;
    while (stageClock < 3700)
        all.push_back(frame(true));
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

// Almana from her gauge fill, each earlier phase run a while and then broken, as in play.
std::vector<Sample> almanaPhase(int phase, const char *name) {
    newScene(3);
    stageClock = 3803;
    stageClockFrozen = 1;
    BossRecord &almana = Boss[3];
    almana.hp = almana.maxHp + 1;
    almana.fightState = 1;
    almana.drawX = 200, almana.drawY = 100, almana.x = 228, almana.y = 148;
    bossPhase = 1;
    for (int p = 1; p < phase; ++p) {
        for (int f = 0; f < 120; ++f)
            frame(true);
        almana.hp = almana.phaseHp[p];
        while (bossPhase == p)
            frame(true);
    }
    return timedScene(name);
}

std::vector<Sample> stageFour() {
    newScene(4);
    std::vector<Sample> all;
    while (stageClock < 2800) {
        // The opening pair's stacked rings, the trio's fork, the first wave's rings of thirty.
        if (stageClock == 468 || stageClock == 1330 || stageClock == 1845)
            shotName = "stage4-" + std::to_string(stageClock + 1);
        all.push_back(frame(true));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

// 60 frames to get going, then 400 timed; the last one kept as a picture.
std::vector<Sample> timedScene(const char *name) {
    for (int f = 0; f < 60; ++f)
        frame(true);
    std::vector<Sample> out;
    for (int f = 0; f < 400; ++f) {
        if (f == 399)
            shotName = name;
        out.push_back(frame(true));
    }
    return out;
}

std::vector<Sample> densest(std::vector<Sample> all) {
    std::stable_sort(all.begin(), all.end(),
                     [](const Sample &a, const Sample &b) { return a.bullets > b.bullets; });
    all.resize(std::min<size_t>(all.size(), 300));
    return all;
}

std::vector<Sample> stageFive() {
    newScene(5);
    std::vector<Sample> all;
    while (stageClock < 4200) {
        if (stageClock == 1998 || stageClock == 3198)
            shotName = stageClock == 1998 ? "stage5-escorts" : "stage5-sentries";
        all.push_back(frame(true));
    }
    return densest(all);
}

// From the last grid's warning lines to the curtain's beams at their widest.
std::vector<Sample> laserGrid() {
    newScene(5);
    stageClock = 4540;
    std::vector<Sample> out;
    while (stageClock < 5100) {
        if (stageClock == 4698 || stageClock == 5048)
            shotName = stageClock == 4698 ? "stage5-grid" : "stage5-curtain";
        out.push_back(frame(true));
    }
    return out;
}

std::vector<Sample> azelPhase(int phase, const char *name) {
    newScene(5);
    stageClock = 5453;
    stageClockFrozen = 1;
    BossRecord &azel = Boss[BOSS_AZEL];
    // Where the fly-in leaves her, with the hit points the phase before ended on.
    azel.hp = phase == 1 ? azel.maxHp : azel.phaseHp[phase - 1];
    azel.fightState = 1;
    azel.drawX = 200, azel.drawY = 100, azel.x = 228, azel.y = 148;
    bossPhase = phase;
    return timedScene(name);
}

// Not timed: the ending's picture with its lines, and the credits on their way up.
void endingPictures() {
    newScene(1);
    endingContinues = 3;
    stageClock = 0;
    gameState = STATE_ENDING;
    while (gameState == STATE_ENDING && stageClock < 1200) {
        setFontSize(20);
        setDrawMode(1);
        clearScreen();
        endingFrame();
        if (stageClock == 400 || stageClock == 1200) {
            sdlFlushDraws();
            shotName = stageClock == 400 ? "ending-lines" : "ending-credits";
            writeShot();
            shotName.clear();
        }
        presentFrame();
        pumpMessages();
    }
    selectTrack(0);
}

// The extra stage from just before its swarm: the densest 300 frames while the 110 loop round.
std::vector<Sample> extraSwarm() {
    newScene(EXTRA_STAGE);
    stageClock = 9998;
    std::vector<Sample> all;
    while (stageClock < 12000) {
        if (stageClock == 11100)
            shotName = "extra-swarm";
        all.push_back(frame(true));
    }
    return densest(all);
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
    return timedScene(scene);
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
            shotName = "jin-warp";
        out.push_back(frame(true));
    }
    return out;
}

// A stage-4 mid-boss as its charge leaves it, standing at (230, 100).
std::vector<Sample> midBoss(int which) {
    newScene(4);
    const int b = which == 1 ? 10 : 11;
    stageClock = which == 1 ? 2803 : 2873;
    stageClockFrozen = 1;
    BossRecord &boss = Boss[b];
    boss.hp = boss.maxHp + 1;
    boss.fightState = 1;
    boss.x = 230, boss.y = 100, boss.drawX = 200, boss.drawY = 70;
    bossPhase = 1;
    PatternClock[b].frame = 0;
    return timedScene(which == 1 ? "midboss1" : "midboss2");
}

std::vector<Sample> shuPhase(int phase) {
    newScene(4);
    stageClock = 3803;
    stageClockFrozen = 1;
    BossRecord &shu = Boss[4];
    shu.hp = shu.maxHp + 1;
    shu.fightState = 1;
    shu.drawX = 200, shu.drawY = 100, shu.x = 228, shu.y = 148;
    bossPhase = 1;
    PatternClock[4].frame = 0;
    // The earlier phases broken at once; each break takes 200 frames.
    while (bossPhase < phase) {
        shu.hp = shu.phaseHp[bossPhase];
        const int p = bossPhase;
        while (bossPhase == p)
            frame(true);
    }
    static const char *names[5] = {"", "shu1", "shu2", "shu3", "shu4"};
    return timedScene(names[phase]);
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

// The frame with empty pools: the status strip alone, and with a stage's scenery behind it.
std::vector<Sample> emptyFrame(int stage) {
    newScene(stage > 0 ? stage : 1);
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
    lastPresentCpu = processCpuMs();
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
        driverAloneToo = true;
        sdlKeepBatches(1);
        const Sample s = frame(false);
        sdlKeepBatches(0);
        driverAloneToo = false;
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
    if (const char *shots = std::getenv("VESKARIA_BENCH_SHOTS"); shots && *shots)
        shotFolder = fs::absolute(shots).string();
    const std::string folder = "/tmp/veskaria-bench-playframe-" + std::to_string(getpid());
    fs::create_directories(folder);
    if (chdir(folder.c_str()) != 0)
        return 1;
    for (const char *sub : {"media", "se", "music"})
        if (fs::exists(fs::path(assets) / sub))
            fs::create_directory_symlink(fs::path(assets) / sub, sub);

    if (const char *log = std::getenv("VESKARIA_BENCH_FRAMES"); log && *log)
        frameLog = std::fopen(log, "w");
    setWindowed(1);
    setRunInBackground(1);
    if (kitInit() != 0)
        return 1;
    loadAssets();
    if (const char *straight = std::getenv("VESKARIA_BENCH_STRIP_STRAIGHT"); !straight || *straight != '1')
        prepareStatusStrip();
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
    // Stage 3's scenery as drawn, and with one part of its drawing changed at a time: what each costs.
    // Only when asked for by name, so that a whole run plays the same scenes in the same order as ever.
    const struct {
        const char *scene;
        int trials;
    } sceneryTrials[] = {{"stage 3 scenery + strip", 0},
                         {"stage 3 scenery, no fog", SCENERY_NO_FOG},
                         {"stage 3 scenery, no depth", SCENERY_NO_DEPTH},
                         {"stage 3 scenery, nearest", SCENERY_NEAREST},
                         {"stage 3 scenery, mipmaps", SCENERY_OWN_MIPMAPS},
                         {"stage 3 scenery, blended", SCENERY_ALWAYS_BLEND},
                         {"stage 3 scenery, no pixels", SCENERY_NO_PIXELS}};
    for (const auto &t : sceneryTrials)
        if (argc >= 2 && want(t.scene)) {
            sdlSceneryTrials(t.trials);
            rows.push_back(summarise(t.scene, emptyFrame(3)));
            sdlSceneryTrials(0);
        }
    if (want("stage 1 (densest 300)"))
        rows.push_back(summarise("stage 1 (densest 300)", stageOne()));
    if (want("Ein phase 1"))
        rows.push_back(summarise("Ein phase 1", einPhase(1)));
    if (want("Ein phase 2"))
        rows.push_back(summarise("Ein phase 2", einPhase(2)));
    if (want("stage 2 (densest 300)"))
        rows.push_back(summarise("stage 2 (densest 300)", stageTwo()));
    static const char *const roseScenes[4] = {nullptr, "Rose phase 1", "Rose phase 2", "Rose phase 3"};
    for (int p = 1; p <= 3; ++p)
        if (want(roseScenes[p]))
            rows.push_back(summarise(roseScenes[p], rosePhase(p, roseScenes[p])));
    if (want("stage 3 (densest 300)"))
        rows.push_back(summarise("stage 3 (densest 300)", stageThree()));
    static const char *const almanaScenes[5] = {nullptr, "Almana phase 1", "Almana phase 2", "Almana phase 3",
                                                "Almana phase 4"};
    for (int p = 1; p <= 4; ++p)
        if (want(almanaScenes[p]))
            rows.push_back(summarise(almanaScenes[p], almanaPhase(p, almanaScenes[p])));
    if (want("stage 4 (densest 300)"))
        rows.push_back(summarise("stage 4 (densest 300)", stageFour()));
    if (want("mid-boss 1"))
        rows.push_back(summarise("mid-boss 1", midBoss(1)));
    if (want("mid-boss 2"))
        rows.push_back(summarise("mid-boss 2", midBoss(2)));
    for (int p = 1; p <= 4; ++p) {
        static const char *rowNames[5] = {"", "Shu phase 1", "Shu phase 2", "Shu phase 3", "Shu phase 4"};
        if (want(rowNames[p]))
            rows.push_back(summarise(rowNames[p], shuPhase(p)));
    }
    if (want("stage 5 (densest 300)"))
        rows.push_back(summarise("stage 5 (densest 300)", stageFive()));
    if (want("stage 5 laser grid"))
        rows.push_back(summarise("stage 5 laser grid", laserGrid()));
    static const char *const azelScenes[7] = {nullptr,        "Azel phase 1", "Azel phase 2", "Azel phase 3",
                                              "Azel phase 4", "Azel phase 5", "Azel phase 6"};
    for (int p = 1; p <= 6; ++p)
        if (want(azelScenes[p]))
            rows.push_back(summarise(azelScenes[p], azelPhase(p, azelScenes[p])));
    if (!shotFolder.empty() && want("ending"))
        endingPictures();
    if (want("extra swarm (densest 300)")) {
        // Each frame followed by its own batch played again: the driver's share of the same frames.
        driverAloneToo = true;
        sdlKeepBatches(1);
        const std::vector<Sample> swarm = extraSwarm();
        sdlKeepBatches(0);
        driverAloneToo = false;
        rows.push_back(summarise("extra swarm (densest 300)", swarm));
        rows.push_back(summarise("  the same, driver alone", driverAlone(swarm)));
    }
    static const char *const jinScenes[5] = {nullptr, "Jin phase 1", "Jin phase 2", "Jin phase 3",
                                             "Jin phase 4"};
    static const char *const azusaScenes[5] = {nullptr, "Azusa phase 1", "Azusa phase 2", "Azusa phase 3",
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
    Row load{}, floor{}, loadDriver{};
    if (loads) {
        std::vector<Sample> loadFrames, floorFrames;
        fullLoadAndFloor(&loadFrames, &floorFrames);
        load = summarise("full load 20000 + 5000", loadFrames);
        rows.push_back(load);
        loadDriver = summarise("  the same, driver alone", driverAlone(loadFrames));
        rows.push_back(loadDriver);
        floor = summarise("floor, same pixels", floorFrames);
        rows.push_back(floor);
    }
    kitShutdown();

    std::printf(
        "drawPlayFrame frame time in ms from present to present; cpu = share of the frame spent in the play\n"
        "frame's own code (played scenes include the frame's logic)\n");
    std::printf("%-24s | %6s | %8s | %8s | %6s | %9s | %8s | %8s | %7s | %5s\n", "scene", "frames", "median",
                "p95", "cpu", "submit ms", "proc med", "proc p95", "bullets", "calls");
    for (const Row &r : rows)
        std::printf("%-24s | %6zu | %8.2f | %8.2f | %5.1f%% | %9.2f | %8.2f | %8.2f | %7d | %5d\n", r.scene,
                    r.frames, r.median, r.p95, 100 * r.cpuShare, r.submitMs, r.procMedian, r.procP95,
                    r.bullets, r.drawCalls);
    if (loads)
        std::printf(
            "full load: %.0f sprite pixels (%.1f screens); median %.2f ms vs floor %.2f ms: %+.1f%%\n",
            fullLoadPixels, fullLoadPixels / (640.0 * 480), load.median, floor.median,
            100 * (load.median / floor.median - 1));
    if (loads)
        std::printf(
            "full load: the driver alone on the same batch %.2f ms: the game's frame %+.1f%% over it, "
            "it %+.1f%% over the floor\n",
            loadDriver.median, 100 * (load.median / loadDriver.median - 1),
            100 * (loadDriver.median / floor.median - 1));
    fs::remove_all(folder);
    return 0;
}
