// Every picture and sound effect, loaded once at start-up in a fixed order, and the creation of
// the two data files when they are missing.
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/record.h"
#include "core/player.h"
#include "core/pools.h"
#include "platform/kit.h"

int bulletImage[36][10];
int playerShotImage[11];
int enemyImage[4];
int enemyExplosionImage[4];
int playerImage[6];
ScreenImages img;
SoundEffects se;

namespace {
struct BulletStrip {
    int kind;
    const char *file;
    int frames;
    int w, h;
};
// In loading order: kinds 1 to 28, then 34, 29, 30, 32, 33, 35. Kind 31 has no picture.
constexpr BulletStrip bulletStrips[] = {
    {1, "./media/shot01.png", 10, 10, 10},     {2, "./media/shot02.png", 10, 22, 22},
    {3, "./media/shot03.png", 10, 24, 24},     {4, "./media/shot04.png", 10, 30, 30},
    {5, "./media/shot04add.png", 10, 30, 30},  {6, "./media/shot05.png", 10, 65, 65},
    {7, "./media/shot06.png", 10, 65, 65},     {8, "./media/shot07.png", 10, 13, 19},
    {9, "./media/shot08.png", 10, 15, 19},     {10, "./media/shot09.png", 10, 10, 19},
    {11, "./media/shot10.png", 10, 17, 20},    {12, "./media/shot11.png", 10, 14, 22},
    {13, "./media/shot12.png", 10, 17, 35},    {14, "./media/shot14.png", 10, 65, 65},
    {15, "./media/shot14add.png", 10, 18, 18}, {16, "./media/shot15.png", 10, 13, 19},
    {17, "./media/shot16.png", 10, 18, 22},    {18, "./media/shot16add.png", 10, 24, 24},
    {19, "./media/shot17.png", 10, 18, 22},    {20, "./media/shot18a.png", 10, 13, 22},
    {21, "./media/shot19.png", 10, 20, 30},    {22, "./media/shot20.png", 10, 13, 19},
    {23, "./media/kesi.png", 1, 36, 36},       {24, "./media/sword3.png", 1, 32, 32},
    {25, "./media/hikari.png", 1, 250, 250},   {26, "./media/shot24.png", 10, 12, 24},
    {27, "./media/lance.png", 6, 32, 128},     {28, "./media/shot25.png", 10, 36, 36},
    {34, "./media/shot26.png", 10, 65, 65},    {29, "./media/gia.png", 1, 108, 108},
    {30, "./media/elater.png", 1, 20, 20},     {32, "./media/laserbo-ru.png", 1, 50, 50},
    {33, "./media/elater2.png", 1, 20, 20},    {35, "./media/rai.png", 1, 177, 177},
};

void loadBulletPictures() {
    for (auto &kind : bulletImage)
        for (int &handle : kind)
            handle = -1;
    for (const BulletStrip &s : bulletStrips) {
        if (s.frames == 1)
            bulletImage[s.kind][0] = loadImage(s.file);
        else
            loadImageStrip(s.file, s.frames, s.frames, 1, s.w, s.h, bulletImage[s.kind]);
    }
}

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
    static_assert(sizeof files / sizeof files[0] == sizeof(SoundEffects) / sizeof(int));
    constexpr int count = sizeof files / sizeof files[0];
    for (int i = 0; i < count; ++i)
        *handles[i] = loadSound(files[i], 3);
    for (int i = 0; i < count; ++i)
        setSoundVolume(*handles[i], 140);
}

void loadBossFrames(int boss, const char *f1, const char *f2, const char *f3, const char *f4) {
    Boss[boss].frames[0] = loadImage(f1);
    Boss[boss].frames[1] = loadImage(f2);
    Boss[boss].frames[2] = loadImage(f3);
    Boss[boss].frames[3] = loadImage(f4);
}

void loadBossFrames(int boss, const char *file) { loadBossFrames(boss, file, file, file, file); }

void loadOtherPictures() {
    loadImageStrip("./media/hit.png", 4, 4, 1, 50, 50, enemyExplosionImage);

    for (BossRecord &b : Boss)
        for (int &f : b.frames)
            f = -1;
    loadBossFrames(1, "./media/ein1.png", "./media/ein2.png", "./media/ein3.png", "./media/ein2.png");
    loadBossFrames(2, "./media/rose1.png", "./media/rose3.png", "./media/rose1.png", "./media/rose2.png");
    loadBossFrames(3, "./media/arumana1.png", "./media/arumana2.png", "./media/arumana1.png",
                   "./media/arumana3.png");
    loadBossFrames(4, "./media/shu2.png");
    loadBossFrames(5, "./media/azel.png");
    loadBossFrames(7, "./media/jin.png");
    loadBossFrames(8, "./media/miko.png");
    loadBossFrames(10, "./media/rutxinu.png");
    loadBossFrames(11, "./media/visishy.png");
    Boss[0].frames[0] = loadImage("./media/jin.png");

    playerImage[0] = loadImage("./media/chloe1.png");
    playerImage[1] = loadImage("./media/chloe2.png");
    playerImage[2] = loadImage("./media/chloe3.png");
    playerImage[3] = loadImage("./media/chloe4.png"); // banking right
    playerImage[4] = loadImage("./media/chloe5.png"); // banking left
    playerImage[5] = -1;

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
    loadImageStrip("./media/selectL.png", 5, 1, 5, 200, 55, img.selectLit);
    loadImageStrip("./media/select.png", 5, 1, 5, 200, 55, img.select);
    img.weaponBack = loadImage("./media/wep.png");
    img.weaponEmblem[0] = loadImage("./media/wing.png");
    img.weaponEmblem[1] = loadImage("./media/obr.png");
    img.weaponEmblem[2] = loadImage("./media/star.png");
    img.ui = loadImage("./media/UI.png");
    img.ui2 = loadImage("./media/UI2.png");
    img.manaGauge = loadImage("./media/gage.png");
    img.life = loadImage("./media/life.png");
    img.bossGaugeFrame = loadImage("./media/hpgage.png");
    img.bossGaugeEmblem = loadImage("./media/nein.png");
    loadImageStrip("./media/gage2.png", 400, 400, 1, 1, 30, img.bossGauge2);
    loadImageStrip("./media/gage3.png", 400, 400, 1, 1, 30, img.bossGauge3);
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

void prepareRecord() {
    if (!recordExists())
        saveRecord(); // every value is still 0: writes 10000000 and locked
    loadRecord();
    if (storedUnlock == 1) {
        extraUnlocked = 1;
        gameCleared = 1;
    }
}

void prepareConfig() {
    if (configExists())
        return; // read by every new-game reset, not here
    createDefaultConfig();
    int lives = 0;
    useDefaultConfig(&lives);
    Player.lives = lives;
}
} // namespace

namespace {
struct KindRadius {
    int kind, radius;
};
constexpr KindRadius kindRadii[] = {
    {1, 4},  {2, 4},  {3, 4},  {4, 8},   {5, 8},   {6, 10},  {7, 15},  {8, 4},  {9, 4},
    {10, 2}, {11, 4}, {13, 8}, {15, 4},  {17, 5},  {20, 3},  {21, 4},  {24, 4}, {25, 70},
    {26, 3}, {27, 6}, {28, 6}, {29, 45}, {31, 10}, {34, 15}, {35, 80},
};
} // namespace

void setBulletKindRadii() {
    for (int k = 1; k <= BULLET_KIND_COUNT; ++k)
        EnemyBullet[k].kindRadius = 0;
    for (const KindRadius &r : kindRadii)
        EnemyBullet[r.kind].kindRadius = r.radius;
}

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
