// The ending: which picture and which lines stand where on which frame, the credits' scroll, the
// long form for a game without continues and the short one otherwise, the music, and what the title
// finds afterwards.
#include "screen_fixture.h"

#include "app/game.h"
#include "assets/record.h"
#include "core/player.h"
#include "core/stage.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class EndingTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        img.end = 9100;
        img.credits = 9101;
        // Both tracks of the ending, so the music slot can be watched.
        std::filesystem::create_directory("music");
        for (const char *track : {"music/music12.ogg", "music/music13.ogg"})
            std::filesystem::copy_file(std::string(VESKARIA_GENERATED_TEST_DATA) + "/tone.ogg", track);
        headlessRecordDraws(1);
    }
    // As the end of stage 5 leaves the game: a fresh game behind state 8.
    void enter(int continuesLeft) {
        endingContinues = continuesLeft;
        stageClock = 0;
        gameState = STATE_ENDING;
    }
    // Runs ending frames up to frame n (the first is 1); the draws are those of frame n alone.
    void runTo(int n) {
        while (stageClock < n && gameState == STATE_ENDING) {
            headlessClearDraws();
            endingFrame();
        }
    }
    // The y of each text line drawn at x = 30 on the last frame.
    static std::vector<int> lineYs() {
        std::vector<int> ys;
        for (const DrawCall &d : textsDrawn(30))
            ys.push_back(static_cast<int>(d.y));
        return ys;
    }
    static std::vector<int> ys(int from, int to) {
        std::vector<int> out;
        for (int y = from; y <= to; y += 20)
            out.push_back(y);
        return out;
    }
};

TEST_F(EndingTest, longEndingShowsItsLinesThenScrollsTheCredits) {
    struct Frame {
        int n;
        bool picture;
        std::vector<int> lines;
        int creditsY; // 1: not drawn
    };
    std::vector<int> all = ys(80, 280);
    all.push_back(320);
    const Frame frames[] = {
        {29, false, {}, 1},
        {30, true, {80}, 1},
        {59, true, {80}, 1},
        {60, true, {80, 100}, 1},
        {330, true, ys(80, 280), 1},
        {360, true, all, 1},
        // Frame 560 draws both; the credits, drawn last, already cover the picture.
        {560, true, all, 0},
        {561, false, {}, -1},
        {1000, false, {}, -440},
        {2320, false, {}, -1760},
        {2599, false, {}, -1760},
    };
    enter(3);
    for (const Frame &f : frames) {
        runTo(f.n);
        SCOPED_TRACE(f.n);
        ASSERT_EQ(gameState, STATE_ENDING);
        const DrawCall *picture = findImage(img.end);
        EXPECT_EQ(picture != nullptr, f.picture);
        if (picture) {
            EXPECT_EQ(picture->x, 0);
            EXPECT_EQ(picture->y, 0);
        }
        EXPECT_EQ(lineYs(), f.lines);
        for (const DrawCall &t : textsDrawn(30))
            EXPECT_EQ(t.colour, makeColor(255, 255, 255));
        const DrawCall *credits = findImage(img.credits);
        EXPECT_EQ(credits != nullptr, f.creditsY != 1);
        if (credits) {
            EXPECT_EQ(credits->y, f.creditsY);
        }
        if (f.n == 360) {
            ASSERT_EQ(textsDrawn(30).size(), 12u);
            EXPECT_EQ(std::string(textsDrawn(30).back().text), "ノーコンクリアおめでとう！");
        }
    }
}

TEST_F(EndingTest, longEndingUnlocksTheExtraStageAtOnceAndSavesIt) {
    hiScore = 23456789;
    enter(3);
    runTo(29);
    EXPECT_EQ(musicTrack, 0); // the picture and its music arrive together
    runTo(30);
    EXPECT_EQ(musicTrack, 12);
    EXPECT_TRUE(headlessSound(musicSlot).playing);
    runTo(561);
    EXPECT_EQ(musicTrack, 13);
    EXPECT_TRUE(headlessSound(musicSlot).playing);
    runTo(2599);
    EXPECT_EQ(gameState, STATE_ENDING);
    EXPECT_EQ(extraUnlocked, 0);
    EXPECT_FALSE(fileExists("system.dat"));
    const int credits = musicSlot;
    runTo(2600);
    EXPECT_EQ(gameState, STATE_TITLE);
    EXPECT_EQ(extraUnlocked, 1);
    EXPECT_EQ(gameCleared, 1);
    EXPECT_EQ(storedUnlock, 1);
    EXPECT_EQ(hexBytes(readFile("system.dat")), "15 EC 65 01 01 00 00 00");
    EXPECT_EQ(hiScore, 23456789); // read back
    // Stopped, so the title's own track does not play over it.
    EXPECT_EQ(musicTrack, 0);
    EXPECT_FALSE(headlessSound(credits).playing);
    // A fresh game behind the title.
    EXPECT_EQ(stageClock, 0);
    EXPECT_EQ(Player.continuesLeft, 3);
}

TEST_F(EndingTest, shortEndingAfterContinuesReturnsAfter200FramesWithoutSaving) {
    struct Frame {
        int n;
        std::vector<int> lines;
    };
    const Frame frames[] = {
        {1, {}}, {39, {}}, {40, {80}}, {60, {80, 100}}, {80, {80, 100, 120}}, {100, {80, 100, 120, 320}},
    };
    for (int continuesLeft : {2, 0}) {
        SCOPED_TRACE(continuesLeft);
        freshWorld();
        img.end = 9100;
        img.credits = 9101;
        std::remove("system.dat");
        enter(continuesLeft);
        for (const Frame &f : frames) {
            runTo(f.n);
            SCOPED_TRACE(f.n);
            EXPECT_NE(findImage(img.end), nullptr);
            EXPECT_EQ(findImage(img.credits), nullptr);
            EXPECT_EQ(lineYs(), f.lines);
        }
        ASSERT_EQ(textsDrawn(30).size(), 4u);
        EXPECT_EQ(std::string(textsDrawn(30).back().text), "ノーコンクリアを目指そう！");
        EXPECT_EQ(musicTrack, 12);
        const int music = musicSlot;
        runTo(199);
        EXPECT_EQ(gameState, STATE_ENDING);
        runTo(200);
        EXPECT_EQ(gameState, STATE_TITLE);
        EXPECT_EQ(stageClock, 0);
        EXPECT_EQ(extraUnlocked, 0);
        EXPECT_FALSE(fileExists("system.dat"));
        EXPECT_EQ(musicTrack, 0);
        EXPECT_FALSE(headlessSound(music).playing);
    }
}

TEST_F(EndingTest, endingIgnoresInput) {
    enter(3);
    headlessSetKey(KEY_Z, 1);
    headlessSetKey(KEY_ESC, 1);
    runTo(100);
    EXPECT_EQ(gameState, STATE_ENDING);
    EXPECT_EQ(stageClock, 100);
    EXPECT_EQ(lineYs().size(), 3u);
}

} // namespace
