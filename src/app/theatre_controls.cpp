#include "app/theatre_controls.h"

#include "app/game.h"
#include "app/menu_kit.h"
#include "app/replay.h"
#include "app/replay_play.h"
#include "app/snapshot.h"
#include "assets/assets.h"
#include "core/bosses.h"
#include "core/game.h"
#include "core/language.h"
#include "core/player.h"
#include "core/practice.h"
#include "core/stage.h"
#include "platform/kit.h"
#include "render/render.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

TheatreReplay replay;
bool followUnwatched = false; // the driver and the tests keep keyframes and markers headless too
bool quiet = false;
int speed = THEATRE_NORMAL_SPEED;
bool paused = false, stepAsked = false, leaveAsked = false, tabHeld = false;
int slowTick = 0;
char keysBefore[256];
uint32_t padBefore = 0;

bool listOpen = false;
MenuList list;
std::vector<ReplayMarker> targets;

bool scanning = false;
std::vector<uint8_t> resumeAt; // where the watcher stood when the scan began
long scanFrom = 0;
double scanStartMs = 0;
// Each frame of the scan plays this long, then shows its progress: a progress bar needs no more than
// a few pictures a second, and the rest of the frame is the scan's.
constexpr double SCAN_SLICE_MS = 45.0;

// The music's place as play has it: a pass of play is 1/60 s of it, whatever the speed shown. The
// track is put back there when the sound comes back at 1x.
struct MusicClock {
    long pass = -1;
    int track = 0;
    double ms = 0;
} music;
bool muted = false;
int savedMusicVolume = 100, savedEffectsVolume = 100;
bool wasNormal = true;

constexpr int SPEED_PASSES[THEATRE_SPEEDS] = {1, 1, 1, 2, 4, 8};
constexpr int SPEED_FRAMES[THEATRE_SPEEDS] = {4, 2, 1, 1, 1, 1};
const char *const SPEED_NAMES[THEATRE_SPEEDS] = {"1/4x", "1/2x", "1x", "2x", "4x", "8x"};
constexpr long FIVE_SECONDS = 300;

// The boss phase being fought, as an index into practicePhases; -1 between phases and outside fights.
int openPhase() {
    for (int k = -1; k < sideBosses.count; ++k) {
        const int b = k < 0 ? stageNo : sideBosses.record[k];
        if (isBossRecord(b) && Boss[b].fightState == FIGHT_OPEN && Boss[b].hp > 0) {
            const int i = practicePhaseIndex(b, bossPhase);
            if (i >= 0)
                return i;
        }
    }
    return -1;
}

// The markers of the state the playback stands at, when it is the pass after the last one looked at.
void noteMarkers() {
    const long at = replayPlaybackPass();
    if (at != replay.markedTo + 1)
        return;
    replay.markedTo = at;
    if (gameState != STATE_PLAY)
        return;
    const auto add = [&](int kind, int what) {
        replay.markers.push_back({at, kind, what});
        if (kind == MARK_STAGE || kind == MARK_PHASE)
            replay.keys.holds.push_back(at); // a jump lands there, and back 5 s is often next
    };
    if (stageNo != replay.stage) {
        add(MARK_STAGE, stageNo);
        replay.stage = stageNo;
    }
    const int phase = openPhase();
    if (phase >= 0 && phase != replay.phase) {
        add(MARK_PHASE, phase);
        replay.phase = phase;
    }
    if (replay.deaths >= 0 && Player.deaths > replay.deaths)
        add(MARK_LIFE, 0);
    else if (replay.deaths >= 0 && magicTimer > replay.magic)
        add(MARK_MAGIC, 0); // the timer only counts down but for an attack (or a death's own)
    replay.deaths = Player.deaths;
    replay.magic = magicTimer;
}

bool following() { return replayPlaying() && (replayWatched() || followUnwatched); }

void setMuted(bool on) {
    if (on == muted)
        return;
    if (on) {
        savedMusicVolume = busVolume(BUS_MUSIC);
        savedEffectsVolume = busVolume(BUS_EFFECTS);
        setBusVolume(BUS_MUSIC, 0);
        setBusVolume(BUS_EFFECTS, 0);
    } else {
        setBusVolume(BUS_MUSIC, savedMusicVolume);
        setBusVolume(BUS_EFFECTS, savedEffectsVolume);
    }
    muted = on;
}

