/*
 * Drives the title menu and the weapon selection through titleMenuFrame() and weaponSelectFrame(),
 * a frame at a time with simulated keys. The two screens share menuCursor, menuDelay, wheelScroll
 * and gameState, and a confirm on one sets these up for the next. The title leads to states 3, 5
 * and 6 or ends the game, and the weapon screen, state 4, goes on to the stage in state 1 or back
 * to the title in state 0. Tests set these globals directly instead of walking through the earlier
 * screens, then check the globals, the recorded draws and the sound counts.
 */
#include "screen_fixture.h"

#include "app/game.h"
#include "app/screens.h"
#include "assets/config.h"
#include "assets/record.h"
#include "assets/savefile.h"
#include "core/language.h"
#include "field/player.h"
#include "stages/patterns.h"
#include "stages/stage.h"

#include <cmath>

using TitleMenu = ScreenTest;
using WeaponSelect = ScreenTest;

TEST_F(TitleMenu, ScrollsTheBackgroundAndLightsOnlyTheSelectedLabel) {
    menuCursor = 2;
    headlessRecordDraws(1);
    titleMenuFrame();
    EXPECT_EQ(titleScroll, 8);
    std::vector<int> backX;
    for (const DrawCall &d : recordedDraws())
        if (d.handle == img.titleBack)
            backX.push_back(static_cast<int>(d.x));
    // Three copies of the background stand 640 apart, starting at minus the scroll.
    EXPECT_EQ(backX, (std::vector<int>{-8, 632, 1272}));
    // The selected label swaps to its lit image and moves 20 pixels left. Labels are 40 apart from
    // y 260, so item 2 stands at 340.
    for (int i = 0; i < 5; ++i) {
        const DrawCall *lit = findImage(img.selectLit[i]);
        const DrawCall *unlit = findImage(img.select[i]);
        if (i == 2) {
            ASSERT_NE(lit, nullptr);
            EXPECT_EQ(unlit, nullptr);
            EXPECT_EQ(lit->x, 440);
            EXPECT_EQ(lit->y, 340);
        } else {
            ASSERT_NE(unlit, nullptr) << "item " << i;
            EXPECT_EQ(lit, nullptr) << "item " << i;
            EXPECT_EQ(unlit->x, 460);
            EXPECT_EQ(unlit->y, 260 + 40 * i);
        }
    }
    // The scroll runs 8, 16 ... 1280 and starts again at 8.
    for (int frame = 2; frame <= 160; ++frame)
        titleMenuFrame();
    // 160 frames of 8 make 1280, two whole copies of the background, where the third copy stands
    // at x 0. Going on from 8 instead of 1288 therefore continues the same picture.
    EXPECT_EQ(titleScroll, 1280);
    titleMenuFrame();
    EXPECT_EQ(titleScroll, 8);
}

// The foot line is there only while something is not being saved, and says what and why in the
// player's language, clear of the menu.
TEST_F(TitleMenu, FootLineSaysWhenRecordsAreNotBeingSaved) {
    headlessRecordDraws(1);
    titleMenuFrame();
    EXPECT_TRUE(textsDrawn(8).empty());

    // holdSave() reports on stderr, so the capture both checks the message and keeps it out of the
    // test output.
    testing::internal::CaptureStderr();
    holdSave("system.dat", "Permission denied");
    // A second file is held so that the foot line has to name the first one and add that there are
    // more.
    holdSave("progress.dat", "Permission denied");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("system.dat: Permission denied"),
              std::string::npos);
    for (const int language : {LANG_EN, LANG_JA}) {
        gameLanguage = language;
        headlessClearDraws();
        titleMenuFrame();
        const std::vector<DrawCall> lines = textsDrawn(8);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(std::string(lines[0].text),
                  language == LANG_EN ? "Records are not being saved:" : "記録は保存されていません：");
        EXPECT_EQ(std::string(lines[1].text), language == LANG_EN
                                                  ? "system.dat: Permission denied (and more)"
                                                  : "system.dat：Permission denied（ほかにも）");
        EXPECT_LT(lines[1].y, 460); // above the copyright line
    }
}

