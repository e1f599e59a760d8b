// The game kit: every window, drawing, sound, input, 3D-model and text-file operation the game
// uses. Game code reaches SDL, OpenGL, audio and fonts only through these functions.
//
// Two implementations exist and a program links exactly one of them:
//   platform/sdl/       the real window (veskaria)
//   platform/headless/  no window, GPU or audio device (veskaria-sim and the tests)
// Shared pieces (the text-file reader, the random generator, Shift-JIS conversion and the .mqo
// reader) live in platform/ itself and are used by both.
//
// Handles are plain ints. A load that fails returns -1; every operation accepts -1 (or any other
// unknown handle) and then draws, sounds or does nothing.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------- window and frame
void setWindowed(int windowed); // 1 window, 0 full screen; before kitInit
void setWindowIcon(int iconId); // icon resource number (the game passes 103)
void setWindowTitle(const char *title);
void setLogFileEnabled(int enabled); // the kit keeps no log file; accepted for completeness
int kitInit();                       // 0 on success, -1 on failure
void kitShutdown();
int pumpMessages();               // 0 to go on, -1 when the program must quit
void presentFrame();              // show the back buffer
void setDrawTarget(int target);   // DRAW_BACK_BUFFER or a canvas (below)
void clearScreen();               // clear the back buffer to black
void setDrawMode(int mode);       // 0 nearest, 1 bilinear sampling
void setRunInBackground(int run); // 0: wait silently while the window is inactive
constexpr int DRAW_BACK_BUFFER = -2;

// Operating-system services used by the start-up and the pacing.
int askYesNo(const char *text, const char *caption); // 1 = yes
// The same with its own button labels, in the named font face (null: the default); `text` may hold a
// second line after a '\n'. Japanese the face lacks is drawn in the default face.
int askYesNoWith(const char *text, const char *caption, const char *yes, const char *no, const char *face);
void sleepMs(int ms);
// A warning the player has to see before going on, in a box of its own with an OK button (nothing
// where no window can be shown); `text` may hold a second line after a '\n'.
void showWarning(const char *text, const char *caption);

// ---------------------------------------------------------------- 2D drawing
// `transparent` non-zero draws with the picture's alpha; 0 draws it opaque.
void drawImage(int x, int y, int handle, int transparent);
// Centred on (cx, cy), scaled, rotated by `angle` radians (clockwise on screen, y down).
void drawImageRotated(double cx, double cy, double scale, double angle, int handle, int transparent,
                      int mirror = 0);
// Placed so that the picture's point (px, py) lands on (x, y), scaled separately in x and y and
// rotated about that point.
void drawImageRotatedAbout(double x, double y, double px, double py, double scaleX, double scaleY,
                           double angle, int handle, int transparent, int mirror = 0);
void drawImageMirrored(int x, int y, int handle, int transparent); // left-right mirrored, top-left at (x, y)
void drawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent);
void drawLine(int x1, int y1, int x2, int y2, unsigned colour, int thickness = 1);
void drawRect(int x1, int y1, int x2, int y2, unsigned colour, int fill); // x2, y2 exclusive
// Blend modes: 0 off (opaque), 1 alpha, 2 additive, 3 subtractive, 13 additive with up to four-fold
// brightness. The parameter is clamped to 0..255.
enum : int { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2, BLEND_SUB = 3, BLEND_ADD_X4 = 13 };
void setBlend(int mode, int param);
void setClipArea(int x1, int y1, int x2, int y2); // x2, y2 exclusive; whole screen is (0,0,640,480)
int imageSize(int handle, int *w, int *h);        // 0 on success, -1 (and 0 x 0) for a bad handle
unsigned makeColor(int r, int g, int b);
// A part of the screen kept in a picture of its own, for what changes seldom. After
// setDrawTarget(canvas) the draws land in it at their screen coordinates (what falls outside the
// rectangle is lost) until setDrawTarget(DRAW_BACK_BUFFER); drawImage(x, y, canvas, 0) shows it.
// -1 where the kit keeps no pictures (headless): the caller then draws straight to the screen.
int makeCanvas(int x, int y, int w, int h);
// 1 while the canvas holds what was last drawn into it; 0 when it is new or has lost it (a frame
// dropped unplayed, the window's GL context made again): draw it again.
int canvasHolds(int canvas);

