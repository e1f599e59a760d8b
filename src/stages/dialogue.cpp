// Story conversations: the twenty scenes, page turning and the action each scene ends with.
#include "stages/dialogue.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/texts.h"
#include "core/input.h"
#include "core/language.h"
#include "core/visuals.h"
#include "platform/kit.h"
#include "stages/stage.h"

#include <cstdio>

namespace {
// Labels: Chloe in red, everyone else in blue. Lines start with an ideographic space as indentation.
// clang-format off
const DialoguePage scene1[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(夜中なのに、小さな妖精たち", "　がやけに騒がしいわね。", "　月も出ていないのに……)"}, 0},
    {1, "クロエ", 255, 0, 0,
     {"　(少し様子を見てこようかしら。", "　箒の調子も悪くないし)", ""}, 0},
    {2, "？？？", 0, 0, 255,
     {"　そこの魔女、止まりなさい！", "", ""}, 0},
};
// Page numbers run on from one scene to the next: scene 1 holds pages 0 to 2, ends at 3 and sets
// dialoguePage to 4, where this scene begins. Renumbering a page means changing endPage and
// nextPage in dialogueScene to match, and the text keys that are built from the number.
const DialoguePage scene2[] = {
    {4, "？？？", 0, 0, 255,
     {"　ここから先は妖精の森。", "　人間の魔女はお断りよ。", ""}, 0},
    {5, "クロエ", 255, 0, 0,
     {"　あら、ご挨拶ね。", "　妖精たちが騒いでいるから", "　様子を見に来ただけよ。"}, 0},
    {6, "？？？", 0, 0, 225,
     {"　それなら私が確かめてあげる。", "　あなたが敵か、味方かをね。", ""}, 0},
    {7, "クロエ", 255, 0, 0,
     {"　結局、弾幕で確かめるのね。", "　まあいいわ、名前は？", ""}, 0},
    {8, "エイン", 0, 0, 255,
     {"　森の風の精、エイン。", "　手加減はしないわよ！", ""}, 0},
};
// Begins at 10 because scene 2 ends at page 9 and its end action adds one. If it began later, the
// speech window would stay empty until the player had turned that far.
const DialoguePage scene3[] = {
    {10, "クロエ", 255, 0, 0,
     {"　これで通してもらえるかしら？", "", ""}, 0},
    {11, "エイン", 0, 0, 255,
     {"　……森の奥で何かが起きてる。", "　あの子たちも怯えているの。", ""}, 0},
};
const DialoguePage scene4[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(森を抜けたら、薔薇の匂い……)", "", ""}, 0},
    {1, "クロエ", 255, 0, 0,
     {"　(こんな夜更けに咲く薔薇なんて", "　聞いたことがないわ。", "　誰かの庭かしら)"}, 0},
};
const DialoguePage scene5[] = {
    {3, "？？？", 0, 0, 255,
     {"　私の庭に何のご用？", "", ""}, 0},
    {4, "クロエ", 255, 0, 0,
     {"　ごめんなさい、通りがかりよ。", "　妖精たちが騒ぐわけを探してるの。", ""}, 0},
    {5, "ローズ", 0, 0, 255,
     {"　私は薔薇の番人ローズ。", "　妖精なら、花の蜜を盗みに来たわ。", ""}, 0},
    {6, "クロエ", 255, 0, 0,
     {"　盗みに？ あの子たちが？", "　普段はそんなことしないのに。", ""}, 0},
    {7, "ローズ", 0, 0, 255,
     {"　ええ、何かに追い立てられるように", "　蜜を抱えて北へ飛んでいったの。", "　あなたも、その仲間かしら？"}, 0},
    {8, "クロエ", 255, 0, 0,
     {"　違うわよ。", "　……って言っても聞かなそうね。", ""}, 0},
    {9, "ローズ", 0, 0, 255,
     {"　ええ、棘で確かめさせてもらうわ。", "　私の薔薇は、嘘をつく者から", "　散らしていくのよ。"}, 0},
};
const DialoguePage scene6[] = {
    {11, "クロエ", 255, 0, 0,
     {"　ね、嘘はついてなかったでしょ？", "　北には何があるの？", "　妖精たちが向かったっていう先。"}, 0},
    {12, "ローズ", 0, 0, 255,
     {"　古い図書塔よ。気をつけて。", "", ""}, 0},
    {13, "クロエ", 255, 0, 0,
     {"　ありがとう。", "　薔薇、散らしちゃってごめんね。", ""}, 0},
};
const DialoguePage scene7[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(あれが図書塔ね……)", "", ""}, 0},
    {1, "クロエ", 255, 0, 0,
     {"　(窓という窓に灯りがついてる。", "　誰かが起きているみたい)", ""}, 0},
};
const DialoguePage scene8[] = {
    {3, "？？？", 0, 0, 255,
     {"　静かに。ここは書を読む場所よ。", "　箒で飛び込んでくるなんて、", "　ずいぶん無作法なお客さんね。"}, 0},
    {4, "クロエ", 255, 0, 0,
     {"　ごめんなさい。急いでるの。", "　妖精たちがここへ来なかった？", ""}, 0},
    {5, "？？？", 0, 0, 255,
     {"　来たわ。本棚を荒らして、", "　星図を一冊持っていった。", "　あなたが取り返しに来たの？"}, 0},
    {6, "クロエ", 255, 0, 0,
     {"　星図？ 何のために……", "　違うの、私も理由を探してるの。", "　あの子たち、何かに怯えてるのよ。"}, 0},
    {7, "アルマナ", 0, 0, 255,
     {"　私はアルマナ、この塔の主。", "　話は、あなたの魔法を読んでから", "　にしましょう。本より正直だもの。"}, 0},
};
const DialoguePage scene9[] = {
    {9, "クロエ", 255, 0, 0,
     {"　……読めた？ 私の魔法。", "", ""}, 0},
    {10, "アルマナ", 0, 0, 255,
     {"　ええ。嘘のない、素直な魔法ね。", "", ""}, 0},
    {11, "アルマナ", 0, 0, 255,
     {"　星図が示すのは東の山。行きなさい。", "", ""}, 0},
};
// The second label is red although the speaker is not Chloe: she is being imitated, with part of
// her own line repeated, and the first page of scene 11 owns up to it.
const DialoguePage scene10[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(東の山……霧が濃くなってきた。", "　妖精たちの気配も近いわ)", ""}, 0},
    {1, "？？？", 255, 0, 0,
     {"　(東の山……霧が濃くなってきた)", "", ""}, 0},
};
const DialoguePage scene11[] = {
    {3, "？？？", 0, 0, 255,
     {"　ふふ、驚いた？", "　あなたの声、借りてみたの。", ""}, 0},
    {4, "クロエ", 255, 0, 0,
     {"　趣味が悪いわね。", "　姿を見せなさい。", ""}, 0},
    {5, "？？？", 0, 0, 255,
     {"　いいわよ、見せてあげる。", "", ""}, 0},
    {6, "？？？", 0, 0, 255,
     {"　さっきの二人も、私の使い。", "　霧の中で迷わせるのが仕事なの。", ""}, 0},
    {7, "クロエ", 255, 0, 0,
     {"　妖精たちを騒がせてるのはあなた？", "", ""}, 0},
    {8, "？？？", 0, 0, 255,
     {"　いいえ、私はただの見張り。", "　あのお方の眠りを守るためのね。", ""}, 0},
    {9, "シュー", 0, 0, 255,
     {"　霧の番人シュー。", "　ここから先へは行かせない！", ""}, 0},
};
const DialoguePage scene12[] = {
    {11, "シュー", 0, 0, 255,
     {"　……あのお方は、山の頂で待ってる。", "", ""}, 0},
    {12, "クロエ", 255, 0, 0,
     {"　行くわ。妖精たちを帰してもらう。", "", ""}, 0},
};
const DialoguePage scene13[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(山の頂……星がこんなに近い。", "　妖精たちが輪になって飛んでる。", "　まるで、誰かを呼んでるみたい)"}, 0},
    {1, "？？？", 0, 0, 255,
     {"　ようこそ、夜を渡る魔女さん。", "", ""}, 0},
};
const DialoguePage scene14[] = {
    {3, "？？？", 0, 0, 255,
     {"　星図の導きで、ここまで来たのね。", "", ""}, 0},
    {4, "クロエ", 255, 0, 0,
     {"　あなたが妖精たちを呼んだの？", "", ""}, 0},
    {5, "？？？", 0, 0, 255,
     {"　ええ。千年に一度、星が巡る夜。", "　この子たちは私の歌に集まるの。", ""}, 0},
    {6, "クロエ", 255, 0, 0,
     {"　おかげで森も庭も塔も大騒ぎよ。", "　あの子たちは怯えてたわ。", "　今すぐ帰してあげて。"}, 0},
    {7, "アズエル", 0, 0, 255,
     {"　私はアズエル、星の巡りを司る者。", "　星の門を開くには、妖精たちの", "　光がどうしても必要なの。"}, 0},
    {8, "クロエ", 255, 0, 0,
     {"　だったら、妖精たちの代わりに", "　私の魔法を見せてあげる。", ""}, 0},
    {9, "アズエル", 0, 0, 255,
     {"　面白いわ、小さな魔女さん。", "　あなたの光が星に届くなら、", "　この子たちは返しましょう。"}, 0},
    {10, "アズエル", 0, 0, 255,
     {"　それでは――", "　星降る夜に、勝負！", "　　　　　　　　　　　　　　クロエ"}, 1},
};
const DialoguePage scene15[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(星の夜から、ひと月……)", "", ""}, 0},
    {1, "クロエ", 255, 0, 0,
     {"　(また妖精たちが騒いでる。", "　今度は空の上から、変な音が)", ""}, 0},
};
// Needs dialoguePage set back below 3 before it runs: scene 15 leaves it at 3, which is this
// scene's endPage and would end it on its first frame.
const DialoguePage scene16[] = {
    {1, "クロエ", 255, 0, 0,
     {"　(雲の向こうに……鳥？)", "", ""}, 0},
    {2, "クロエ", 255, 0, 0,
     {"　(鉄の翼が、月を隠してる……！)", "", ""}, 0},
};
const DialoguePage scene17[] = {
    {4, "鋼鉄鳥？", 0, 0, 255,
     {"　ギ、ギギ……", "　前方ニ、魔女ヲ、確認。", ""}, 0},
    {5, "クロエ", 255, 0, 0,
     {"　しゃべった！？", "　鳥じゃなくて、からくりなの？", ""}, 0},
    {6, "鋼鉄鳥？", 0, 0, 255,
     {"　排除、開始シマス。", "　……なんてね！", ""}, 0},
    {7, "クロエ", 255, 0, 0,
     {"　え？", "　今の、中に誰か乗ってるわね？", ""}, 0},
    {8, "クロエ", 255, 0, 0,
     {"　妖精たちが騒いでるのは", "　その鉄の鳥のせいよ。", "　夜空をうるさく飛び回って。"}, 0},
    {9, "ジン", 0, 0, 255,
     {"　おっと、そいつは悪かった。", "　俺はジン。こいつは自信作でね、", "　試し飛びには夜空が一番なのさ。"}, 0},
    {10, "クロエ", 255, 0, 0,
     {"　試し飛びなら、昼間にして。", "　妖精たちが眠れないでしょ。", ""}, 0},
    {11, "ジン", 0, 0, 255,
     {"　話は空で決めようじゃないか。", "　――勝負！", "　　　　　　　　　　　　　　クロエ"}, 1},
};
const DialoguePage scene18[] = {
    {0, "クロエ", 255, 0, 0,
     {"　(ジンの鳥を追ってきたら、", "　雲の上に鳥居が……？)", ""}, 0},
    {1, "？？？", 0, 0, 255,
     {"　そこの魔女さん、お待ちなさい。", "", ""}, 0},
};
const DialoguePage scene19[] = {
    {3, "？？？", 0, 0, 255,
     {"　ここは空の社。", "　許しなく入ることはできません。", ""}, 0},
    {4, "クロエ", 255, 0, 0,
     {"　雲の上に神社があるなんて。", "　あなたは誰？", ""}, 0},
    {5, "アズサ", 0, 0, 255,
     {"　社を守る巫女、アズサと申します。", "　騒がしい鉄の鳥を追ってきました。", ""}, 0},
    {6, "クロエ", 255, 0, 0,
     {"　その鳥なら、もう降ろしたわ。", "　だから通してくれない？", ""}, 0},
    {7, "アズサ", 0, 0, 255,
     {"　いいえ。社に踏み入った以上、", "　あなたの心も清めねばなりません。", "　それが、この社の決まりです。"}, 0},
    {8, "アズサ", 0, 0, 255,
     {"　祓いの舞、", "　お受けなさい！", ""}, 0},
};
const DialoguePage scene20[] = {
    {10, "アズサ", 0, 0, 255,
     {"　……見事です。", "　あなたの心に、曇りはありませんね。", ""}, 0},
    {11, "クロエ", 255, 0, 0,
     {"　ずいぶん手荒なお清めだったわ。", "　でも、ちょっとすっきりしたかも。", ""}, 0},
    {12, "アズサ", 0, 0, 255,
     {"　妖精たちも、もう眠ったようです。", "　今宵の空は静かになりましょう。", ""}, 0},
    {13, "クロエ", 255, 0, 0,
     {"　じゃあ、私も帰って寝るわ。", "　ジンにもよく言っておいてね。", "　夜はみんなの眠る時間だって。"}, 0},
    {14, "アズサ", 0, 0, 255,
     {"　ええ。よい夢を、夜の魔女さん。", "", ""}, 0},
};
}  // namespace

