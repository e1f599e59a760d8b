// Everything a game carries from before its start into its play, in one list. A recording stores
// these bytes, in this order, as the state its game started from, so a replay is only as exact as
// this list is complete: a global that play reads and that a game does not set afresh belongs here.
// Much of it is not reset by a new game on purpose: free bullet records keep drifting from the last
// game and Ein's emitters fire from them, the hold counters run on from the weapon select, and a few
// stage values outlive the reset.
//
// The list only names the globals; it is spelled out where they are all in sight (the replay's start
// state), and the new-game reset spells out the FRESH entries alone, which are all core's.
//
//   CARRIED(var, range)        carried as it stands (records a new game resets in part are reset by
//                              their own functions in the new-game reset)
//   FRESH(var, value, range)   a new game sets it to value
//
// `range` is what a recording may hold there: a replay comes from anywhere, and its start state is
// checked against these before any of it is used (app/replay_file.cpp). One of
//   any            a number play only adds to, compares or shows: within +-NUMBER_LIMIT, and for a
//                  floating-point value finite, so no step of play overflows or turns it into an index
//   in(lo, hi)     lo..hi: a number that indexes, counts or selects (for an array, every element), or
//                  a state a recording can start in
//   records        a pool of records (or the witch's one), each field as its list below declares
//   catalogue      put there by the game's catalogue at start-up (picture handles, hit radii): never
//                  taken from a recording, the game's own values are kept
//
// The order is the recording's byte layout: never reorder it, and add at the end only with a new
// replay format.
#pragma once

#include "core/bullet_kinds.h"
#include "core/game.h"
#include "core/player.h"
#include "core/pools.h"
#include "core/stage.h"
#include "platform/kit.h"

namespace carry {
struct Range {
    enum Kind { ANY, NUMBER, RECORDS, CATALOGUE } kind;
    double lo, hi;
};
constexpr double NUMBER_LIMIT = 1e8;   // whole numbers: twenty times it still fits an int
constexpr double POSITION_LIMIT = 1e9; // floating-point numbers: positions, speeds, angles
constexpr Range any{Range::ANY, 0, 0};
constexpr Range in(double lo, double hi) { return {Range::NUMBER, lo, hi}; }
constexpr Range records{Range::RECORDS, 0, 0};
constexpr Range catalogue{Range::CATALOGUE, 0, 0};
} // namespace carry

#define VESKARIA_CARRIED_STATE(CARRIED, FRESH)                                                               \
    CARRIED(PlayerShot, records)                                                                             \
    CARRIED(EnemyBullet, records)                                                                            \
    CARRIED(enemyBulletSearchFrom, in(0, ENEMY_BULLET_COUNT))                                                \
    CARRIED(enemyBulletEnd, in(0, ENEMY_BULLET_COUNT))                                                       \
    CARRIED(Enemy, records)                                                                                  \
    CARRIED(PatternClock, records)                                                                           \
    CARRIED(Boss, records)                                                                                   \
    CARRIED(Item, records)                                                                                   \
    CARRIED(Effect, records)                                                                                 \
    CARRIED(Laser, records)                                                                                  \
    CARRIED(Player, records)                                                                                 \
    FRESH(magicTimer, 0, any)                                                                                \
    FRESH(magicOver, 0, any)                                                                                 \
    CARRIED(shotCooldown, any)                                                                               \
    CARRIED(volleyCooldown, any)                                                                             \
    CARRIED(lastHitShot, in(-1, PLAYER_SHOT_COUNT - 1))                                                      \
    CARRIED(moveUp, any)                                                                                     \
    CARRIED(moveDown, any)                                                                                   \
    CARRIED(moveLeft, any)                                                                                   \
    CARRIED(moveRight, any)                                                                                  \
    CARRIED(slowMode, any)                                                                                   \
    FRESH(stageNo, 1, in(1, EXTRA_STAGE))                                                                    \
    FRESH(stageClock, 0, any)                                                                                \
    FRESH(stageClockFrozen, 0, in(0, 1))                                                                     \
    CARRIED(breakTimer, any)                                                                                 \
    CARRIED(bossPhase, in(0, BOSS_PHASES - 1))                                                               \
    FRESH(inDialogue, 0, in(0, 1))                                                                           \
    FRESH(dialoguePage, 0, in(0, 1000))                                                                      \
    CARRIED(advanceCooldown, any)                                                                            \
    CARRIED(extraChosen, in(0, 1))                                                                           \
    CARRIED(endingContinues, any)                                                                            \
    CARRIED(waveNo, in(0, 4))                                                                                \
    FRESH(score, 0, in(0, 1 << 30))                                                                          \
    FRESH(extendCount, 1, in(0, 1000))                                                                       \
    CARRIED(tallyShown, in(0, 1))                                                                            \
    FRESH(tallyFrame, 0, any)                                                                                \
    FRESH(tallyY, 0, any)                                                                                    \
    FRESH(bannerX, -100, any)                                                                                \
    FRESH(bannerY, 200, any)                                                                                 \
    CARRIED(bossBob, any)                                                                                    \
    FRESH(bossFrame, 1, any)                                                                                 \
    FRESH(playerFrame, 0, any)                                                                               \
    FRESH(shadowLift, 0, any)                                                                                \
    CARRIED(shotDrawCount, any)                                                                              \
    CARRIED(enemyBlast, in(0, 12))                                                                           \
    FRESH(sceneryZ, 0, any)                                                                                  \
    FRESH(sceneryTile, 0, in(-100000, 100000))                                                               \
    FRESH(scenerySink, 0.0f, any)                                                                            \
    CARRIED(fogNear, any)                                                                                    \
    CARRIED(fogFar, any)                                                                                     \
    CARRIED(cloudScroll1, any)                                                                               \
    CARRIED(cloudScroll2, any)                                                                               \
    CARRIED(cloudScroll3, any)                                                                               \
    CARRIED(cloudScroll4, any)                                                                               \
    CARRIED(keyHold, any)                                                                                    \
    CARRIED(padHold, any)                                                                                    \
    CARRIED(padShot, in(0, PAD_BITS - 1))                                                                    \
    CARRIED(padStrong, in(0, PAD_BITS - 1))                                                                  \
    CARRIED(padMagic, in(0, PAD_BITS - 1))                                                                   \
    CARRIED(padSlow, in(0, PAD_BITS - 1))                                                                    \
    CARRIED(padStop, in(0, PAD_BITS - 1))                                                                    \
    CARRIED(gameState, in(STATE_PLAY, STATE_PLAY)) /* a game is recorded from its first pass of play */      \
    CARRIED(playHalt, in(HALT_NONE, HALT_CONTINUE))                                                          \
    CARRIED(titleFrames, any)                                                                                \
    CARRIED(continueFade, any)                                                                               \
    FRESH(playFrame, 0, any)                                                                                 \
    CARRIED(menuCursor, in(0, 4))                                                                            \
    CARRIED(menuDelay, any)

