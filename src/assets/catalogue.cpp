// Every picture and sound effect, loaded once at start-up in a fixed order, and the creation of
// the two data files when they are missing.
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/bosses.h"
#include "core/bullet_kinds.h"
#include "core/player.h"
#include "core/pools.h"
#include "platform/kit.h"

#include <cstdio>

int bulletImage[36][10];
int playerShotImage[11];
int enemyImage[4];
int enemyExplosionImage[4];
int playerImage[6];
ScreenImages img;
SoundEffects se;

namespace {
// Blanks the whole table to -1 before loading, so a kind or colour that bulletPictures does not
// list reads as -1 and not as the 0 a global starts with. The blanking has to come first, or it
// would wipe loaded handles.
void loadBulletPictures() {
    for (auto &kind : bulletImage)
        for (int &handle : kind)
            handle = -1;
    for (const BulletPicture &p : bulletPictures) {
        char file[64];
        std::snprintf(file, sizeof file, "./media/%s", p.file);
        // A single picture goes whole into colour 0, its w and h unused, and colours 1 to 9 stay
        // -1. A strip fills the row from colour 0 on, one cell per frame, so frames must not
        // exceed the row's ten.
        if (p.frames == 1)
            bulletImage[p.kind][0] = loadImage(file);
        else
            loadImageStrip(file, p.frames, p.frames, 1, p.w, p.h, bulletImage[p.kind]);
    }
}

// Each entry carries its own index, so the order of the table is only the order of loading:
// eme.png comes tenth but lands in slot 0. Slots 6 and 10 share one file.
void loadPlayerShotPictures() {
    static constexpr struct {
        int index;
        const char *file;
    } shots[] = {
        {2, "./media/Elance.png"}, {1, "./media/mElance.png"},      {3, "./media/oberi.png"},
        {4, "./media/lay2.png"},   {5, "./media/lay.png"},          {6, "./media/ceilingstar.png"},
        {7, "./media/need.png"},   {8, "./media/eopt.png"},         {9, "./media/crystal.png"},
        {0, "./media/eme.png"},    {10, "./media/ceilingstar.png"},
    };
    for (const auto &s : shots)
        playerShotImage[s.index] = loadImage(s.file);
}

void loadEnemyPictures() {
    enemyImage[0] = loadImage("./media/zako1.png");
    enemyImage[1] = loadImage("./media/elementW.png");
    enemyImage[2] = loadImage("./media/darkston.png");
    enemyImage[3] = loadImage("./media/zako2.png");
}

void loadSoundEffects() {
    // Pairs with files by position: the third handle, enemyShot, takes the third file,
    // tm2_shoot002.wav. An insertion in one list needs the same insertion at the same place in the
    // other.
    int *const handles[] = {&se.bossExplosion, &se.pickup, &se.enemyShot, &se.playerShot, &se.hit,
                            &se.death,         &se.kill,   &se.laser,     &se.metal,      &se.extend,
                            &se.charge,        &se.cursor, &se.confirm,   &se.paper,      &se.lightning,
                            &se.drum,          &se.warp};
    static constexpr const char *files[] = {
        "./se/tm2_bom002.wav",   "./se/tm2_coin000.wav",  "./se/tm2_shoot002.wav",
        "./se/tm2_shoot000.wav", "./se/tm2_shoot001.wav", "./se/tm2_death000.wav",
        "./se/tm2_slash001.wav", "./se/tm2_laser000.wav", "./se/metal26_a.wav",
        "./se/tm2_power000.wav", "./se/eco00_r.wav",      "./se/cursor33.wav",
        "./se/cursor34.wav",     "./se/paper01.wav",      "./se/tm2_lightning000.wav",
        "./se/don20.wav",        "./se/warp02.wav",
    };
    // SoundEffects holds nothing but ints, so its size over an int's is its number of fields; a
    // field added without a file stops the build. The order of the two lists is not checked.
    static_assert(sizeof files / sizeof files[0] == sizeof(SoundEffects) / sizeof(int));
    constexpr int count = sizeof files / sizeof files[0];
    for (int i = 0; i < count; ++i)
        *handles[i] = loadSound(files[i], 3);
    for (int i = 0; i < count; ++i)
        setSoundVolume(*handles[i], 140);
}

void loadOtherPictures() {
    loadImageStrip("./media/hit.png", 4, 4, 1, 50, 50, enemyExplosionImage);

    // A record for which bossDefinition gives null is skipped by the loop below and keeps these -1
    // handles.
    for (BossRecord &b : Boss)
        for (int &f : b.frames)
            f = -1;
    // Each boss's sprite as its definition names it, in record order.
    for (int b = 0; b < BOSS_COUNT; ++b)
        if (const BossDefinition *d = bossDefinition(b))
            for (int f = 0; f < 4; ++f)
                Boss[b].frames[f] = loadImage(d->frames[f]);
    // Stands after the loop so that it has the last word on this one frame; moved above it, the
    // blanking or the definition's own sprite could overwrite it.
    Boss[0].frames[0] = loadImage("./media/jin.png");

    playerImage[0] = loadImage("./media/chloe1.png");
    playerImage[1] = loadImage("./media/chloe2.png");
    playerImage[2] = loadImage("./media/chloe3.png");
    playerImage[3] = loadImage("./media/chloe4.png"); // banking right
    playerImage[4] = loadImage("./media/chloe5.png"); // banking left
    playerImage[5] = -1;

    // The index here is a kind number, the way setBulletKindRadii indexes EnemyBullet, so an entry
    // must match the number used for that kind.
    Item[1].kindImage = loadImage("./media/mana.png");
    Item[2].kindImage = loadImage("./media/mana1.png");
    Item[3].kindImage = loadImage("./media/mana2.png");

    Effect[5].kindImage = loadImage("./media/hitmark.png");
    Effect[6].kindImage = loadImage("./media/chhit.png");
    Effect[7].kindImage = loadImage("./media/bom.png");
    Effect[8].kindImage = loadImage("./media/bom1.png");
    Effect[9].kindImage = loadImage("./media/bom2.png");
    Effect[10].kindImage = loadImage("./media/bom3.png");
    Effect[11].kindImage = loadImage("./media/moya.png");
    Effect[12].kindImage = loadImage("./media/win.png");
    Effect[13].kindImage = loadImage("./media/crs.png");
    Effect[14].kindImage = loadImage("./media/st.png");
    Effect[20].kindImage = loadImage("./media/sun.png");

    img.titleBack = loadImage("./media/タイトル背景.png");
    img.titleFront = loadImage("./media/タイトル背景２.png");
    // The counts are total, across, down: five cells of 200 by 55 stacked in one column, one for
    // each title item.
    loadImageStrip("./media/selectL.png", 5, 1, 5, 200, 55, img.selectLit);
    loadImageStrip("./media/select.png", 5, 1, 5, 200, 55, img.select);
    img.weaponBack = loadImage("./media/wep.png");
    // Kept in weapon order: emblem i belongs to the weapon numbered i + 1, which is what
    // startChosenGame stores. The weapon select relies on this when it places the emblems round
    // its ring.
    img.weaponEmblem[0] = loadImage("./media/wing.png");
    img.weaponEmblem[1] = loadImage("./media/obr.png");
    img.weaponEmblem[2] = loadImage("./media/star.png");
    img.ui = loadImage("./media/UI.png");
    img.ui2 = loadImage("./media/UI2.png");
    img.manaGauge = loadImage("./media/gage.png");
    img.life = loadImage("./media/life.png");
    img.bossGaugeFrame = loadImage("./media/hpgage.png");
    img.bossGaugeEmblem = loadImage("./media/nein.png");
    // Cut into 400 slices one pixel wide and 30 high, each with its own handle, so a gauge can be
    // drawn to any whole-pixel length.
    loadImageStrip("./media/gage2.png", 400, 400, 1, 1, 30, img.bossGauge2);
    loadImageStrip("./media/gage3.png", 400, 400, 1, 1, 30, img.bossGauge3);
    // Stages count from 1, so slot 0 has no banner; slot 6 matches the stageNo of 6 that the extra
    // stage starts with.
    img.stageBanner[0] = -1;
    img.stageBanner[1] = loadImage("./media/STAGE1.png");
    img.stageBanner[2] = loadImage("./media/STAGE2.png");
    img.stageBanner[3] = loadImage("./media/STAGE3.png");
    img.stageBanner[4] = loadImage("./media/STAGE4.png");
    img.stageBanner[5] = loadImage("./media/STAGE5.png");
    img.stageBanner[6] = loadImage("./media/EX.png");
    img.tally = loadImage("./media/resalt.png");
    img.continueOverlay = loadImage("./media/rethlt.png");
    img.shadow = loadImage("./media/kage.png");
    img.exCloud = loadImage("./media/EX雲.png");
    img.exCloud2 = loadImage("./media/EX雲2.png");
    img.exCloud3 = loadImage("./media/EX雲3.png");
    img.exBossBack = loadImage("./media/EXSTAGE Bossbattle.png");
    img.torii = loadImage("./media/torii.png");
    img.warp = loadImage("./media/warp.png");
    img.speechWindow = loadImage("./media/speekwindow.png");
    img.end = loadImage("./media/end.png");
    img.credits = loadImage("./media/rowl.png");
    img.musicRoom = loadImage("./media/musicroom.png");
    img.musicRoomWindow = loadImage("./media/musicroomwind.png");
    img.musicBar = loadImage("./media/musicbar.png");
    img.option = loadImage("./media/option.png");
}

// Saving comes before loading, so a first start reads back the file it has just made and follows
// the same path as later ones. Only a stored 1 opens the extra stage; otherwise both flags are
// left as they were.
void prepareRecord() {
    if (!recordExists())
        saveRecord(); // every value is still 0: writes 10000000 and locked
    loadRecord();
    if (storedUnlock == 1) {
        extraUnlocked = 1;
        gameCleared = 1;
    }
}

// With a file present, Player.lives and the pad buttons are left alone, since checkConfig puts the
// buttons back after its test read. Without one, the defaults come from constants and not from the
// new file, so they hold even if writing it fails: two lives, buttons 4, 5, 6, 9 and 13.
void prepareConfig() {
    if (configExists()) {
        checkConfig(); // read by every new-game reset, not here
        return;
    }
    createDefaultConfig();
    int lives = 0;
    useDefaultConfig(&lives);
    Player.lives = lives;
}
} // namespace