TEST_F(TitleMenu, HeldUpMovesTheCursorEveryTenFramesAndWrapsToExit) {
    holdKeys({KEY_UP});
    std::vector<int> cursor;
    for (int frame = 1; frame <= 31; ++frame) {
        titleMenuFrame();
        cursor.push_back(menuCursor);
    }
    // The index is one less than the frame number. With five items, up from 0 wraps to 4 on frame
    // 1, and the held key moves again on frames 11, 21 and 31, which gives the four cursor sounds
    // counted below.
    EXPECT_EQ(cursor[0], 4);
    EXPECT_EQ(cursor[9], 4);
    EXPECT_EQ(cursor[10], 3);
    EXPECT_EQ(cursor[19], 3);
    EXPECT_EQ(cursor[20], 2);
    EXPECT_EQ(cursor[30], 1);
    EXPECT_EQ(headlessSound(se.cursor).playCount, 4);
    EXPECT_EQ(headlessSound(se.confirm).playCount, 0);

    // The move on frame 31 has just started a new delay, which would hold back the first step
    // down. With it cleared, frames 1 and 11 take the cursor from 1 to 3.
    menuDelay = 0;
    holdKeys({KEY_DOWN});
    for (int frame = 1; frame <= 11; ++frame)
        titleMenuFrame();
    EXPECT_EQ(menuCursor, 3);
}

TEST_F(TitleMenu, ConfirmByItem) {
    // What a confirm must leave behind for each item. Only exit returns 1. The items that open
    // weapon selection put the cursor back to 0, while the others leave it on the item chosen.
    struct Case {
        int cursor, unlocked;
        int result, state, extra, cursorAfter;
    };
    const Case cases[] = {
        {0, 0, 0, 3, 0, 0}, // normal game
        {1, 0, 0, 0, 0, 1}, // extra stage locked: the confirm sounds and nothing else happens
        {1, 1, 0, 3, 1, 0}, // extra stage unlocked
        {2, 0, 0, 5, 0, 2}, // music room
        {3, 0, 0, 6, 0, 3}, // configuration
        {4, 0, 1, 0, 0, 4}, // exit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cursor * 10 + c.unlocked);
        freshWorld();
        menuCursor = c.cursor;
        extraUnlocked = c.unlocked;
        extraChosen = 1 - c.extra; // so a confirm that leaves it alone shows
        // An odd value, so the reset to 0 that each confirm makes can be seen.
        wheelScroll = 37;
        menuDelay = 7; // the confirm does not wait for the cursor delay
        // Sounds are counted from here, so the check does not depend on what the counter held
        // before this case.
        const int confirms = headlessSound(se.confirm).playCount;
        holdKeys({KEY_Z});
        EXPECT_EQ(titleMenuFrame(), c.result);
        EXPECT_EQ(headlessSound(se.confirm).playCount, confirms + 1);
        EXPECT_EQ(gameState, c.state);
        EXPECT_EQ(menuCursor, c.cursorAfter);
        EXPECT_EQ(wheelScroll, 0);
        // Only the items that start a game decide extraChosen, so it is checked against c.extra
        // for those alone.
        if (c.state == 3) {
            EXPECT_EQ(extraChosen, c.extra);
        }
        if (c.cursor == 1 && !c.unlocked) {
            EXPECT_EQ(extraChosen, 1 - c.extra);
        }
        // Held Z does not confirm again.
        gameState = 0;
        // Z is still down from the frame before. The state was put back to 0 so that a second
        // confirm would show by leaving it again.
        titleMenuFrame();
        EXPECT_EQ(gameState, 0);
    }
}

TEST_F(TitleMenu, ShotButtonConfirmsWithoutAJoypadTest) {
    // With no joypad connected the shot button can only come from a mapped key (A is button 4).
    padShot = 7;
    // padShot holds a bit position in the pad word, not a button number. Button 1 is bit 4, so
    // button 4 is bit 7, the value set above.
    headlessSetPadConnected(0);
    holdKeys({KEY_A});
    titleMenuFrame();
    EXPECT_EQ(gameState, 3);
}