// Entry 0 is empty so that a scene's number is its index. endPage is one more than the last page's
// number, so scene 2 with pages 4 to 8 has 9. The page count must match the array's length,
// because runDialogue loops by it. A nextPage of -1 leaves the page alone, and a clockStep of 2
// jumps over one clock value. The track in the last column is read only by the two end actions
// that start music.
const DialogueScene dialogueScene[DIALOGUE_SCENES + 1] = {
    {},
    {scene1, 3, 3, END_CONTINUE, 1, 4, 0},
    {scene2, 5, 9, END_BOSS_MUSIC, 0, -1, 3},
    {scene3, 2, 12, END_CONTINUE, 1, -1, 0},
    {scene4, 2, 2, END_CONTINUE, 1, 3, 0},
    {scene5, 7, 10, END_BOSS_MUSIC, 0, -1, 5},
    {scene6, 3, 14, END_CONTINUE, 1, -1, 0},
    {scene7, 2, 2, END_CONTINUE, 1, 3, 0},
    {scene8, 5, 8, END_BOSS_MUSIC, 0, -1, 7},
    {scene9, 3, 12, END_CONTINUE, 1, -1, 0},
    {scene10, 2, 2, END_CONTINUE, 1, 3, 0},
    {scene11, 7, 10, END_BOSS_MUSIC, 0, -1, 9},
    {scene12, 2, 13, END_CONTINUE, 1, -1, 0},
    {scene13, 2, 2, END_CONTINUE, 2, 3, 0},
    {scene14, 8, 11, END_BOSS_MUSIC, 0, -1, 11},
    {scene15, 2, 2, END_RESUME, 0, -1, 14},
    {scene16, 2, 3, END_CONTINUE, 2, 4, 0},
    {scene17, 8, 12, END_BOSS_MUSIC, 0, -1, 15},
    {scene18, 2, 2, END_CONTINUE, 1, 3, 0},
    {scene19, 6, 9, END_BOSS_MUSIC, 0, -1, 16},
    {scene20, 5, 15, END_CONTINUE, 1, -1, 0},
};
// clang-format on

