// Every picture and sound effect, loaded once at start-up, and the single music slot.
#pragma once

// Enemy bullets by kind (1..35) and colour (0..9).
extern int bulletImage[36][10];
extern int playerShotImage[11];
extern int enemyImage[4];
extern int enemyExplosionImage[4];
extern int playerImage[6]; // chloe1..chloe5 (index 0..4); the walk cycle is 0,1,0,2
// Screen pictures and sound effects are named fields of these two records.
struct ScreenImages {
    int titleBack, titleFront, selectLit[5], select[5], weaponBack, weaponEmblem[3];
    int ui, ui2, manaGauge, life, bossGaugeFrame, bossGaugeEmblem, bossGauge2[400], bossGauge3[400];
    int stageBanner[7]; // 1..5 and 6 = EX
    int tally, continueOverlay, shadow, exCloud, exCloud2, exCloud3, exBossBack, torii, warp;
    int speechWindow, end, credits, musicRoom, musicRoomWindow, musicBar, option;
};
extern ScreenImages img;
struct SoundEffects {
    int bossExplosion, pickup, enemyShot, playerShot, hit, death, kill, laser, metal, extend, charge, cursor,
        confirm, paper, lightning, drum, warp;
};
extern SoundEffects se;

extern int musicSlot;
extern int musicTrack; // track number loaded in musicSlot, 0 for none

void loadAssets();
void setBulletKindRadii();    // bullet kind k's hit radius into EnemyBullet[k].kindRadius (start-up)
void selectTrack(int track);  // 0 releases the slot; 1..16 loads that track; then normal loading mode
void loadStageScenery(int n); // 0 releases both models; 1..5 loads that stage's
// Reads stage n's scenery ahead, off the game's thread, so that loading it later only hands it to
// the GPU: asked for as a stage's tally begins, and as the player starts a game from the title.
void prefetchStageScenery(int n);

void resetAssetGlobals();