// The track to where play has it, when it has drifted from there (a pause, a slow or fast stretch,
// a seek played on from a keyframe).
void syncMusic() {
    if (musicTrack == 0 || music.track != musicTrack || !isSoundPlaying(musicSlot))
        return;
    const double drift = soundPositionMs(musicSlot) - music.ms;
    if (drift < -250 || drift > 250)
        playSoundFrom(musicSlot, PLAY_LOOP, static_cast<int>(music.ms));
}

void followMusic() {
    const long at = replayPlaybackPass();
    if (at != music.pass + 1 || musicTrack != music.track) {
        // A new track, or the playback put somewhere else: the track is where that put it.
        music.track = musicTrack;
        music.ms = musicTrack != 0 ? soundPositionMs(musicSlot) : 0;
    } else if (musicTrack != 0 && isSoundPlaying(musicSlot)) {
        music.ms += 1000.0 / 60.0;
    }
    music.pass = at;
}

// The loop's pass, handed over by theatreHoldsPass: the seeks its keys ask for play passes of it.
int (*loopPass)() = nullptr;

int quietPass() {
    quiet = true;
    const int drawn = playPictureDrawn;
    playPictureDrawn = 0;
    const int ended = loopPass();
    playPictureDrawn = drawn;
    quiet = false;
    return ended;
}

bool seekTo(long pass, int (*runPass)()) {
    if (!replayPlaying())
        return false;
    const bool wasMuted = muted;
    setMuted(true);
    // The last pass to the target is always played, not put back from a keyframe: the picture of a
    // held frame shows what the duties of the last pass played left for it.
    const long target = std::clamp(pass, 0L, std::max(replay.passes - 1, 0L));
    bool ok = seekPlayback(replay.keys, std::max(target - 1, 0L), runPass);
    if (ok && target > 0)
        ok = runPass() == 0 && replayPlaybackPass() == target;
    setMuted(wasMuted);
    if (ok && !muted)
        syncMusic();
    return ok;
}

// The scan ahead, a slice at a time: from where the markers end to the recording's last pass but one
// (its last ends the replay).
void scanBegins(int (*runPass)()) {
    takeSnapshot(&resumeAt);
    scanFrom = replay.markedTo;
    scanStartMs = preciseNowMs();
    replay.keys.focus = replayPlaybackPass();
    scanning = true;
    setMuted(true);
    seekPlayback(replay.keys, std::max(replay.markedTo, 0L), runPass);
}

bool scanSlice(int (*runPass)(), double budgetMs) {
    const double until = preciseNowMs() + budgetMs;
    for (int n = 0; replayPlaying() && !replay.complete(); ++n) {
        if (replayPlaybackPass() != replay.markedTo) // the scan lost its place: go back to it
            seekPlayback(replay.keys, replay.markedTo, runPass);
        const long before = replay.markedTo;
        if (runPass() != 0 || replay.markedTo == before)
            return true;
        if (n % 16 == 15 && preciseNowMs() > until)
            return false;
    }
    return true;
}

bool scanEnds(int (*runPass)()) {
    scanning = false;
    std::string error;
    const long back = snapshotTail(resumeAt.data()).replayPass;
    const bool ok =
        replayPlaying() && restoreSnapshot(resumeAt.data(), resumeAt.size(), &error) && seekTo(back, runPass);
    resumeAt.clear();
    return ok;
}

void openList() {
    targets = theatreJumpTargets();
    list = MenuList{};
    // The cursor on the last place passed.
    const long at = replayPlaybackPass();
    for (size_t i = 0; i < targets.size(); ++i)
        if (targets[i].pass <= at)
            list.cursor = static_cast<int>(i);
    listOpen = true;
}

// A jump target's row, in `text` (160 bytes).
const char *targetName(const ReplayMarker &m, char (&text)[160]) {
    if (m.kind == MARK_STAGE) {
        if (m.what == EXTRA_STAGE)
            std::snprintf(text, sizeof text, "%s", say("エクストラステージ", "Extra stage"));
        else
            std::snprintf(text, sizeof text, say("ステージ %d", "Stage %d"), m.what);
    } else {
        const PracticePhase &p = practicePhases[m.what];
        if (gameLanguage == LANG_EN)
            std::snprintf(text, sizeof text, "   %s %d: %s", p.bossEnglish, p.phase, p.english);
        else
            std::snprintf(text, sizeof text, "   %s 第%d段「%s」", p.bossName, p.phase, p.name);
    }
    return text;
}