namespace {
// The emblem drawn lowest on screen, which is the front of the ring (about x 170, y 220).
const DrawCall *frontEmblem() {
    // Finds the front emblem by the largest y, as y grows downwards. The background is an image
    // too and has to be passed over. The result is null when no emblem was drawn, so callers check
    // it before use.
    const DrawCall *d = headlessDraws();
    const DrawCall *front = nullptr;
    for (int i = 0; i < headlessDrawCount(); ++i)
        if (d[i].op == DrawOp::Image && d[i].handle != img.weaponBack && (!front || d[i].y > front->y))
            front = &d[i];
    return front;
}
} // namespace

TEST_F(WeaponSelect, CursorMoveLocksFor45FramesWhileTheRingTurnsTheShortWayIn40) {
    struct Case {
        int from, key, to;
    };
    // Every move between the three emblems, each the short way round.
    const Case cases[] = {{0, KEY_LEFT, 1},  {1, KEY_LEFT, 2},  {2, KEY_LEFT, 0},
                          {0, KEY_RIGHT, 2}, {2, KEY_RIGHT, 1}, {1, KEY_RIGHT, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        freshWorld();
        gameState = 4;
        menuCursor = c.from;
        // The ring is 120 units round with 40 to each emblem, so this starts the wheel at rest on
        // the emblem moved from.
        wheelScroll = 40 * c.from;
        holdKeys({c.key});
        int travelled = 0, backwards = 0;
        for (int frame = 1; frame <= 45; ++frame) {
            const int before = wheelScroll;
            weaponSelectFrame();
            EXPECT_EQ(menuCursor, c.to) << "frame " << frame;
            // Steps measured round the ring, where 120 and 0 are the same position.
            int step = ((wheelScroll - before) % 120 + 120) % 120;
            if (step > 60)
                step -= 120;
            travelled += std::abs(step);
            // Left turns the wheel upwards and right turns it downwards, so the sign is flipped
            // for right before looking for a step the wrong way.
            if (step * (c.key == KEY_LEFT ? 1 : -1) < 0)
                ++backwards;
        }
        EXPECT_EQ(backwards, 0);
        // The short way is one emblem, 40 units. The long way would be 80 and would leave the
        // wheel at the same place, which is why the distance is summed as well.
        EXPECT_EQ(travelled, 40);
        // The remainder lets a wheel that stops on 120 count as resting on emblem 0.
        EXPECT_EQ(wheelScroll % 120, 40 * c.to);
        weaponSelectFrame(); // frame 46: the lock is over and the held key moves again
        EXPECT_NE(menuCursor, c.to);
    }
}

TEST_F(WeaponSelect, SelectedEmblemRestsAtTheFrontUnblended) {
    const int cursorOf[3] = {0, 1, 2};
    for (int cursor : cursorOf) {
        SCOPED_TRACE(cursor);
        freshWorld();
        gameState = 4;
        menuCursor = cursor;
        wheelScroll = 40 * cursor;
        wheelDirection = 1;
        headlessRecordDraws(1);
        headlessClearDraws();
        weaponSelectFrame();
        const DrawCall *front = frontEmblem();
        ASSERT_NE(front, nullptr);
        // A pixel either way is allowed for the rounding of positions round the ring.
        EXPECT_NEAR(front->x, 170, 1);
        EXPECT_NEAR(front->y, 220, 1);
        EXPECT_EQ(front->handle, img.weaponEmblem[cursor]);
        EXPECT_EQ(front->blendMode, BLEND_NONE);
        // The two emblems behind must be drawn with additive blending at 50, which sets them apart
        // from the unblended one in front.
        for (int other = 0; other < 3; ++other) {
            if (other == cursor)
                continue;
            const DrawCall *d = findImage(img.weaponEmblem[other]);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->blendMode, BLEND_ADD);
            EXPECT_EQ(d->blendParam, 50);
        }
        const DrawCall *back = findImage(img.weaponBack);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->transparent, 0);
    }
}