// Each carried record's fields, in the same terms. Every field of a record is named here, in its
// declaration's order (a test holds the lists to the declarations).
// clang-format off
#define VESKARIA_PLAYER_SHOT_FIELDS(FIELD)                                                                   \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(angle, any)                                                                                        \
    FIELD(speed, any)                                                                                        \
    FIELD(active, in(0, 1))                                                                                  \
    FIELD(damage, any)                                                                                       \
    FIELD(radius, any)                                                                                       \
    FIELD(kind, in(0, 10))                                                                                   \
    FIELD(dropKind, any)
#define VESKARIA_ENEMY_BULLET_FIELDS(FIELD)                                                                  \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(angle, any)                                                                                        \
    FIELD(aimScratch, any)                                                                                   \
    FIELD(speed, any)                                                                                        \
    FIELD(mode, any)                                                                                         \
    FIELD(colour, in(0, BULLET_COLOUR_COUNT - 1))                                                            \
    FIELD(kind, in(0, BULLET_KIND_COUNT))                                                                    \
    FIELD(state, in(BULLET_FREE, BULLET_PERSISTENT))                                                         \
    FIELD(age, any)                                                                                          \
    FIELD(eraseAge, any)                                                                                     \
    FIELD(additive, any)                                                                                     \
    FIELD(minAge, any)                                                                                       \
    FIELD(kindRadius, catalogue)
#define VESKARIA_ENEMY_FIELDS(FIELD)                                                                         \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(hitOffsetX, any)                                                                                   \
    FIELD(hitOffsetY, any)                                                                                   \
    FIELD(angle, any)                                                                                        \
    FIELD(speed, any)                                                                                        \
    FIELD(radius, any)                                                                                       \
    FIELD(hitFlash, any)                                                                                     \
    FIELD(hp, any)                                                                                           \
    FIELD(scriptFlag, any)                                                                                   \
    FIELD(state, in(ENEMY_NONE, ENEMY_KILLED))                                                               \
    FIELD(age, any)                                                                                          \
    FIELD(type, in(0, 3))
#define VESKARIA_PATTERN_CLOCK_FIELDS(FIELD)                                                                 \
    FIELD(running, any)                                                                                      \
    FIELD(frame, any)                                                                                        \
    FIELD(aux, in(0, carry::NUMBER_LIMIT))
#define VESKARIA_BOSS_FIELDS(FIELD)                                                                          \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(moveAnchorX, any)                                                                                  \
    FIELD(moveAnchorY, any)                                                                                  \
    FIELD(drawX, any)                                                                                        \
    FIELD(drawY, any)                                                                                        \
    FIELD(frames, catalogue)                                                                                 \
    FIELD(moveStep, any)                                                                                     \
    FIELD(moveCoef, any)                                                                                     \
    FIELD(clock, any)                                                                                        \
    FIELD(width, any)                                                                                        \
    FIELD(phaseTime, any)                                                                                    \
    FIELD(bonusShown, any)                                                                                   \
    FIELD(phaseBonus, any)                                                                                   \
    FIELD(hp, any)                                                                                           \
    FIELD(maxHp, any)                                                                                        \
    FIELD(phaseHp, any)                                                                                      \
    FIELD(fightState, in(FIGHT_BREAK, FIGHT_WAITING))
