// Conversations: the shape of the twenty scenes, turning pages, what a page draws and what the end
// of each kind of scene does to the stage.
#include "test_support.h"

#include "assets/assets.h"
#include "assets/config.h"
#include "core/input.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "render/render.h"
#include "stages/dialogue.h"
#include "stages/stage.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const char *const IDEOGRAPHIC_SPACE = "\xE3\x80\x80";

// Width in half-width units: ASCII is one, everything else two.
int halfWidths(const std::string &s) {
    int w = 0;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        w += c < 0x80 ? 1 : 2;
        i += len;
    }
    return w;
}

struct ExpectedPage {
    int page;
    const char *speaker;
    int lines;
};
struct ExpectedScene {
    int scene;
    std::vector<ExpectedPage> pages;
    int end;
};

// Who speaks on which page, and how many lines each page holds.
const std::vector<ExpectedScene> sceneShapes = {
    {1, {{0, "クロエ", 3}, {1, "クロエ", 2}, {2, "？？？", 1}}, 3},
    {2, {{4, "？？？", 2}, {5, "クロエ", 3}, {6, "？？？", 2}, {7, "クロエ", 2}, {8, "エイン", 2}}, 9},
    {3, {{10, "クロエ", 1}, {11, "エイン", 2}}, 12},
    {4, {{0, "クロエ", 1}, {1, "クロエ", 3}}, 2},
    {5,
     {{3, "？？？", 1},
      {4, "クロエ", 2},
      {5, "ローズ", 2},
      {6, "クロエ", 2},
      {7, "ローズ", 3},
      {8, "クロエ", 2},
      {9, "ローズ", 3}},
     10},
    {6, {{11, "クロエ", 3}, {12, "ローズ", 1}, {13, "クロエ", 2}}, 14},
    {7, {{0, "クロエ", 1}, {1, "クロエ", 2}}, 2},
    {8, {{3, "？？？", 3}, {4, "クロエ", 2}, {5, "？？？", 3}, {6, "クロエ", 3}, {7, "アルマナ", 3}}, 8},
    {9, {{9, "クロエ", 1}, {10, "アルマナ", 1}, {11, "アルマナ", 1}}, 12},
    {10, {{0, "クロエ", 2}, {1, "？？？", 1}}, 2},
    {11,
     {{3, "？？？", 2},
      {4, "クロエ", 2},
      {5, "？？？", 1},
      {6, "？？？", 2},
      {7, "クロエ", 1},
      {8, "？？？", 2},
      {9, "シュー", 2}},
     10},
    {12, {{11, "シュー", 1}, {12, "クロエ", 1}}, 13},
    {13, {{0, "クロエ", 3}, {1, "？？？", 1}}, 2},
    {14,
     {{3, "？？？", 1},
      {4, "クロエ", 1},
      {5, "？？？", 2},
      {6, "クロエ", 3},
      {7, "アズエル", 3},
      {8, "クロエ", 2},
      {9, "アズエル", 3},
      {10, "アズエル", 3}},
     11},
    {15, {{0, "クロエ", 1}, {1, "クロエ", 2}}, 2},
    {16, {{1, "クロエ", 1}, {2, "クロエ", 1}}, 3},
    {17,
     {{4, "鋼鉄鳥？", 2},
      {5, "クロエ", 2},
      {6, "鋼鉄鳥？", 2},
      {7, "クロエ", 2},
      {8, "クロエ", 3},
      {9, "ジン", 3},
      {10, "クロエ", 2},
      {11, "ジン", 3}},
     12},
    {18, {{0, "クロエ", 2}, {1, "？？？", 1}}, 2},
    {19,
     {{3, "？？？", 2},
      {4, "クロエ", 2},
      {5, "アズサ", 2},
      {6, "クロエ", 2},
      {7, "アズサ", 3},
      {8, "アズサ", 2}},
     9},
    {20, {{10, "アズサ", 2}, {11, "クロエ", 2}, {12, "アズサ", 2}, {13, "クロエ", 3}, {14, "アズサ", 1}}, 15},
};

