/*
 * Runs the music room one musicRoomFrame() call at a time, with keys set through holdKeys(), and
 * checks what each call leaves behind. The tests share the game's globals: optionCursor is the
 * chosen track, wheelScroll follows it at 40 units a track and 640 for the full round, and
 * optionDelay holds off repeated moves. Drawing is checked through the headless draw record, which
 * must be switched on before the frame under test, and music through the headless state of
 * musicSlot.
 */
#include "screen_fixture.h"

#include "app/game.h"
#include "app/screens.h"

#include <filesystem>

namespace {

class MusicRoom : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gameState = 5;
    }
    // The texts a frame drew other than the sixteen titles on the wheel.
    static std::vector<DrawCall> descriptionDrawn() { return textsDrawn(30); }
};

} // namespace

TEST_F(MusicRoom, HeldUpMovesTheCursorEveryTwentyFrames) {
    holdKeys({KEY_UP});
    std::vector<int> cursor;
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(musicRoomFrame(), 0);
        cursor.push_back(optionCursor);
    }
    EXPECT_EQ(cursor[0], 1);
    EXPECT_EQ(cursor[19], 1);
    EXPECT_EQ(cursor[20], 2);
    EXPECT_EQ(cursor[40], 3);
    // Frame 40 moves the cursor to 3 and the wheel from 80 to 82 in the same call. At 2 units a
    // frame the 40 units between tracks take 20 frames, so the wheel comes to rest just as the
    // next held move is due.
    EXPECT_EQ(wheelScroll, 82); // at rest on 80 for cursor 2, then one step towards 120
}

