// Stage dispatch state, shared by every stage script, and the framework the scripts are built on:
// conversations, the boss sequence that closes a stage, and the phase machinery of every boss.
#pragma once

#include "core/stage.h"

// ---------------------------------------------------------------- firing
void playShotSound(); // the enemy fire sound, once, from its start

// The stage music every script starts at clock 10: streamed, looped from the start.
void startStageMusic(int track);

// ---------------------------------------------------------------- conversations
constexpr int DIALOGUE_SCENES = 20;

struct DialoguePage {
    int page;            // value of dialoguePage that shows this page
    const char *speaker; // label
    int r, g, b;         // label colour
    const char *line[3]; // each non-empty line starts with an ideographic space
    int secondSpeaker;   // 1: line[2] is Chloe's label answering in the same breath, drawn in her colour
};
enum DialogueEnd { END_CONTINUE, END_BOSS_MUSIC, END_RESUME };
struct DialogueScene {
    const DialoguePage *pages;
    int pageCount;
    int endPage;   // the page value that triggers the end action
    int endAction; // DialogueEnd
    int clockStep; // END_CONTINUE: how far the clock moves on
    int nextPage;  // END_CONTINUE: page the following scene starts from (-1 leaves it)
    int track;     // END_BOSS_MUSIC / END_RESUME: the track started
};
extern const DialogueScene dialogueScene[DIALOGUE_SCENES + 1]; // 1..20

void runDialogue(int scene);
void drawSpeechWindow(); // the conversation window at (0, 270)

// ---------------------------------------------------------------- boss framework
// How one boss's breaks differ from the others.
struct BossBreakRule {
    int phases;
    double goalX, goalY;   // where the home glide brings the sprite's corner
    int clockEveryFrame;   // 1: restart the glide every frame (a smooth approach)
    int hpFloor;           // 1: hp never drops below 1 during a break
    int zeroPatternAlways; // 1: the pattern clock is held at 0 on every break frame
    int clockAtEnd;        // 1: clock = 1 when the break ends
};
extern const BossBreakRule stageBossBreak[5]; // bosses 1..4

void setBossStartValues(); // every boss record as a new game has it
void bossBookkeeping(int b);
void bossBreak(int b, const BossBreakRule &rule);
void bossExplosion(int b);

// The chain that ends stages 1-4: conversation, fly-in, introduction, gauge fill, fight, closing
// conversation, tally and the change to the next stage, on consecutive clock values from `base`.
struct BossSequence {
    int base;
    int boss;
    int openingScene, introScene, closingScene;
    void (*fight)();
};
void bossSequence(const BossSequence &s);

// ---------------------------------------------------------------- stage 1
void stage1Frame();
void aimedTriple(int k);
void aimedRing(int k);
void aimedFan(int k);
void gapRing(int k);
void sentinelVolley();
void einFight();
void einRings();
void einEmitters();