void drawTimeline() {
    constexpr int X0 = 8, X1 = 442, Y = 470;
    const long length = std::max(replay.passes, 1L);
    const auto xOf = [&](long pass) {
        return X0 + static_cast<int>((X1 - X0) * std::min(pass, length) / length);
    };
    setBlend(BLEND_ALPHA, 150);
    drawRect(X0 - 4, Y - 9, X1 + 4, Y + 8, makeColor(0, 0, 0), 1);
    setBlend(BLEND_NONE, 0);
    drawRect(X0, Y, X1, Y + 3, makeColor(70, 70, 90), 1);
    drawRect(X0, Y, xOf(std::max(replay.markedTo, 0L)), Y + 3, makeColor(120, 120, 160), 1);
    for (const ReplayMarker &m : replay.markers) {
        const int x = xOf(m.pass);
        switch (m.kind) {
        case MARK_STAGE:
            drawRect(x, Y - 8, x + 2, Y + 7, makeColor(255, 255, 255), 1);
            break;
        case MARK_PHASE:
            drawRect(x, Y - 5, x + 1, Y + 5, makeColor(255, 150, 60), 1);
            break;
        case MARK_LIFE:
            drawRect(x - 1, Y + 4, x + 2, Y + 7, makeColor(255, 60, 80), 1);
            break;
        default:
            drawRect(x - 1, Y - 7, x + 2, Y - 4, makeColor(90, 200, 255), 1);
            break;
        }
    }
    const int at = xOf(std::max(replayPlaybackPass(), 0L));
    drawRect(at - 1, Y - 9, at + 2, Y + 8, makeColor(255, 255, 0), 1);
}

void drawLegend() {
    setFontSize(16);
    const unsigned edge = makeColor(0, 0, 0);
    char state[64];
    if (paused)
        std::snprintf(state, sizeof state, "%s  %s", say("一時停止", "Paused"), SPEED_NAMES[speed]);
    else
        std::snprintf(state, sizeof state, "%s %s", say("速さ", "Speed"),
                      tabHeld ? "4x" : SPEED_NAMES[speed]);
    drawText(458, 238, state, makeColor(255, 230, 120), edge);
    const long at = std::max(replayPlaybackPass(), 0L);
    drawTextFormatted(458, 256, makeColor(220, 220, 240), "%ld:%02ld / %ld:%02ld", at / 3600, at / 60 % 60,
                      replay.passes / 3600, replay.passes / 60 % 60);
    setFontSize(12);
    static const Words lines[] = {
        {"Space 停止／再開", "Space pause / resume"},
        {". コマ送り", ". step"},
        {"↑↓ 速さ", "↑↓ speed"},
        {"←→ 5秒戻る／進む", "←→ back / forward 5 s"},
        {"J ジャンプ", "J jump list"},
        {"Tab 押す間4倍", "Tab held: 4x"},
        {"Return：ここから操作", "Return: take over"},
        {"Esc 終わる", "Esc leave"},
    };

    // A shade under the keys: the strip's moon sits behind them.
    constexpr int LINES = sizeof lines / sizeof lines[0];
    setBlend(BLEND_ALPHA, 170);
    drawRect(454, 278, 582, 282 + LINES * 15, makeColor(8, 6, 20), 1);
    setBlend(BLEND_NONE, 0);
    int y = 280;
    for (const Words &w : lines) {
        drawText(458, y, say(w), makeColor(230, 230, 245), edge);
        y += 15;
    }
    setFontSize(20);
}

void drawJumpList() {
    setBlend(BLEND_ALPHA, 200);
    drawRect(16, 24, 434, 456, makeColor(8, 6, 24), 1);
    setBlend(BLEND_NONE, 0);
    drawRect(16, 24, 434, 25, makeColor(200, 180, 255), 1);
    setFontSize(20);
    drawText(28, 32, say("ジャンプ先", "Jump to"), makeColor(255, 255, 255), makeColor(60, 30, 110));
    constexpr int SHOWN = 20;
    const int rows = static_cast<int>(targets.size());
    setFontSize(16);
    char row[160];
    for (int r = list.top; r < rows && r < list.top + SHOWN; ++r) {
        const int y = 64 + (r - list.top) * 18;
        drawMenuRow(28, y, targetName(targets[r], row), r == list.cursor);
        drawTextFormatted(380, y, makeColor(170, 170, 200), "%ld:%02ld", targets[r].pass / 3600,
                          targets[r].pass / 60 % 60);
    }
    if (rows == 0)
        drawText(28, 64, say("印がありません", "No markers"), makeColor(190, 190, 210), 0);
    drawText(28, 432, say("↑↓ 選ぶ　Z/Space 移る　J/Esc 閉じる", "↑↓ choose  Z/Space jump  J/Esc close"),
             makeColor(200, 200, 220), makeColor(0, 0, 0));
    setFontSize(20);
}