TEST_F(MusicRoom, TheWheelTakesTheShortWayRoundBetweenFifteenAndZero) {
    struct Case {
        const char *what;
        int cursor, wheel, key;
        int cursorAfter, wheelAfter, lowest, highest;
    };
    const Case cases[] = {
        {"0 down to 15", 0, 0, KEY_DOWN, 15, 600, 600, 640},
        {"15 up to 0", 15, 600, KEY_UP, 0, 0, 600, 640},
        {"3 up to 4", 3, 120, KEY_UP, 4, 160, 120, 160},
        {"4 down to 3", 4, 160, KEY_DOWN, 3, 120, 120, 160},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        freshWorld();
        gameState = 5;
        optionCursor = c.cursor;
        wheelScroll = c.wheel;
        // Between 15 and 0, 0 and 640 are the same place.
        const bool wraps = c.cursor == 15 || c.cursorAfter == 15;
        // Reading 0 as 640 keeps a wrapping move inside one range, 600 to 640. Without it "15 up
        // to 0" would end with a lowest of 0, the same as a wheel that had gone the long way
        // round.
        auto place = [&] { return wraps && wheelScroll == 0 ? 640 : wheelScroll; };
        // The starting place counts too, since the first frame may already have moved the wheel
        // off it.
        int lowest = place(), highest = place();
        for (int i = 0; i < 25; ++i) {
            // The key is down for the first frame only, so the cursor moves once. The other frames
            // give the wheel time to finish its 40 units.
            holdKeys(i == 0 ? std::initializer_list<int>{c.key} : std::initializer_list<int>{});
            musicRoomFrame();
            lowest = std::min(lowest, place());
            highest = std::max(highest, place());
        }
        EXPECT_EQ(optionCursor, c.cursorAfter);
        EXPECT_EQ(wheelScroll, c.wheelAfter);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

TEST_F(MusicRoom, AtRestTheCursorsTrackStandsAtTheLeftOfTheWheel) {
    for (int cursor : {0, 5, 12, 15}) {
        SCOPED_TRACE(cursor);
        optionCursor = cursor;
        // 40 units a track puts the wheel exactly where this cursor rests, so the frame draws it
        // without turning it.
        wheelScroll = 40 * cursor;
        headlessRecordDraws(1);
        headlessClearDraws();
        musicRoomFrame();
        const std::vector<DrawCall> texts = textsDrawn();
        ASSERT_EQ(texts.size(), 16u);
        const DrawCall *left = &texts[0];
        for (const DrawCall &d : texts)
            if (d.x < left->x)
                left = &d;
        // Titles run against the cursor: cursor 0 has title 12 at the left, 5 has 7, and 15 has
        // 13. The + 16 matters for that last one, because 12 - 15 is -3 and % would keep it
        // negative.
        EXPECT_STREQ(left->text, musicRoomTitles[(12 - cursor + 16) % 16]);
        EXPECT_EQ(left->x, 175);
        EXPECT_NEAR(left->y, 255, 1);
        // Every title sits on its bar, five pixels in.
        int onBar = 0;
        for (const DrawCall &t : texts)
            for (const DrawCall &d : recordedDraws())
                if (d.op == DrawOp::Image && d.handle == img.musicBar && d.x == t.x - 5 && d.y == t.y - 5)
                    ++onBar;
        EXPECT_EQ(onBar, 16);
    }
}

TEST_F(MusicRoom, ZPlaysTheCursorsTrackInPlaceOfTheOneBefore) {
    writeFile("previous.wav", wavBytes(5000));
    musicSlot = loadSound("previous.wav");
    playSound(musicSlot, PLAY_LOOP, 1);
    // The handle is kept because choosing a track replaces musicSlot, and the old sound is looked
    // up again afterwards.
    const int previous = musicSlot;
    const bool haveMusic = linkGameAsset("music");

    optionCursor = 4;
    wheelScroll = 160;
    optionDelay = 3; // no playing while the cursor delay runs
    holdKeys({KEY_Z});
    musicRoomFrame();
    EXPECT_EQ(musicSelected, -1);
    EXPECT_EQ(headlessSound(previous).playing, 1);

    // Two frames without keys, after the one above, run out the delay of 3, so the next Z is
    // accepted.
    holdKeys({});
    musicRoomFrame();
    musicRoomFrame();
    holdKeys({KEY_Z});
    musicRoomFrame();
    EXPECT_EQ(musicSelected, 4);
    EXPECT_EQ(headlessSound(previous).valid, 0) << "the old track must be released, not overlaid";
    // The release of the old track is checked before this, so that part is tested even without the
    // music folder.
    if (!haveMusic)
        GTEST_SKIP() << "no generated music in the game folder; track loading not checked";
    const SoundState track = headlessSound(musicSlot);
    // File numbers start at 1, so cursor 4 plays music05.ogg.
    EXPECT_EQ(std::filesystem::path(track.file).filename(), "music05.ogg");
    EXPECT_EQ(track.playing, 1);
    EXPECT_EQ(track.playType, PLAY_LOOP);
    EXPECT_EQ(track.streamed, 1);
}

TEST_F(MusicRoom, ShowsTheChosenTracksDescriptionFromItsShiftJisFile) {
    std::filesystem::create_directories("txt/musicroom");
    // "紅い夢" then "ABC", Shift-JIS with CR LF line ends.
    writeFile("txt/musicroom/3.txt", "\x8d\x67\x82\xa2\x96\xb2\r\nABC\r\n");
    // Descriptions are numbered from 1 as well: selection 2 reads 3.txt.
    musicSelected = 2;
    headlessRecordDraws(1);
    musicRoomFrame();
    std::vector<DrawCall> lines = descriptionDrawn();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_STREQ(lines[0].text, "紅い夢");
    EXPECT_EQ(lines[0].y, 340);
    EXPECT_STREQ(lines[1].text, "ABC");
    EXPECT_EQ(lines[1].y, 360);
    EXPECT_EQ(lines[0].colour, makeColor(255, 255, 255));

    // A missing file shows nothing, and neither does no selection.
    musicSelected = 3;
    // Draws pile up in the record, so the lines of the earlier frame must be cleared or they would
    // be found again.
    headlessClearDraws();
    musicRoomFrame();
    EXPECT_TRUE(descriptionDrawn().empty());
    musicSelected = -1;
    headlessClearDraws();
    musicRoomFrame();
    EXPECT_TRUE(descriptionDrawn().empty());
}

TEST_F(MusicRoom, XLeavesForTheTitleAndForgetsTheChoice) {
    writeFile("chosen.wav", wavBytes(5000));
    musicSlot = loadSound("chosen.wav");
    playSound(musicSlot, PLAY_LOOP, 1);
    const int chosen = musicSlot;
    optionCursor = 7;
    musicSelected = 7;
    optionDelay = 12; // leaving does not wait for the cursor delay
    holdKeys({KEY_X});
    // -1 reports that the screen was left; an ordinary frame returns 0.
    EXPECT_EQ(musicRoomFrame(), -1);
    EXPECT_EQ(gameState, 0);
    EXPECT_EQ(optionCursor, 0);
    EXPECT_EQ(musicSelected, -1);
    EXPECT_EQ(headlessSound(chosen).valid, 0);
}