// ---------------------------------------------------------------- text
void setFontSize(int pixels);
void setFontThickness(int thickness);
void setFontFace(const char *face, int charset); // face name in UTF-8
void setFontStyle(int renderType);               // 3 = anti-aliased with an edge
// Strings passed to the text operations are UTF-8; text read from the game's Shift-JIS files is
// converted with sjisToUtf8 first.
void drawTextFormatted(int x, int y, unsigned colour, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void drawText(int x, int y, const char *text, unsigned colour, unsigned edgeColour = 0);

// ---------------------------------------------------------------- pictures and sounds
int loadImage(const char *file);
// Cuts a picture into `count` frames of w x h, frame i at column i % cols, row i / cols; writes one
// handle per frame into `handles` (-1 each when the file cannot be loaded). Returns 0 or -1.
int loadImageStrip(const char *file, int count, int cols, int rows, int w, int h, int *handles);
int loadSound(const char *file, int buffers = 3);
void setSoundVolume(int handle, int volume); // 0..255
void setSoundLoadMode(int mode);             // 0 decode into memory, 3 stream from the file
void setSoundLoopPoint(int handle, int ms);  // where a looping sound returns to
void deleteHandle(int handle);               // a picture or a sound
enum : int { PLAY_NORMAL = 0, PLAY_BACK = 1, PLAY_LOOP = 3 };
// Play types: 0 and 1 once (the kit never blocks), 3 looped. fromStart 0 resumes where it stopped.
void playSound(int handle, int playType, int fromStart = 1);
void stopSound(int handle);
int isSoundPlaying(int handle); // 1 while playing
// Where a sound is, in ms from its beginning: where it plays, or where playSound(..., 0) would resume
// it (0 for an unknown handle). playSoundFrom plays it from `ms` on (0 past its end).
int soundPositionMs(int handle);
void playSoundFrom(int handle, int playType, int ms);

// ---------------------------------------------------------------- 3D scenery
struct Vec3 {
    float x, y, z;
};
int loadModel(const char *file); // a Metasequoia .mqo text file; -1 on failure
// Starts reading a model file off the game's thread; a later loadModel of the same file then only
// hands it to the GPU. One at a time: asking for another first finishes the one before.
void prefetchModel(const char *file);
void deleteModel(int model);
void drawModel(int model);
void setModelPosition(int model, Vec3 position);
void setModelScale(int model, Vec3 scale);
// Left-handed world: x right, y up, z away from the viewer. Rotations in radians.
void setCamera(Vec3 position, float vRotate, float hRotate, float tRotate);
void setFogEnabled(int enabled);
void setFogColour(int r, int g, int b);
void setFogRange(float nearDistance, float farDistance);

// ---------------------------------------------------------------- input
// Scan codes use the classic PC numbering: 1 Esc, 18 E, 29 left Ctrl, 42 left Shift, 44 Z, 45 X,
// 46 C, 54 right Shift, 200 Up, 203 Left, 205 Right, 208 Down ...
enum : int {
    KEY_ESC = 1,
    KEY_TAB = 15,
    KEY_Q = 16,
    KEY_W = 17,
    KEY_E = 18,
    KEY_RETURN = 28,
    KEY_LEFT_CTRL = 29,
    KEY_A = 30,
    KEY_S = 31,
    KEY_D = 32,
    KEY_J = 36,
    KEY_LSHIFT = 42,
    KEY_Z = 44,
    KEY_X = 45,
    KEY_C = 46,
    KEY_PERIOD = 52,
    KEY_RSHIFT = 54,
    KEY_SPACE = 57,
    KEY_UP = 200,
    KEY_LEFT = 203,
    KEY_RIGHT = 205,
    KEY_DOWN = 208,
};
int keyDown(int scanCode);        // 1 while down
void readAllKeys(char keys[256]); // 1 for each key down
// Joypad state word: bit 0 down, 1 left, 2 right, 3 up, bit 4 + n = button n + 1.
enum : int { PAD_DOWN = 0x1, PAD_LEFT = 0x2, PAD_RIGHT = 0x4, PAD_UP = 0x8 };
// Buttons 1 to 8 as a usual pad names them (the order the kit numbers them in).
enum : int {
    PAD_A = 1 << 4,
    PAD_B = 1 << 5,
    PAD_X = 1 << 6,
    PAD_Y = 1 << 7,
    PAD_LB = 1 << 8,
    PAD_RB = 1 << 9,
    PAD_BACK = 1 << 10,
    PAD_START = 1 << 11,
};
constexpr int PAD_BITS = 28;
constexpr int PAD_1 = 1;
constexpr int PAD_KEY = 0x1000;
int readPad(int selector); // PAD_1: joypad 1 alone; PAD_KEY | PAD_1 (4097): joypad 1 with the keyboard
int padCount();

// ---------------------------------------------------------------- key binding
// The player's keys are bound here, at the kit's edge: each action's game key (the scan code every
// rule reads) is driven by a physical key of the player's choice. keyDown, readAllKeys, readPad and
// readDeviceInput all answer in game keys, so the rules and the replays see the same input whatever
// the binding. A physical key bound to an action gives only that action's key; one bound to nothing
// gives its own key, unless it is an action's default key taken over by another key (then nothing).
enum KeyAction : int {
    ACTION_UP,
    ACTION_DOWN,
    ACTION_LEFT,
    ACTION_RIGHT,
    ACTION_SHOT,
    ACTION_STRONG,
    ACTION_MAGIC,
    ACTION_SLOW,
    ACTION_PAUSE,
    KEY_ACTION_COUNT
};
// The game key of each action, which is also its default physical key.
constexpr int ACTION_KEYS[KEY_ACTION_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT,   KEY_RIGHT, KEY_Z,
                                               KEY_X,  KEY_C,    KEY_LSHIFT, KEY_ESC};
void setKeyBinding(const int physical[KEY_ACTION_COUNT]); // scan codes 1..255; others keep the default
void readKeyBinding(int physical[KEY_ACTION_COUNT]);
void readPhysicalKeys(char keys[256]); // the keyboard itself, before the binding (and any replay)
// A key by the name SDL gives it ("Z", "Left Shift", "Up"); nullptr for a key without a name.
const char *keyName(int scanCode);
int keyOfName(const char *name);       // letters in either case; -1 for no key of that name
int keyOfDriverName(const char *name); // veskaria-sim's script names ("z", "lshift", "space"); -1 if none

// ---------------------------------------------------------------- volume buses
// The player's volumes, 0..100, over everything the game sets per sound: music (sounds loaded while
// setSoundLoadMode(3) is in force) on one bus, effects on the other. 0 is silence.
enum : int { BUS_MUSIC = 0, BUS_EFFECTS = 1 };
void setBusVolume(int bus, int percent);
int busVolume(int bus);

// ---------------------------------------------------------------- recorded input
// Everything one pass can read from the devices: the keys the game knows by name (bit i for
// INPUT_KEYS[i]), joypad 1's own state word and how many pads are connected. A replay is one of
// these per pass. Tab is among the keys only so that a replay's controls can see it.
constexpr int INPUT_KEYS[] = {KEY_ESC,   KEY_TAB, KEY_Q,      KEY_W,     KEY_E,   KEY_LEFT_CTRL, KEY_A,
                              KEY_S,     KEY_D,   KEY_LSHIFT, KEY_Z,     KEY_X,   KEY_C,         KEY_RSHIFT,
                              KEY_SPACE, KEY_UP,  KEY_LEFT,   KEY_RIGHT, KEY_DOWN};
constexpr int INPUT_KEY_COUNT = sizeof INPUT_KEYS / sizeof INPUT_KEYS[0];
struct InputFrame {
    uint32_t keys;
    uint32_t pad; // what readPad(PAD_1) gives
    int pads;     // what padCount() gives
};
void readDeviceInput(InputFrame *frame); // the devices as they are, even while overridden
// From now on keyDown, readAllKeys, readPad and padCount answer from a copy of `frame`, every
// other key up; nullptr hands them back to the devices.
void overrideInput(const InputFrame *frame);
void skipFrame();         // forget what this frame drew instead of showing it (fast replay)
void requestScreenshot(); // the next shown frame is saved to screenshots/, as F12 does

// ---------------------------------------------------------------- text files
// Byte-exact reader. Lines end at LF; a CR before the LF is dropped. readLine stores at most
// size - 1 bytes and a NUL, returns the number of bytes stored or -1 at the end of the file.
int openTextFile(const char *file); // handle, or 0 when the file cannot be opened
void seekFile(int handle, long position);
long tellFile(int handle); // position of the next byte to be read; -1 for a bad handle
int readLine(int handle, char *buffer, int size);
int fileAtEnd(int handle); // 1 once everything has been read (or for a bad handle)
void closeFile(int handle);

// ---------------------------------------------------------------- time and chance
int nowMs();
int randomUpTo(int n); // uniform integer 0..n inclusive
void seedRandom(uint32_t seed);
// The generator's whole state, for replays: a game restored to it draws the same numbers again.
void saveRandomState(uint32_t out[4]);
void loadRandomState(const uint32_t in[4]);

// ---------------------------------------------------------------- text conversion
// Shift-JIS (code page 932) to UTF-8; writes at most size - 1 bytes and a NUL, returns the length.
int sjisToUtf8(const char *sjis, char *out, int size);

// ---------------------------------------------------------------- frame pacing
// A steady clock in milliseconds with a fraction, for holding frames to an exact rate.
double preciseNowMs();
// The next presentFrame finishes drawing its picture and then holds it back until `when`
// (preciseNowMs time) before showing it, so frames reach the screen at even intervals however long
// each took to draw. Ignored while presentFollowsDisplay().
void presentNoEarlierThan(double when);
// 1 when presenting waits for the display's own refresh at about 60 Hz (vertical sync): the display
// then paces the loop and nothing else should.
int presentFollowsDisplay();
// Called at the start of every pass, before the window's events are taken in and the devices read.
// With the frame delay on, sleeps until the latest moment from which the pass, going by what the
// recent passes took, still makes its present time: a key pressed during the sleep is read by this
// pass and shown with it, not a pass later. With it off, returns at once.
void waitForPassStart();
// The player's choices for presenting (settings.txt). Vertical sync on waits for the display's
// refresh where it runs at about 60 Hz; adaptive does too, but shows a late frame at once where the
// driver offers that (else it is on); off never waits for it (the loop paces itself).
enum : int { VSYNC_OFF = 0, VSYNC_ON = 1, VSYNC_ADAPTIVE = 2 };
void setVerticalSync(int mode);
void setFrameDelay(int on); // 1 automatic, 0 off