void drawScan() {
    drawMenuBackdrop(say("リプレイを先読みしています", "Reading the replay ahead"));
    const long length = std::max(replay.passes, 1L);
    const int fill = 120 + static_cast<int>(400 * std::clamp(replay.markedTo, 0L, length) / length);
    drawRect(118, 218, 522, 242, makeColor(200, 180, 255), 0);
    drawRect(120, 220, fill, 240, makeColor(150, 130, 255), 1);
    setFontSize(16);
    drawTextFormatted(120, 250, makeColor(220, 220, 240), "%ld%%", 100 * replay.markedTo / length);
    drawMenuHint(say("ステージと段の場所を探しています。Esc：やめる",
                     "Finding where each stage and phase starts. Esc: cancel"));
}

// The jump list's keys, read from the devices themselves (while a replay plays the game's own
// reading of the keys answers with the recording).
void runList(const char keys[256], uint32_t pad, const auto &fresh, const auto &padFresh) {
    MenuInput in;
    in.up = keys[KEY_UP] || (pad & PAD_UP);
    in.down = keys[KEY_DOWN] || (pad & PAD_DOWN);
    const int rows = static_cast<int>(targets.size());
    if (rows > 0)
        moveMenuList(list, rows, in, 20);
    if (fresh(KEY_ESC) || fresh(KEY_J) || padFresh(PAD_B) || padFresh(PAD_Y)) {
        listOpen = false;
        return;
    }
    if (rows > 0 && (fresh(KEY_Z) || fresh(KEY_SPACE) || padFresh(PAD_A))) {
        listOpen = false;
        theatreJump(targets[list.cursor], quietPass);
    }
}

} // namespace

const TheatreReplay &theatreReplay() { return replay; }

void theatreFollowsUnwatched(bool on) { followUnwatched = on; }

void theatreReplayStarts(const char *path, long passes) {
    const uint64_t hash = gameStateHash();
    if (replay.path != path || replay.startHash != hash || replay.passes != passes) {
        replay = TheatreReplay{};
        replay.path = path;
        replay.startHash = hash;
        replay.passes = passes;
    }
    replay.keys.background = replayWatched();
    speed = THEATRE_NORMAL_SPEED;
    paused = stepAsked = leaveAsked = tabHeld = listOpen = scanning = false;
    slowTick = 0;
    readPhysicalKeys(keysBefore); // a key still down from the start does not count
    InputFrame device;
    readDeviceInput(&device);
    padBefore = device.pad;
    music = MusicClock{};
    setMuted(false);
    wasNormal = true;
    theatreAfterPass();
}

void theatreAfterPass() {
    if (!replayPlaying())
        setMuted(false); // over, left or taken over: the sound is the player's again
    if (!following())
        return;
    if (!scanning)
        replay.keys.focus = replayPlaybackPass();
    noteMarkers();
    replay.keys.note();
    if (replayWatched())
        followMusic();
}

bool theatreQuiet() { return quiet; }

int theatrePassesPerShownFrame() {
    if (!replayPlaying() || !replayWatched())
        return 1;
    return tabHeld ? 4 : SPEED_PASSES[speed];
}

bool theatreLeaveAsked() {
    const bool asked = leaveAsked;
    leaveAsked = false;
    return asked;
}