namespace {

bool advancePressed() {
    // The pad turns a page only on the frame its button goes down; the Z key on every frame it is held.
    const bool pad = padCount() > 0 && padPressed(padShot) == 1;
    // The pad count is asked first, so padPressed is not called when there is no pad.
    return pad || keyDown(KEY_Z);
}

// Called when the page stands on endPage. Each action has to move the clock or the page, or the
// next call for the same scene would end it again.
void endScene(const DialogueScene &s) {
    switch (s.endAction) {
    case END_CONTINUE:
        stageClock += s.clockStep;
        // With -1 the page stays on endPage, and it is the clock step alone that keeps the scene
        // from ending twice.
        if (s.nextPage >= 0)
            dialoguePage = s.nextPage;
        break;
    case END_BOSS_MUSIC:
        // Every track is streamed: decoded whole here, it would hold the game up as the boss appears.
        setSoundLoadMode(3);
        selectTrack(s.track);
        playSound(musicSlot, PLAY_LOOP, 1);
        stageClock += 1;
        // Steps past endPage to the first page of the closing scene after the fight.
        // startFightMusic sets the same page when a practice skips the introduction.
        dialoguePage += 1;
        // flyInStep has left this at 100. bossBreak takes 0 as its first frame, so a leftover 100
        // would skip the bonus and the item drop and cut the first break to 100 frames.
        breakTimer = 0;
        inDialogue = 0;
        break;
    case END_RESUME:
        // The clock is let go here rather than stepped, so the stage goes on from the value it was
        // held at.
        stageClockFrozen = 0;
        inDialogue = 0;
        // One past the endPage of 2 in scene 15, the one scene with this action, so another call
        // cannot end it again and restart the track.
        dialoguePage = 3;
        setSoundLoadMode(3);
        selectTrack(s.track);
        playSound(musicSlot, PLAY_BACK, 1);
        break;
    }
}
} // namespace

