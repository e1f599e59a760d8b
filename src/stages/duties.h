// The play frame's duties: the game logic that runs at the point where the frame is drawn (the
// scenery's scroll, bosses bobbing, explosions freeing their enemy, the shot counter, the beam's end,
// the laser life cycle, the magic attack's streaks, high score, extra lives and the tally). They run
// every frame of play, paused or not, before the picture is drawn, and whether it is drawn or not.
#pragma once

#include "core/pools.h"

void playFrameDuties();

// What the picture of this frame shows where a duty has already moved the world on: the duties keep
// it here, and the drawing reads it with the world.
struct ShownShot {
    int index; // the PlayerShot record
    int spin;  // the shot counter as this shot was counted: the spinning shots turn with it
};
struct FrameShown {
    int shotCount; // the shot counter before this frame's shots: the hit flash blinks with it
    // Shots drawn this frame, in order: the beam is freed once it has shown.
    ShownShot shot[PLAYER_SHOT_COUNT];
    int shots;
    int bossFrame[BOSS_COUNT]; // each shown boss's picture 0..3, -1 when it is not shown
    int witchLean;             // -1 banking left, 1 right, 0 upright: the keys as the frame read them
    bool slowMarker;           // the left Shift or the pad's slow button was held
    int laser[LASER_COUNT];    // lasers shown this frame, in order: a laser ends on its last shown frame
    int lasers;
    int lives;              // the life icons, before this frame's extra life
    int score;              // the score line, before the tally's bonus
    bool tally;             // the tally panel is shown
    int tallyFrame, tallyY; // as the panel was drawn, before it slides out or closes
};
const FrameShown &frameShown();
// A moment's picture shown again (a take-over's count-in, after other play has run since).
void putFrameShown(const FrameShown &again);

// Clock windows of the title banner: shown from..to, and three stretches in which it moves right.
struct BannerTiming {
    int from, to, fastUntil, slowFrom, slowTo, fastFrom, fastTo;
};
const BannerTiming *bannerTiming(int stage); // nullptr for a stage without a banner

// Esc, the joypad stop button or a cleared stage hold the scenery's scroll even when play is not
// paused.
bool scrollHeld();

// The stage-clear bonus as the tally adds it: base x the starting-lives rate.
struct TallyBonus {
    int stagePoints;  // stageNo x 100000
    int noMissPoints; // stageNo x 500000, 0 after any death in this game
    int bossPoints;   // bonusShown of the stage's boss
    double base;
    double rate;
    int rateShown; // 0 when the starting lives have no rate line
    unsigned rateColour;
    double bonus;
};
TallyBonus tallyBonus();

void updateHiScore();  // high score follows the score
void awardExtraLife(); // at most one extra life per frame
void runTally();       // one frame of the stage-clear tally panel
void spawnMagicStreaks();
