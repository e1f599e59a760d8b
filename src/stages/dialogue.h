// Story conversations: the scenes' pages, page turning and the action each scene ends with.
#pragma once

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
// The catalogue key of one text of a page: field 0 is the speaker's label, 1..3 the lines.
void dialogueTextKey(int scene, int page, int field, char *out, int size);
const char *pageText(int scene, const DialoguePage &p, int field); // in the player's language
void showSpeechWindow();                                           // the conversation window, this frame