#define VESKARIA_ITEM_FIELDS(FIELD)                                                                          \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(angle, any)                                                                                        \
    FIELD(speed, any)                                                                                        \
    FIELD(active, any)                                                                                       \
    FIELD(radius, any)                                                                                       \
    FIELD(mode, any)                                                                                         \
    FIELD(kind, in(0, ITEM_COUNT - 1))                                                                       \
    FIELD(kindImage, catalogue)
#define VESKARIA_EFFECT_FIELDS(FIELD)                                                                        \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(angle, any)                                                                                        \
    FIELD(speed, any)                                                                                        \
    FIELD(active, any)                                                                                       \
    FIELD(timer, any)                                                                                        \
    FIELD(kind, any)                                                                                         \
    FIELD(kindImage, catalogue)
#define VESKARIA_LASER_FIELDS(FIELD)                                                                         \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(length, any)                                                                                       \
    FIELD(angle, any)                                                                                        \
    FIELD(turnRate, any)                                                                                     \
    FIELD(state, in(0, 1))                                                                                   \
    FIELD(warnFrames, any)                                                                                   \
    FIELD(endFrame, any)                                                                                     \
    FIELD(frame, any)                                                                                        \
    FIELD(style, in(0, 1))
#define VESKARIA_PLAYER_FIELDS(FIELD)                                                                        \
    FIELD(state, in(PLAYER_PLAYING, PLAYER_CLEARED))                                                         \
    FIELD(invincible, any)                                                                                   \
    FIELD(weapon, in(1, 3))                                                                                  \
    FIELD(lives, in(0, 1000))                                                                                \
    FIELD(startLives, in(0, 1000))                                                                           \
    FIELD(mana, in(-100, 4000))                                                                              \
    FIELD(continuesLeft, any)                                                                                \
    FIELD(x, any)                                                                                            \
    FIELD(y, any)                                                                                            \
    FIELD(cx, any)                                                                                           \
    FIELD(cy, any)                                                                                           \
    FIELD(deaths, any)
// clang-format on

// Which list is which record's.
#define VESKARIA_CARRIED_RECORDS(RECORD)                                                                     \
    RECORD(PlayerShotRecord, VESKARIA_PLAYER_SHOT_FIELDS)                                                    \
    RECORD(EnemyBulletRecord, VESKARIA_ENEMY_BULLET_FIELDS)                                                  \
    RECORD(EnemyRecord, VESKARIA_ENEMY_FIELDS)                                                               \
    RECORD(PatternClockRecord, VESKARIA_PATTERN_CLOCK_FIELDS)                                                \
    RECORD(BossRecord, VESKARIA_BOSS_FIELDS)                                                                 \
    RECORD(ItemRecord, VESKARIA_ITEM_FIELDS)                                                                 \
    RECORD(EffectRecord, VESKARIA_EFFECT_FIELDS)                                                             \
    RECORD(LaserRecord, VESKARIA_LASER_FIELDS)                                                               \
    RECORD(PlayerRecord, VESKARIA_PLAYER_FIELDS)

// The globals of src/core/ that a game does not carry, each with the reason. Every global declared
// in core's headers is in one list or the other (a test holds them to it).
#define VESKARIA_NOT_CARRIED(NOT_CARRIED)                                                                    \
    NOT_CARRIED(gameLanguage, "changes only the words shown")                                                \
    NOT_CARRIED(replayShowing, "only the status bar reads it, to say a replay is showing")                   \
    NOT_CARRIED(simInvulnerable, "every pass's input word in the recording carries it")                      \
    NOT_CARRIED(sceneryModelA, "a model handle of the program that loaded it")                               \
    NOT_CARRIED(sceneryModelB, "a model handle of the program that loaded it")                               \
    NOT_CARRIED(overlays, "what one update asks to be drawn: drawn after it, emptied by the next")           \
    NOT_CARRIED(overlayCount, "what one update asks to be drawn: drawn after it, emptied by the next")       \
    NOT_CARRIED(practiceKind, "the recording's header says what a practice practises")                       \
    NOT_CARRIED(practiceStage, "the recording's header says what a practice practises")                      \
    NOT_CARRIED(practiceEntry, "the recording's header says what a practice practises")                      \
    NOT_CARRIED(practiceResult, "an outcome: play writes it and never reads it")                             \
    NOT_CARRIED(practiceScore, "an outcome: play writes it and never reads it")                              \
    NOT_CARRIED(practiceDeathsAtStart, "set when a practice starts")                                         \
    NOT_CARRIED(gameWon, "an outcome: play writes it and never reads it")

// A snapshot of play at any pass (app/snapshot.h) is this list at its current values and, after it,
// what play reads besides: the generator, the phase a boss practice began, the practice under way
// and the not-carried practice and outcome globals above, the music's track and place, and the pass
// of the replay playing back.