bool theatreHoldsPass(int (*runPass)()) {
    loopPass = runPass;
    if (quiet)
        return false;
    if (!replayPlaying() || !replayWatched()) {
        setMuted(false);
        listOpen = scanning = paused = false;
        return false;
    }
    char keys[256];
    readPhysicalKeys(keys);
    InputFrame device;
    readDeviceInput(&device);
    const uint32_t pad = device.pad;
    const auto fresh = [&](int k) { return keys[k] && !keysBefore[k]; };
    const auto padFresh = [&](uint32_t bit) { return (pad & bit) && !(padBefore & bit); };
    bool held = true, moved = false;
    if (scanning) {
        if (fresh(KEY_ESC) || padFresh(PAD_B)) {
            scanEnds(quietPass);
        } else if (scanSlice(quietPass, SCAN_SLICE_MS)) {
            const long read = replay.markedTo - scanFrom;
            if (scanEnds(quietPass))
                openList();
            std::printf("veskaria: read the replay ahead: %ld passes in %.1f s\n", read,
                        (preciseNowMs() - scanStartMs) / 1000.0);
            std::fflush(stdout);
        }
    } else if (listOpen) {
        runList(keys, pad, fresh, padFresh);
    } else {
        tabHeld = keys[KEY_TAB] != 0;
        if (fresh(KEY_ESC) || padFresh(PAD_BACK)) {
            leaveAsked = true;
        } else if (fresh(KEY_SPACE) || padFresh(PAD_A)) {
            paused = !paused;
        } else if (fresh(KEY_UP) || padFresh(PAD_UP)) {
            speed = std::min(speed + 1, THEATRE_SPEEDS - 1);
        } else if (fresh(KEY_DOWN) || padFresh(PAD_DOWN)) {
            speed = std::max(speed - 1, 0);
        } else if (fresh(KEY_PERIOD) || padFresh(PAD_X) ||
                   (paused && (fresh(KEY_RIGHT) || padFresh(PAD_RIGHT)))) {
            stepAsked = paused;
            paused = true;
        } else if (fresh(KEY_LEFT) || padFresh(PAD_LB) || padFresh(PAD_LEFT)) {
            moved = theatreMove(-FIVE_SECONDS, quietPass);
        } else if (fresh(KEY_RIGHT) || padFresh(PAD_RB) || padFresh(PAD_RIGHT)) {
            moved = theatreMove(FIVE_SECONDS, quietPass);
        } else if (fresh(KEY_J) || padFresh(PAD_Y)) {
            if (replay.complete())
                openList();
            else
                scanBegins(quietPass);
        }
        if (scanning || listOpen || moved) {
            held = true; // a seek shows the place it landed on first
        } else if (leaveAsked || fresh(KEY_RETURN) || padFresh(PAD_START)) {
            // Return is the take-over's, read as the next pass begins: paused or slowed, that pass
            // begins now, from the moment shown.
            held = false;
        } else if (paused) {
            held = !stepAsked;
            stepAsked = false;
        } else if (!tabHeld && SPEED_FRAMES[speed] > 1) {
            slowTick = (slowTick + 1) % SPEED_FRAMES[speed];
            held = slowTick != 0;
        } else {
            held = false;
        }
    }
    std::memcpy(keysBefore, keys, sizeof keysBefore);
    padBefore = pad;

    // Sound at 1x only; held, slowed or hurried it is silent, and at 1x again the music is where
    // play has it.
    const bool normal =
        replayPlaying() && !paused && !listOpen && !scanning && !tabHeld && speed == THEATRE_NORMAL_SPEED;
    setMuted(!normal);
    if (normal && !wasNormal)
        syncMusic();
    wasNormal = normal;
    return held && replayPlaying();
}

void theatreDraw(bool heldPicture) {
    if (!replayPlaying() || !replayWatched())
        return;
    if (scanning) {
        drawScan();
        return;
    }
    if (heldPicture && gameState == STATE_PLAY) {
        drawPlayFrame();
        drawOverlays();
    }
    drawTimeline();
    drawLegend();
    if (listOpen)
        drawJumpList();
}

bool theatreScanAll(int (*runPass)()) {
    if (!following())
        return false;
    if (replay.complete())
        return true;
    scanBegins(runPass);
    scanSlice(runPass, 1e12);
    const bool ok = scanEnds(runPass) && replay.complete();
    setMuted(false);
    return ok;
}

bool theatreMove(long passes, int (*runPass)()) {
    return replayPlaying() && seekTo(replayPlaybackPass() + passes, runPass);
}

bool theatreJump(const ReplayMarker &marker, int (*runPass)()) { return seekTo(marker.pass, runPass); }

std::vector<ReplayMarker> theatreJumpTargets() {
    std::vector<ReplayMarker> out;
    for (const ReplayMarker &m : replay.markers)
        if (m.kind == MARK_STAGE || m.kind == MARK_PHASE)
            out.push_back(m);
    return out;
}

void resetTheatreControls() {
    setMuted(false);
    replay = TheatreReplay{};
    followUnwatched = quiet = paused = stepAsked = leaveAsked = tabHeld = listOpen = scanning = false;
    speed = THEATRE_NORMAL_SPEED;
    music = MusicClock{};
    wasNormal = true;
}
