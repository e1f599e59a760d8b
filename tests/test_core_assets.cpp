// Loading order of the catalogue, the music slot and the new-game reset.
#include "test_support.h"

#include "app/game.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "field/player.h"
#include "field/pools.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/boss.h"
#include "stages/stage.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// A PNG as far as the headless kit reads one: signature, IHDR with the size, and an IEND tail.
std::string pngOfSize(int w, int h) {
    // Lengths are passed explicitly in this function because the chunks hold NUL bytes, and a
    // std::string built from a bare literal would stop at the first one.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // Chunk length 0x0d is 13: four bytes each for width and height, then the five single-byte
    // fields below.
    s += std::string("\0\0\0\x0d"
                     "IHDR",
                     8);
    // PNG stores integers big-endian, so the top byte goes first: a width of 650 (0x28A) becomes
    // 00 00 02 8A.
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += static_cast<char>((v >> shift) & 0xFF);
    // Bit depth 8 and colour type 6 (RGBA), then zero for compression, filter and interlace.
    s += std::string("\x08\x06\0\0\0", 5);
    s += std::string(4, '\0'); // CRC (not checked)
    s += std::string("\0\0\0\0"
                     "IEND"
                     "\xae\x42\x60\x82",
                     12);
    // There is no IDAT chunk, so the result is 45 bytes whatever the size asked for, and a real
    // decoder would find no pixels in it.
    return s;
}

// The empty classes only give each group of tests its own suite name; the set-up comes from
// WorldTest.
class Catalogue : public WorldTest {};
class MusicSlot : public WorldTest {};
class NewGame : public WorldTest {};
} // namespace

TEST_F(Catalogue, BulletStripsShotsAndEnemiesLoadInTheirFixedOrder) {
    // Rows stand in loading order, which is not quite kind order: 34 comes between 28 and 29. Kind
    // 31 has no row. The frame counts add up to 264, so the strips take handles 0 to 263.
    struct Strip {
        int kind;
        const char *file;
        int frames, w, h;
    } strips[] = {
        {1, "shot01", 10, 10, 10},   {2, "shot02", 10, 22, 22},     {3, "shot03", 10, 24, 24},
        {4, "shot04", 10, 30, 30},   {5, "shot04add", 10, 30, 30},  {6, "shot05", 10, 65, 65},
        {7, "shot06", 10, 65, 65},   {8, "shot07", 10, 13, 19},     {9, "shot08", 10, 15, 19},
        {10, "shot09", 10, 10, 19},  {11, "shot10", 10, 17, 20},    {12, "shot11", 10, 14, 22},
        {13, "shot12", 10, 17, 35},  {14, "shot14", 10, 65, 65},    {15, "shot14add", 10, 18, 18},
        {16, "shot15", 10, 13, 19},  {17, "shot16", 10, 18, 22},    {18, "shot16add", 10, 24, 24},
        {19, "shot17", 10, 18, 22},  {20, "shot18a", 10, 13, 22},   {21, "shot19", 10, 20, 30},
        {22, "shot20", 10, 13, 19},  {23, "kesi", 1, 36, 36},       {24, "sword3", 1, 32, 32},
        {25, "hikari", 1, 250, 250}, {26, "shot24", 10, 12, 24},    {27, "lance", 6, 32, 128},
        {28, "shot25", 10, 36, 36},  {34, "shot26", 10, 65, 65},    {29, "gia", 1, 108, 108},
        {30, "elater", 1, 20, 20},   {32, "laserbo-ru", 1, 50, 50}, {33, "elater2", 1, 20, 20},
        {35, "rai", 1, 177, 177},
    };
    std::filesystem::create_directory("media");
    // Frames lie side by side, so the sheet is frames * w wide: shot05 becomes 650 by 65.
    for (const Strip &s : strips)
        writeFile(std::string("media/") + s.file + ".png", pngOfSize(s.frames * s.w, s.h));
    // Fourteen files serve fifteen pictures, eleven shots and four enemies, because ceilingstar is
    // loaded twice. The order here does not matter; the loading order is checked further down.
    const char *shotFiles[] = {"Elance", "mElance", "oberi", "lay2",  "lay",      "ceilingstar", "need",
                               "eopt",   "crystal", "eme",   "zako1", "elementW", "darkston",    "zako2"};
    for (const char *f : shotFiles)
        writeFile(std::string("media/") + f + ".png", pngOfSize(40, 40));
    std::filesystem::create_directory("se");
    // Only these two effects are given a file, which leaves the pickup sound missing for the check
    // at the end.
    writeFile("se/tm2_bom002.wav", silentWav(22050, 16, 4410));
    writeFile("se/cursor34.wav", silentWav(22050, 16, 4410));

    loadAssets();

    // Handles are numbered in loading order: every strip's frames follow each other, kind after kind.
    int expected = 0;
    // The count starts at 0, so this relies on no image having been loaded earlier in the test.
    // One strip out of place shifts the handles after it: kind 28 should hold 239 to 248, kind 34
    // 249 to 258, and kind 29 then 259.
    for (const Strip &s : strips) {
        SCOPED_TRACE(s.file);
        for (int c = 0; c < 10; ++c) {
            if (c < s.frames) {
                // The macro evaluates its arguments once, and a failed EXPECT does not stop the
                // test, so the count moves on by one per frame either way.
                EXPECT_EQ(bulletImage[s.kind][c], expected++);
            } else {
                // Slots past the strip's last frame must hold -1: the lance has six frames, so 0
                // to 5 are filled and 6 to 9 are not.
                EXPECT_EQ(bulletImage[s.kind][c], -1);
            }
        }
    }
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(bulletImage[31][c], -1); // kind 31 is invisible
    // Shot pictures in the order 2, 1, 3, 4, 5, 6, 7, 8, 9, 0, 10; then the four enemies.
    const int shotOrder[] = {2, 1, 3, 4, 5, 6, 7, 8, 9, 0, 10};
    // Picture 2 gets handle 264, picture 1 gets 265, and so on to picture 0 with 273 and picture
    // 10 with 274.
    for (int index : shotOrder)
        EXPECT_EQ(playerShotImage[index], expected++) << "shot picture " << index;
    // The enemies follow at 275 to 278.
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(enemyImage[e], expected++);
    EXPECT_NE(playerShotImage[6], playerShotImage[10]); // the same file, two handles
    EXPECT_STREQ(headlessImageFile(playerShotImage[10]), "./media/ceilingstar.png");

    EXPECT_EQ(headlessSound(se.bossExplosion).volume, 140);
    EXPECT_EQ(headlessSound(se.confirm).volume, 140);
    EXPECT_STREQ(headlessSound(se.confirm).file, "./se/cursor34.wav");
    EXPECT_EQ(se.pickup, -1); // missing: nothing sounds, nothing fails
    EXPECT_EQ(EnemyBullet[35].kindRadius, 80);
}