TEST(DialogueScript, everySceneHasItsSpeakersLinesAndColours) {
    for (const ExpectedScene &want : sceneShapes) {
        const DialogueScene &s = dialogueScene[want.scene];
        SCOPED_TRACE("scene " + std::to_string(want.scene));
        EXPECT_EQ(s.endPage, want.end);
        ASSERT_EQ(s.pageCount, int(want.pages.size()));
        for (int i = 0; i < s.pageCount; ++i) {
            const DialoguePage &p = s.pages[i];
            SCOPED_TRACE("page " + std::to_string(p.page));
            EXPECT_EQ(p.page, want.pages[i].page);
            EXPECT_STREQ(p.speaker, want.pages[i].speaker);
            int lines = 0;
            for (const char *line : p.line) {
                const std::string l = line;
                if (l.empty() || l == " ")
                    continue;
                ++lines;
                EXPECT_EQ(l.compare(0, 3, IDEOGRAPHIC_SPACE), 0) << l;
                EXPECT_LE(halfWidths(l), 40) << l;
            }
            EXPECT_EQ(lines, want.pages[i].lines);
            const bool chloe = std::strcmp(p.speaker, "クロエ") == 0;
            int r = chloe ? 255 : 0, b = chloe ? 0 : 255;
            if (want.scene == 2 && p.page == 6)
                b = 225;
            if (want.scene == 10 && p.page == 1)
                r = 255, b = 0;
            EXPECT_EQ(p.r, r);
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, b);
            // Chloe answers in the same breath on these two pages: her label, pushed right.
            const bool second = (want.scene == 14 && p.page == 10) || (want.scene == 17 && p.page == 11);
            EXPECT_EQ(p.secondSpeaker, second);
            if (second) {
                std::string label;
                for (int k = 0; k < 14; ++k)
                    label += IDEOGRAPHIC_SPACE;
                EXPECT_EQ(std::string(p.line[2]), label + "クロエ");
            }
        }
    }
    EXPECT_STREQ(dialogueScene[1].pages[0].line[0], "　(夜中なのに、小さな妖精たち");
}

class DialogueTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        headlessRecordDraws(1);
    }
    // One frame of a conversation step with the given keys held.
    void frame(int scene, bool z, bool ctrl = false) {
        headlessSetKey(44, z);
        headlessSetKey(29, ctrl);
        headlessClearDraws();
        clearOverlays();
        runDialogue(scene);
        drawOverlays(); // the page the conversation shows
    }
    static std::vector<DrawCall> texts() {
        std::vector<DrawCall> out;
        for (int i = 0; i < headlessDrawCount(); ++i)
            if (headlessDraws()[i].op == DrawOp::Text)
                out.push_back(headlessDraws()[i]);
        return out;
    }
};