TEST_F(WeaponSelect, ConfirmStartsTheGameAndEOrTheExtraItemSetsUpTheExtraStage) {
    struct Case {
        int extraChosen, eHeld, cursor;
        int stage, lives, continues;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 4, 3}, // a normal game keeps the configured lives
        {1, 0, 2, 6, 3, 0}, // started from the extra item
        {0, 1, 0, 6, 3, 0}, // E forces it, locked or not
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extraChosen * 10 + c.eHeld);
        freshWorld();
        gameState = 4;
        stageNo = 1;
        // Lives and continues start at values the extra stage does not use, so the test can tell a
        // replaced value of 3 and 0 from one left alone.
        Player.lives = 4;
        Player.continuesLeft = 3;
        extraChosen = c.extraChosen;
        menuCursor = c.cursor;
        const int confirms = headlessSound(se.confirm).playCount;
        wheelScroll = 40 * c.cursor;
        if (c.eHeld)
            holdKeys({KEY_Z, KEY_E});
        else
            holdKeys({KEY_Z});
        weaponSelectFrame();
        EXPECT_EQ(gameState, 1);
        // Weapons are numbered from 1 and the cursor from 0.
        EXPECT_EQ(Player.weapon, c.cursor + 1);
        EXPECT_EQ(menuCursor, 0);
        EXPECT_EQ(menuDelay, 10);
        EXPECT_EQ(stageNo, c.stage);
        EXPECT_EQ(Player.lives, c.lives);
        EXPECT_EQ(Player.continuesLeft, c.continues);
        EXPECT_EQ(headlessSound(se.confirm).playCount, confirms + 1);
    }
}

TEST_F(WeaponSelect, ConfirmWaitsForTheLockButCancelDoesNot) {
    gameState = 4;
    // While the delay runs, Z neither starts the game nor sounds.
    menuDelay = 3;
    holdKeys({KEY_Z});
    weaponSelectFrame();
    EXPECT_EQ(gameState, 4);
    EXPECT_EQ(headlessSound(se.confirm).playCount, 0);

    // A much longer delay is set for the cancel, which must leave on the very next frame all the
    // same.
    menuDelay = 30;
    holdKeys({KEY_X});
    weaponSelectFrame();
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(menuDelay, 10);
}

TEST_F(WeaponSelect, ZAndXTogetherConfirmThenCancel) {
    gameState = 4;
    stageNo = 1;
    menuCursor = 2;
    wheelScroll = 80;
    writeFile("title.wav", wavBytes(1000));
    musicSlot = loadSound("title.wav");
    // The confirm releases the title's track, so its handle is kept here to look it up afterwards.
    const int titleTrack = musicSlot;
    holdKeys({KEY_Z, KEY_X});
    weaponSelectFrame();
    // Both keys are handled in one frame, the confirm first and the cancel after it, so the
    // cancel's state 0 is the one that stays.
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(menuCursor, 0);
    EXPECT_EQ(menuDelay, 10);
    // The confirm's set-up has already happened: weapon chosen, title track released.
    EXPECT_EQ(Player.weapon, 3);
    EXPECT_EQ(stageNo, 1);
    EXPECT_EQ(headlessSound(titleTrack).valid, 0);
    EXPECT_EQ(headlessSound(se.confirm).playCount, 1);
}

TEST_F(WeaponSelect, JoypadButtonsCountOnlyWithAJoypadConnected) {
    // Mapped keys stand in for the buttons: A is button 4, S button 5.
    for (int connected = 0; connected <= 1; ++connected) {
        SCOPED_TRACE(connected);
        freshWorld();
        padShot = 7;
        padStrong = 8;
        headlessSetPadConnected(connected);
        gameState = 4;
        holdKeys({KEY_A});
        weaponSelectFrame();
        EXPECT_EQ(gameState, connected ? 1 : 4);

        // Back to the weapon screen whichever way the first press went, so the cancel button is
        // tried from the same state both times. A confirm leaves a delay running, but cancelling
        // does not wait for it.
        gameState = 4;
        holdKeys({KEY_S});
        weaponSelectFrame();
        EXPECT_EQ(gameState, connected ? 0 : 4);
    }
}
