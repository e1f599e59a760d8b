// The music room: a wheel of the sixteen track titles, any track played on demand, and a few lines
// about the chosen one.
#include "app/game.h"
#include "app/menu_kit.h"
#include "app/screens.h"
#include "assets/assets.h"
#include "assets/config.h"
#include "assets/texts.h"
#include "core/angles.h"
#include "core/language.h"
#include "platform/kit.h"

#include <cmath>
#include <cstdio>

int musicSelected = -1;

// Index i stands at position i of the wheel; the wheel runs backwards through the track numbers, so
// the title at the left-most point for cursor c is (12 - c) mod 16 and c plays track c + 1.
const char *const musicRoomTitles[MUSIC_ROOM_TRACKS] = {
    "そして人は紅い夢を見る",
    "Veskariaの夜が更ける",
    "-PURGATORIUM-",
    "-Law or Chaos-堕天再臨",
    "可愛いメイドは好きですか？",
    "Persistent Mind-天使廻廊",
    "-Nature Magi-天然少女",
    "道なき未知の森",
    "機械人形は人の夢を見るのか？",
    "ロマンチックロード",
    "誰も知らない真夜中戦争",
    "フェアリーナイトマーチ",
    "紅色リボンの小さな魔女",
    "OVER DRIVE",
    "PARALLEL CLOSS",
    "CIVIZATION NIGHTBIRD",
};

const char *musicRoomTitleKey(int i) {
    static char keys[MUSIC_ROOM_TRACKS][24];
    if (i < 0 || i >= MUSIC_ROOM_TRACKS)
        return "";
    if (keys[i][0] == 0)
        std::snprintf(keys[i], sizeof keys[i], "musicroom.title.%d",
                      (12 - i + MUSIC_ROOM_TRACKS) % MUSIC_ROOM_TRACKS + 1);
    return keys[i];
}

const char *musicRoomTitle(int i) {
    if (i < 0 || i >= MUSIC_ROOM_TRACKS)
        return "";
    return localText(musicRoomTitleKey(i), musicRoomTitles[i]);
}

namespace {

constexpr int WHEEL_TURN = 640; // one full turn of the wheel

// Up turns the wheel on a title, down back one, every twenty frames while held.
void moveTrackCursor(const MenuInput &in) {
    const int step = stepMenuCursor(optionCursor, optionDelay, MUSIC_ROOM_TRACKS,
                                    in.up ? 1 : (in.down ? -1 : 0), steadyTiming(20));
    if (step != 0)
        wheelDirection = step;
}

// Two units a frame towards 40 * optionCursor. Between tracks 15 and 0 the wheel goes through the
// 600..640 stretch (640 being 0 again) instead of turning all the way round.
void turnWheel() {
    int rest = 40 * optionCursor;
    if (wheelDirection == 1) {
        if (wheelScroll < rest || (optionCursor == 0 && wheelScroll >= 600))
            wheelScroll += 2;
        if (optionCursor == 0 && wheelScroll >= WHEEL_TURN)
            wheelScroll = 0;
    } else if (wheelDirection == -1) {
        if (wheelScroll > rest)
            wheelScroll -= 2;
        if (optionCursor == MUSIC_ROOM_TRACKS - 1 && wheelScroll == 0)
            wheelScroll = WHEEL_TURN;
    }
}

void drawWheel() {
    unsigned white = makeColor(255, 255, 255);
    for (int i = 0; i < MUSIC_ROOM_TRACKS; ++i) {
        double a = wheelScroll * 0.009817475 + i * PI_8;
        int x = static_cast<int>(std::sin(a) * 400 + 570);
        int y = static_cast<int>(std::cos(a) * 320 + 250);
        drawImage(x, y, img.musicBar, 1);
        drawTextFormatted(x + 5, y + 5, white, "%s", musicRoomTitle(i));
    }
}

// Read anew every frame, so an edited text shows at once.
void drawDescription() {
    if (musicSelected < 0 || musicSelected >= MUSIC_ROOM_TRACKS)
        return;
    char path[64];
    int file = 0;
    if (gameLanguage == LANG_EN) {
        std::snprintf(path, sizeof path, "./txt/en/musicroom/%d.txt", musicSelected + 1);
        file = openTextFile(path);
    }
    if (file == 0) { // Japanese, or the English notes missing: the Japanese ones are better than none
        std::snprintf(path, sizeof path, "./txt/musicroom/%d.txt", musicSelected + 1);
        file = openTextFile(path);
    }
    if (file == 0)
        return;
    char line[257];     // up to 256 bytes of Shift-JIS a line
    char text[257 * 3]; // each Shift-JIS byte becomes at most three bytes of UTF-8
    unsigned white = makeColor(255, 255, 255);
    for (int k = 0; !fileAtEnd(file); ++k) {
        if (readLine(file, line, sizeof line) < 0)
            break;
        sjisToUtf8(line, text, sizeof text);
        drawText(30, 340 + 20 * k, text, white, 0);
    }
    closeFile(file);
}

} // namespace

int musicRoomFrame() {
    const MenuInput in = readGameMenuKeys(PAD_BUTTONS_IF_CONNECTED);
    setRunInBackground(1); // the chosen track keeps playing while the window is in the background
    drawImageRotated(320, 240, 1.0, 0.0, img.musicRoom, 1);

    moveTrackCursor(in);
    if (optionDelay == 0 && in.confirm) {
        musicSelected = optionCursor;
        setSoundLoadMode(3);
        selectTrack(0);
        setSoundLoadMode(3);
        selectTrack(optionCursor + 1);
        playSound(musicSlot, PLAY_LOOP, 1);
    }

    if (in.back) {
        setRunInBackground(0);
        gameState = STATE_TITLE;
        optionCursor = 0;
        musicSelected = -1;
        setSoundLoadMode(3);
        selectTrack(0);
        return -1;
    }

    turnWheel();
    drawWheel();
    drawImageRotated(320, 240, 1.0, 0.0, img.musicRoomWindow, 1);
    drawDescription();
    return 0;
}