TEST_F(DialogueTest, zTurnsOnePagePerTapEvery30FramesHeldAndEveryFrameWithCtrl) {
    std::vector<int> turns;
    auto run = [&](int frames, bool z, bool ctrl) {
        for (int n = 0; n < frames; ++n) {
            const int page = dialoguePage;
            frame(5, z, ctrl); // a long scene; the page numbers below stay short of its end
            if (dialoguePage != page)
                turns.push_back(n);
        }
    };
    dialoguePage = 3;
    run(1, true, false);
    run(40, false, false);
    EXPECT_EQ(turns, std::vector<int>{0});
    EXPECT_EQ(dialoguePage, 4);

    turns.clear();
    run(61, true, false);
    EXPECT_EQ(turns, (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(dialoguePage, 7);

    turns.clear();
    // Ctrl clears the cooldown after the press is tested: the first frame only clears what is left.
    run(3, true, true);
    EXPECT_EQ(turns, (std::vector<int>{1, 2}));
    EXPECT_EQ(dialoguePage, 9);
}

TEST_F(DialogueTest, padButtonTurnsOnlyOnItsFirstFrameAndOnlyWithAPadConnected) {
    dialoguePage = 3;
    padHold[padShot] = 1;
    frame(5, false);
    EXPECT_EQ(dialoguePage, 3) << "no joypad connected";
    headlessSetPadConnected(1);
    frame(5, false);
    EXPECT_EQ(dialoguePage, 4);
    advanceCooldown = 0;
    padHold[padShot] = 2;
    frame(5, false);
    EXPECT_EQ(dialoguePage, 4) << "a held button does not repeat";
}

TEST_F(DialogueTest, theCooldownCarriesIntoTheNextScene) {
    dialoguePage = 2;
    frame(1, true); // the last page of scene 1 turns; the scene ends
    EXPECT_EQ(dialoguePage, 4);
    int waited = 0;
    while (dialoguePage == 4 && waited < 100) {
        frame(2, true);
        ++waited;
    }
    EXPECT_EQ(waited, 30);
}

TEST_F(DialogueTest, aPageDrawsItsLabelAndThreeLines) {
    frame(1, false);
    std::vector<DrawCall> t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_STREQ(t[0].text, "クロエ");
    EXPECT_EQ(t[0].colour, makeColor(255, 0, 0));
    EXPECT_EQ(t[0].x, 30);
    EXPECT_EQ(t[0].y, 340);
    EXPECT_STREQ(t[1].text, "　(夜中なのに、小さな妖精たち");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(t[i].x, 30);
        EXPECT_EQ(t[i].y, 340 + 20 * i);
        EXPECT_EQ(t[i].colour, makeColor(255, 255, 255));
    }

    // The page turned in this frame is already the one drawn.
    frame(2, true); // page 0 is not scene 2's: nothing drawn before the press...
    EXPECT_TRUE(texts().empty());
    dialoguePage = 9; // ...nor a page past a scene's range
    advanceCooldown = 5;
    frame(2, false);
    EXPECT_TRUE(texts().empty());

    // Chloe's answering label on the last line is in her colour.
    dialoguePage = 10;
    frame(14, false);
    t = texts();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].colour, makeColor(0, 0, 255));
    EXPECT_EQ(t[3].colour, makeColor(255, 0, 0));
}

TEST_F(DialogueTest, sceneEndsMoveTheStageOn) {
    struct Case {
        int scene, lastPage;
        int clock, page, track, frozen, inDialogue, breakTimer;
    };
    // Starting from clock 100, frozen, inDialogue 1, breakTimer 77, track 0.
    const Case cases[] = {
        {1, 2, 101, 4, 0, 1, 1, 77},    // opening: on to the introduction's first page
        {13, 1, 102, 3, 0, 1, 1, 77},   // stage 5's opening moves the clock two steps
        {16, 2, 102, 4, 0, 1, 1, 77},   // and so does the extra stage's first
        {3, 11, 101, 12, 0, 1, 1, 77},  // closing: the page stays
        {2, 8, 101, 10, 3, 1, 0, 0},    // introduction: boss music, control back
        {17, 11, 101, 13, 15, 1, 0, 0}, //
        {15, 1, 100, 3, 14, 0, 0, 77},  // the extra stage's timeline resumes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        stageClock = 100, stageClockFrozen = 1, inDialogue = 1, breakTimer = 77, advanceCooldown = 0;
        selectTrack(0);
        dialoguePage = c.lastPage;
        frame(c.scene, true);
        EXPECT_EQ(stageClock, c.clock);
        EXPECT_EQ(dialoguePage, c.page);
        EXPECT_EQ(musicTrack, c.track);
        EXPECT_EQ(stageClockFrozen, c.frozen);
        EXPECT_EQ(inDialogue, c.inDialogue);
        EXPECT_EQ(breakTimer, c.breakTimer);
    }
}

// A track started as a scene ends is streamed from its file: decoding a whole track into memory as a
// boss appears would stall the game for several frames.
TEST_F(DialogueTest, musicStartedAtASceneEndIsStreamed) {
    ASSERT_TRUE(linkGameAsset("music")) << "the generated assets are missing";
    for (int scene = 1; scene <= DIALOGUE_SCENES; ++scene) {
        const DialogueScene &s = dialogueScene[scene];
        if (s.endAction == END_CONTINUE)
            continue;
        SCOPED_TRACE("scene " + std::to_string(scene));
        setSoundLoadMode(0); // whatever the frame before left
        stageClockFrozen = 1, inDialogue = 1, advanceCooldown = 0;
        dialoguePage = s.endPage - 1;
        frame(scene, true);
        ASSERT_EQ(musicTrack, s.track);
        EXPECT_EQ(headlessSound(musicSlot).streamed, 1);
    }
}

} // namespace
