// Score keeping in the play frame: the high score, extra lives and the stage-clear tally.
#include "test_render_fixture.h"

namespace {

// Runs play frames with the score, lives and tally globals set by hand, then checks those globals
// and the texts drawn. Within a frame the high score and the extra-life test come before the
// tally, so a bonus paid on tally frame 50 shows in them one frame later. A tally begins when
// tallyShown is set with tallyFrame at 0, and runTallyTo steps it to the frame of interest.
class ScoreTest : public RenderTest {
  protected:
    // Runs tally frames until tallyFrame reaches `target`, returning the last frame's draws.
    std::vector<DrawCall> runTallyTo(int target) {
        std::vector<DrawCall> draws;
        // The tally has to be running (tallyShown set), or tallyFrame would not advance and this
        // would not end. If the target is already reached, no frame runs and the result is empty.
        while (tallyFrame < target)
            draws = frame();
        return draws;
    }
};

TEST_F(ScoreTest, TallyBonusDependsOnStartingLivesAndDeaths) {
    const unsigned white = makeColor(255, 255, 255), green = makeColor(0, 255, 0), red = makeColor(255, 0, 0);
    // In stage 2 the sum is 200000 for the stage, 1000000 without a death, and 123457 for the
    // boss: 1323457. The rate multiplies it and the fraction is dropped, so 1.5 gives 1985185 and,
    // with the 1000 already there, 1986185. Starting lives of 0 or 7 have no rate line and count
    // as 1.
    const struct {
        int startLives, deaths;
        int scoreAfter;   // 1000 before the tally
        const char *rate; // nullptr: no rate line
        unsigned rateColour;
    } cases[] = {
        {1, 0, 2647914, "2.0", white}, {2, 0, 1986185, "1.5", white}, {3, 0, 1324457, "1.0", white},
        {4, 0, 927419, "0.7", green},  {5, 0, 662728, "0.5", red},    {7, 0, 1324457, nullptr, 0},
        {1, 1, 647914, "2.0", white},  {2, 1, 486185, "1.5", white},  {3, 1, 324457, "1.0", white},
        {4, 1, 227419, "0.7", green},  {5, 1, 162728, "0.5", red},    {0, 1, 324457, nullptr, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("start lives " + std::to_string(c.startLives) + ", deaths " + std::to_string(c.deaths));
        stageNo = 2;
        Boss[2].bonusShown = 123457;
        Player.startLives = c.startLives, Player.deaths = c.deaths;
        // With extendCount at 100 the next extra life lies far beyond any score here, so none is
        // given during the tally.
        score = 1000, hiScore = 99999999, extendCount = 100;
        tallyShown = 1, tallyFrame = 0, tallyY = 0;

        runTallyTo(49);
        EXPECT_EQ(score, 1000) << "nothing is added before the 50th frame";
        const auto draws = runTallyTo(50);
        EXPECT_EQ(score, c.scoreAfter);
        runTallyTo(51);
        EXPECT_EQ(score, c.scoreAfter) << "the bonus is added once";

        const DrawCall *noMiss = textStarting(draws, "＋ノーミスボーナス\t\t");
        EXPECT_EQ(noMiss != nullptr, c.deaths == 0);
        if (noMiss) {
            EXPECT_STREQ(noMiss->text, "＋ノーミスボーナス\t\t1000000");
        }
        const DrawCall *total = textStarting(draws, "合計\t\t");
        ASSERT_NE(total, nullptr);
        // The total line shows the sum before the rate is applied.
        EXPECT_STREQ(total->text, c.deaths == 0 ? "合計\t\t1323457" : "合計\t\t323457");
        const DrawCall *rate = textStarting(draws, "×初期残機レート\t\t");
        ASSERT_EQ(rate != nullptr, c.rate != nullptr);
        if (rate) {
            EXPECT_EQ(std::string(rate->text), std::string("×初期残機レート\t\t") + c.rate);
            EXPECT_EQ(rate->colour, c.rateColour);
            EXPECT_EQ(rate->x, 100);
            EXPECT_EQ(rate->y, 300);
        }
    }
}

TEST_F(ScoreTest, TallyPanelSlidesInShowsItsLinesAndSlidesOut) {
    stageNo = 1;
    Boss[1].bonusShown = 5000;
    tallyShown = 1;
    score = 0;
    int linesShown = 0;
    for (int f = 1; f <= 402; ++f) {
        SCOPED_TRACE("tally frame " + std::to_string(f));
        const auto draws = frame();
        // What the loop draws after the play frame (the frame-rate meter) uses the font left behind.
        drawTextFormatted(470, 460, 0, "[60.0]");
        // Read from the live list, since draws was copied before the meter text was added. Its
        // size of 18 shows that the tally put the font back after its title in 20.
        const DrawCall meter = headlessDraws()[headlessDrawCount() - 1];
        const auto panel = drawsOf(draws, "resalt");
        if (f == 402) {
            EXPECT_TRUE(panel.empty()) << "the tally is over";
            continue;
        }
        ASSERT_EQ(panel.size(), 1u);
        // The panel is drawn before the slide-out step moves it, so it leaves one frame later.
        const int y = f <= 48 ? 10 * f : f <= 301 ? 480 : 480 + 9 * (f - 301);
        // The panel's top is at -470 on frame 1, rests at 0 from frame 48 to 301, then drops 9 a
        // frame to 900 on frame 401.
        EXPECT_EQ(panel[0].y, y - 480);

        const DrawCall *title = textStarting(draws, "Stage Clear Bonus!!");
        const bool lines = f >= 48 && f <= 300;
        ASSERT_EQ(title != nullptr, lines);
        if (lines) {
            ++linesShown;
            EXPECT_EQ(title->fontSize, 20);
            EXPECT_EQ(meter.fontSize, 18);
            const DrawCall *stage = textStarting(draws, "Stage Bonus");
            ASSERT_NE(stage, nullptr);
            EXPECT_STREQ(stage->text, "Stage Bonus\t\t100000");
            EXPECT_EQ(stage->x, 70);
            EXPECT_EQ(stage->y, 180);
            const DrawCall *boss = textStarting(draws, "Boss point");
            ASSERT_NE(boss, nullptr);
            EXPECT_STREQ(boss->text, "Boss point\t\t5000");
            const DrawCall *got = textStarting(draws, "取得ポイント");
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got->text, "取得ポイント\t\t907500"); // (100000 + 500000 + 5000) x 1.5
            EXPECT_EQ(got->y, 330);
        }
    }
    // Frames 48 to 300, both included.
    EXPECT_EQ(linesShown, 253);
    EXPECT_EQ(headlessSound(se.paper).playCount, 1) << "the paper sound plays on the first frame only";
    EXPECT_EQ(tallyShown, 0);
    EXPECT_EQ(tallyFrame, 0);
    EXPECT_EQ(tallyY, 0);
    EXPECT_EQ(score, 907500);
}

TEST_F(ScoreTest, ExtraLivesComeOneAFrame) {
    // The next life is due at 2500000 x extendCount, and reaching it exactly is enough: 5000000
    // covers counts 1 and 2, but each frame hands out one life.
    score = 5000000;
    Player.lives = 2;
    extendCount = 1;
    frame();
    EXPECT_EQ(Player.lives, 3);
    EXPECT_EQ(extendCount, 2);
    frame();
    EXPECT_EQ(Player.lives, 4);
    EXPECT_EQ(extendCount, 3);
    frame();
    EXPECT_EQ(Player.lives, 4) << "7,500,000 is not reached";
    EXPECT_EQ(headlessSound(se.extend).playCount, 2);

    // After a continue the score starts again from 0, but the next life stays at 7,500,000.
    score = 2600000;
    // 2600000 is past the first mark, but extendCount is still 3, so that life is not given a
    // second time.
    frame();
    EXPECT_EQ(Player.lives, 4);
}

TEST_F(ScoreTest, LargeTallyBonusGivesTwoExtraLivesOnSuccessiveFrames) {
    stageNo = 4;
    Boss[4].bonusShown = 0;
    Player.startLives = 1, Player.deaths = 0, Player.lives = 1;
    // Just short of the first life at 2500000. The bonus is (400000 + 2000000 + 0) x 2 = 4800000,
    // and the new score of 7200000 passes the marks at 2500000 and 5000000 but not 7500000.
    score = 2400000;
    extendCount = 1;
    hiScore = 0;
    tallyShown = 1;
    runTallyTo(49);
    ASSERT_EQ(Player.lives, 1);
    runTallyTo(50);
    EXPECT_EQ(score, 2400000 + 4800000);
    EXPECT_EQ(Player.lives, 1) << "the extra-life test runs before the tally within a frame";
    EXPECT_EQ(hiScore, 2400000) << "nor does the high score see the bonus until the next frame";
    frame();
    EXPECT_EQ(Player.lives, 2);
    EXPECT_EQ(hiScore, 7200000);
    frame();
    EXPECT_EQ(Player.lives, 3);
    // A third frame shows that the lives stop at the two that are due.
    frame();
    EXPECT_EQ(Player.lives, 3);
}

TEST_F(ScoreTest, HighScoreFollowsTheScoreOnTheSameFrame) {
    hiScore = 10000000;
    score = 10000001;
    auto draws = frame();
    EXPECT_EQ(hiScore, 10000001);
    int shownAt25 = 0;
    // Counts exact matches on the row at y 25, so the high score must be drawn there once and not
    // twice.
    for (const DrawCall &d : texts(draws))
        shownAt25 += d.y == 25 && std::string(d.text) == "10000001";
    EXPECT_EQ(shownAt25, 1) << "the new high score is shown on the frame it is made";
    score = 500;
    draws = frame();
    EXPECT_EQ(hiScore, 10000001);
    // The score is padded to eight digits, and its fall to 500 leaves the high score standing.
    ASSERT_NE(textStarting(draws, "00000500"), nullptr);
}

} // namespace