TEST_F(MusicSlot, TracksLoadWithTheirVolumeAndLoopStart) {
    std::filesystem::create_directory("music");
    for (int t = 1; t <= 16; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "music/music%02d.ogg", t);
        // The sixteen tracks are copies of one tone, so only the file name, volume and loop start
        // can tell them apart.
        std::filesystem::copy_file(std::string(VESKARIA_GENERATED_TEST_DATA) + "/tone.ogg", name);
    }
    // Indexed by track number, with entry 0 as padding. -1 means no loop start is set; tracks 8,
    // 9, 11 and 12 have one, in milliseconds.
    const int loopStart[17] = {0, -1, -1, -1, -1, -1, -1, -1, 27000, 37142, -1, 17800, 19000, -1, -1, -1, -1};
    for (int t = 1; t <= 16; ++t) {
        SCOPED_TRACE(t);
        // Set again on each pass, so the mode left by the previous track cannot decide the result.
        setSoundLoadMode(3);
        selectTrack(t);
        ASSERT_EQ(musicTrack, t);
        const SoundState s = headlessSound(musicSlot);
        ASSERT_TRUE(s.valid);
        char file[32];
        std::snprintf(file, sizeof file, "./music/music%02d.ogg", t);
        EXPECT_STREQ(s.file, file);
        EXPECT_EQ(s.volume, t >= 14 ? 140 : 170);
        EXPECT_EQ(s.loopPointMs, loopStart[t]);
        EXPECT_TRUE(s.streamed);
        EXPECT_FALSE(s.playing); // starting it is the caller's
        // The loading mode is back to normal afterwards.
        const int effect = loadSound("./music/music01.ogg");
        // Selecting a track must not leave streaming switched on, or effects loaded later would be
        // streamed too.
        EXPECT_FALSE(headlessSound(effect).streamed);

        playSound(musicSlot, PLAY_LOOP, 1);
        // The handle is kept because the checks after selectTrack(0) need the old sound, whatever
        // musicSlot holds by then.
        const int slot = musicSlot;
        // Track 0 empties the slot: the sound is released even though it is still playing.
        selectTrack(0);
        EXPECT_EQ(musicTrack, 0);
        EXPECT_FALSE(headlessSound(slot).valid);
        EXPECT_FALSE(isSoundPlaying(slot));
        playSound(musicSlot, PLAY_LOOP, 1); // an empty slot plays nothing
        EXPECT_FALSE(isSoundPlaying(musicSlot));
    }
}