namespace {
struct KindRadius {
    BulletKind kind;
    int radius;
};
// A kind missing from this table gets radius 0, so a new kind needs its line here as well as its
// picture.
constexpr KindRadius kindRadii[] = {
    {KIND_PELLET, 4},     {KIND_ROUND, 4},        {KIND_RING, 4},       {KIND_BALL, 8},
    {KIND_GLOW_BALL, 8},  {KIND_BIG_BALL, 10},    {KIND_HUGE_BALL, 15}, {KIND_OVAL, 4},
    {KIND_KUNAI, 4},      {KIND_RICE, 2},         {KIND_DROP, 4},       {KIND_LARGE_OVAL, 8},
    {KIND_SMALL_GLOW, 4}, {KIND_EGG, 5},          {KIND_DART, 3},       {KIND_FLAME, 4},
    {KIND_SWORD, 4},      {KIND_GREAT_LIGHT, 70}, {KIND_LONG_OVAL, 3},  {KIND_LANCE, 6},
    {KIND_BIG_STAR, 6},   {KIND_GEAR, 45},        {KIND_UNSEEN, 10},    {KIND_BLOSSOM, 15},
    {KIND_LIGHTNING, 80},
};
} // namespace

// Clears kinds 1 to BULLET_KIND_COUNT, the last included, then fills in the listed ones, so
// KIND_BALL goes to 0 and then to 8. Needs no pictures loaded, and calling it again gives the same
// result.
void setBulletKindRadii() {
    for (int k = 1; k <= BULLET_KIND_COUNT; ++k)
        EnemyBullet[k].kindRadius = 0;
    for (const KindRadius &r : kindRadii)
        EnemyBullet[r.kind].kindRadius = r.radius;
}

// Meant for start-up, before play has changed any global: prepareRecord may write the current
// record values out as a new file, and those are the blank ones only at that point.
void loadAssets() {
    loadBulletPictures();
    setBulletKindRadii();
    loadPlayerShotPictures();
    loadEnemyPictures();
    loadSoundEffects();
    loadOtherPictures();
    prepareRecord();
    prepareConfig();
}
