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
//   CARRIED(var)        carried as it stands (records a new game resets in part are reset by their
//                       own functions in the new-game reset)
//   FRESH(var, value)   a new game sets it to value
//
// The order is the recording's byte layout: never reorder it, and add at the end only with a new
// replay format.
#pragma once

#define VESKARIA_CARRIED_STATE(CARRIED, FRESH)                                                               \
    CARRIED(PlayerShot)                                                                                      \
    CARRIED(EnemyBullet)                                                                                     \
    CARRIED(enemyBulletSearchFrom)                                                                           \
    CARRIED(enemyBulletEnd)                                                                                  \
    CARRIED(Enemy)                                                                                           \
    CARRIED(PatternClock)                                                                                    \
    CARRIED(Boss)                                                                                            \
    CARRIED(Item)                                                                                            \
    CARRIED(Effect)                                                                                          \
    CARRIED(Laser)                                                                                           \
    CARRIED(Player)                                                                                          \
    FRESH(magicTimer, 0)                                                                                     \
    FRESH(magicOver, 0)                                                                                      \
    CARRIED(shotCooldown)                                                                                    \
    CARRIED(volleyCooldown)                                                                                  \
    CARRIED(lastHitShot)                                                                                     \
    CARRIED(moveUp)                                                                                          \
    CARRIED(moveDown)                                                                                        \
    CARRIED(moveLeft)                                                                                        \
    CARRIED(moveRight)                                                                                       \
    CARRIED(slowMode)                                                                                        \
    FRESH(stageNo, 1)                                                                                        \
    FRESH(stageClock, 0)                                                                                     \
    FRESH(stageClockFrozen, 0)                                                                               \
    CARRIED(breakTimer)                                                                                      \
    CARRIED(bossPhase)                                                                                       \
    FRESH(inDialogue, 0)                                                                                     \
    FRESH(dialoguePage, 0)                                                                                   \
    CARRIED(advanceCooldown)                                                                                 \
    CARRIED(extraChosen)                                                                                     \
    CARRIED(endingContinues)                                                                                 \
    CARRIED(waveNo)                                                                                          \
    FRESH(score, 0)                                                                                          \
    FRESH(extendCount, 1)                                                                                    \
    CARRIED(tallyShown)                                                                                      \
    FRESH(tallyFrame, 0)                                                                                     \
    FRESH(tallyY, 0)                                                                                         \
    FRESH(bannerX, -100)                                                                                     \
    FRESH(bannerY, 200)                                                                                      \
    CARRIED(bossBob)                                                                                         \
    FRESH(bossFrame, 1)                                                                                      \
    FRESH(playerFrame, 0)                                                                                    \
    FRESH(shadowLift, 0)                                                                                     \
    CARRIED(shotDrawCount)                                                                                   \
    CARRIED(enemyBlast)                                                                                      \
    FRESH(sceneryZ, 0)                                                                                       \
    FRESH(sceneryTile, 0)                                                                                    \
    FRESH(scenerySink, 0.0f)                                                                                 \
    CARRIED(fogNear)                                                                                         \
    CARRIED(fogFar)                                                                                          \
    CARRIED(cloudScroll1)                                                                                    \
    CARRIED(cloudScroll2)                                                                                    \
    CARRIED(cloudScroll3)                                                                                    \
    CARRIED(cloudScroll4)                                                                                    \
    CARRIED(keyHold)                                                                                         \
    CARRIED(padHold)                                                                                         \
    CARRIED(padShot)                                                                                         \
    CARRIED(padStrong)                                                                                       \
    CARRIED(padMagic)                                                                                        \
    CARRIED(padSlow)                                                                                         \
    CARRIED(padStop)                                                                                         \
    CARRIED(gameState)                                                                                       \
    CARRIED(playHalt)                                                                                        \
    CARRIED(titleFrames)                                                                                     \
    CARRIED(continueFade)                                                                                    \
    FRESH(playFrame, 0)                                                                                      \
    CARRIED(menuCursor)                                                                                      \
    CARRIED(menuDelay)

// The globals of src/core/ that a game does not carry, each with the reason. Every global declared
// in core's headers is in one list or the other (a test holds them to it).
#define VESKARIA_NOT_CARRIED(NOT_CARRIED)                                                                    \
    NOT_CARRIED(gameLanguage, "changes only the words shown")                                                \
    NOT_CARRIED(replayShowing, "only the status bar reads it, to say a replay is showing")                   \
    NOT_CARRIED(simInvulnerable, "every pass's input word in the recording carries it")                      \
    NOT_CARRIED(sceneryModelA, "a model handle of the program that loaded it")                               \
    NOT_CARRIED(sceneryModelB, "a model handle of the program that loaded it")                               \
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