TEST_F(NewGame, ResetsAGameAndKeepsWhatOutlivesIt) {
    // These values differ from the defaults (2 lives, buttons 4, 5, 6, 9 and 13), so finding them
    // after the reset shows that it read the file.
    ASSERT_EQ(writeConfig(4, 10, 11, 12, 13, 14), 0);
    // A game in progress, with everything a game touches changed.
    Player = PlayerRecord{1, 90, 3, 0, 1, 3999.0, 0, 5, 6, 7, 8, 9};
    bannerX = 5, bannerY = 5, playFrame = 999, bossFrame = 3, playerFrame = 2, tallyFrame = 50,
    dialoguePage = 4;
    shadowLift = 8;
    stageNo = 4, stageClock = 3000, stageClockFrozen = 1, inDialogue = 1, magicOver = 1, score = 123456;
    magicTimer = 50, extendCount = 3, sceneryZ = 100, scenerySink = 2.5f, sceneryTile = 3;
    // ... and what a new game must not touch.
    hiScore = 777, gameCleared = 1, storedUnlock = 1, extraUnlocked = 1, extraChosen = 1;
    bossPhase = 3, breakTimer = 120, tallyShown = 1;
    // Not a handle from loadSound; the test only compares the number afterwards.
    musicSlot = 12345, musicTrack = 8;
    // aimScratch and kindRadius must survive while state, mode and age of the same record type are
    // cleared. The reset therefore has to work field by field; zeroing whole records would lose
    // them. Effect.kindImage and Laser.length below follow the same rule.
    EnemyBullet[3].aimScratch = 1.25;
    EnemyBullet[3].kindRadius = 8;
    EnemyBullet[9].state = 1, EnemyBullet[9].mode = 2, EnemyBullet[9].age = 40;
    Enemy[2].state = 1, Enemy[2].x = 30;
    PlayerShot[1].active = 1;
    PatternClock[2] = {1, 80, 3};
    Item[0].active = 1;
    Effect[6].active = 1, Effect[6].kind = 5, Effect[6].kindImage = 99;
    Laser[4].state = 1, Laser[4].frame = 30, Laser[4].length = 200;
    Boss[1].hp = 1500, Boss[1].x = 10, Boss[1].clock = 77, Boss[1].fightState = 1, Boss[1].phaseBonus[1] = 5;
    Boss[6].clock = 9, Boss[6].moveStep = 4, Boss[6].moveCoef[9] = 2.0, Boss[6].moveAnchorX = 3;
    Boss[12].hp = 50;

    newGameReset();

    EXPECT_EQ(Player.x, 212.0);
    EXPECT_EQ(Player.y, 326.0);
    // The centre lies 20 right of and 30 below the position: 212 + 20 = 232 and 326 + 30 = 356.
    EXPECT_EQ(Player.cx, 232.0);
    EXPECT_EQ(Player.cy, 356.0);
    // Both life counts come from config.txt, not from the record overwritten above.
    EXPECT_EQ(Player.lives, 4);
    EXPECT_EQ(Player.startLives, 4);
    EXPECT_EQ(padShot, 10);
    EXPECT_EQ(padStop, 14);
    EXPECT_EQ(Player.continuesLeft, 3);
    EXPECT_EQ(Player.mana, 2000.0);
    EXPECT_EQ(Player.state, 0);
    EXPECT_EQ(Player.invincible, 0);
    EXPECT_EQ(Player.deaths, 0);
    EXPECT_EQ(Player.weapon, 3); // kept
    EXPECT_EQ(bannerX, -100);
    EXPECT_EQ(bannerY, 200);
    EXPECT_EQ(playFrame, 0);
    // Starts at 1, as stageNo and extendCount do, so the counters cannot simply be zeroed as a
    // block.
    EXPECT_EQ(bossFrame, 1);
    EXPECT_EQ(playerFrame, 0);
    EXPECT_EQ(tallyFrame, 0);
    EXPECT_EQ(dialoguePage, 0);
    EXPECT_EQ(shadowLift, 0);
    EXPECT_EQ(stageNo, 1);
    EXPECT_EQ(stageClock, 0);
    EXPECT_EQ(stageClockFrozen, 0);
    EXPECT_EQ(inDialogue, 0);
    EXPECT_EQ(magicOver, 0);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(magicTimer, 0);
    EXPECT_EQ(extendCount, 1);
    EXPECT_EQ(sceneryZ, 0);
    EXPECT_EQ(scenerySink, 0.0f);
    EXPECT_EQ(sceneryTile, 0);

    // Each of these was given a non-zero value above, so a reset that cleared it would show here.
    EXPECT_EQ(hiScore, 777);
    EXPECT_EQ(gameCleared, 1);
    EXPECT_EQ(storedUnlock, 1);
    EXPECT_EQ(extraUnlocked, 1);
    EXPECT_EQ(extraChosen, 1);
    EXPECT_EQ(bossPhase, 3);
    EXPECT_EQ(breakTimer, 120);
    EXPECT_EQ(tallyShown, 1);
    EXPECT_EQ(musicSlot, 12345);
    EXPECT_EQ(musicTrack, 8);
    EXPECT_EQ(EnemyBullet[3].aimScratch, 1.25);
    EXPECT_EQ(EnemyBullet[3].kindRadius, 8);

    EXPECT_EQ(EnemyBullet[9].state, 0);
    EXPECT_EQ(EnemyBullet[9].mode, 0);
    EXPECT_EQ(EnemyBullet[9].age, 0);
    EXPECT_EQ(Enemy[2].state, 0);
    EXPECT_EQ(Enemy[2].x, 0.0);
    EXPECT_EQ(PlayerShot[1].active, 0);
    EXPECT_EQ(PatternClock[2].running, 0);
    EXPECT_EQ(PatternClock[2].frame, 0);
    EXPECT_EQ(PatternClock[2].aux, 0);
    EXPECT_EQ(Item[0].active, 0);
    EXPECT_EQ(Effect[6].active, 0);
    EXPECT_EQ(Effect[6].kind, 0);
    EXPECT_EQ(Effect[6].kindImage, 99);
    EXPECT_EQ(Laser[4].state, 0);
    EXPECT_EQ(Laser[4].frame, 0);
    // The old length stays behind on an inactive laser, so code that starts one cannot count on
    // finding zero there.
    EXPECT_EQ(Laser[4].length, 200);

    // Boss records: the starting values of each fight; the move state of all fifteen cleared.
    EXPECT_EQ(Boss[1].hp, 0.0);
    EXPECT_EQ(Boss[1].x, 274.0);
    EXPECT_EQ(Boss[1].clock, 0);
    EXPECT_EQ(Boss[1].fightState, 2);
    // Phase arrays are indexed by phase number, starting at 1; the 5 planted above must be
    // replaced by the fight's own bonus.
    EXPECT_EQ(Boss[1].phaseBonus[1], 200000);
    EXPECT_EQ(Boss[5].phaseHp[6], 1); // the longest fight: six phases
    EXPECT_EQ(Boss[5].phaseTime[6], 99);
    EXPECT_EQ(Boss[5].phaseBonus[6], 990000);
    EXPECT_EQ(Boss[8].drawY, 0.0);
    EXPECT_EQ(Boss[11].maxHp, 1200.0);
    EXPECT_EQ(Boss[11].phaseHp[1], 0);
    // Boss 6 stands for the shared clearing of move state, from the clock to the last coefficient
    // set above.
    EXPECT_EQ(Boss[6].clock, 0);
    EXPECT_EQ(Boss[6].moveStep, 0);
    EXPECT_EQ(Boss[6].moveCoef[9], 0.0);
    EXPECT_EQ(Boss[6].moveAnchorX, 0.0);
    // Its move state is cleared like the others, but the 50 set above stays, whereas boss 1 goes
    // from 1500 to 0.
    EXPECT_EQ(Boss[12].hp, 50.0); // never given hit points by a new game
}