void dialogueTextKey(int scene, int page, int field, char *out, int size) {
    if (field == 0)
        std::snprintf(out, size_t(size), "dialogue.%d.%d.speaker", scene, page);
    else
        std::snprintf(out, size_t(size), "dialogue.%d.%d.%d", scene, page, field);
}

const char *pageText(int scene, const DialoguePage &p, int field) {
    const char *japanese = field == 0 ? p.speaker : p.line[field - 1];
    // Only LANG_EN looks a text up; every other setting gets the Japanese written above.
    if (gameLanguage != LANG_EN)
        return japanese;
    char key[40];
    // The key takes the page's own number, not its index: the first page of scene 2 has index 0
    // but number 4. The longest key in use, dialogue.20.14.speaker, is 22 characters, well within
    // the 40.
    dialogueTextKey(scene, p.page, field, key, sizeof key);
    return localText(key, japanese);
}

void showSpeechWindow() { addOverlay({.kind = OVERLAY_SPEECH_WINDOW}); }

void runDialogue(int scene) {
    // A scene number of 0 stops here with no page drawn and no end action, so a step that waits
    // for its conversation to move the clock would stay where it is.
    if (scene < 1 || scene > DIALOGUE_SCENES)
        return;
    const DialogueScene &s = dialogueScene[scene];

    // With Z held, a turn sets the wait to 29, the next 29 calls count it down to 0 and the one
    // after turns again, which makes a page every 30 frames. A pad press during the wait is lost,
    // not kept for later.
    if (advancePressed() && advanceCooldown == 0) {
        dialoguePage += 1;
        advanceCooldown = 29;
    } else if (advanceCooldown > 0) {
        advanceCooldown -= 1;
    }
    // Clears the wait that a turn has just set, so Ctrl and Z held together turn a page every
    // frame. Ctrl alone turns none.
    if (keyDown(KEY_LEFT_CTRL))
        advanceCooldown = 0;

    // Comes after the turn, so a new page shows on the same frame. The overlay is given the index
    // i, not the page number. On endPage nothing matches and no text is drawn.
    for (int i = 0; i < s.pageCount; ++i)
        if (s.pages[i].page == dialoguePage)
            addOverlay({.kind = OVERLAY_DIALOGUE_PAGE, .a = scene, .b = i});

    // Tests for equality, so a page already past endPage never ends the scene; that is what makes
    // the extra step in endScene work.
    if (dialoguePage == s.endPage)
        endScene(s);
}
