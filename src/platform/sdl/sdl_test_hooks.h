// Hooks into the SDL kit for its own tests and benchmark; the game never calls them.
#pragma once

// The picture drawn so far this frame (640 x 480 RGBA, top row first). 0, or -1 without a window.
int sdlReadPixels(unsigned char *rgba);
// Plays every draw recorded so far into the offscreen picture (what presentFrame does first).
void sdlFlushDraws();
// With keeping on, each batch played is also kept; sdlPlayKeptBatch plays the last one kept again,
// the same GL calls on the same vertices with nothing of the game's around them (the next present
// shows it): what the driver alone takes for that frame.
void sdlKeepBatches(int on);
void sdlPlayKeptBatch();
// GL draw calls issued for the last presented frame.
int sdlDrawCallsLastFrame();
// Pixels one unscaled draw of the picture covers: its quad trimmed to the visible part.
int sdlImageDrawnPixels(int handle);
// Makes the kit's GL context current again (after a benchmark drew through another one).
void sdlMakeCurrent();
// CPU time (ms, the calling thread) that the last flush spent handing its vertices to GL.
double sdlUploadMsLastFlush();

// Sound without a device: renders `frames` stereo frames at 44.1 kHz through the same mixer the
// audio callback runs, after topping up the streams as the feeder would.
void sdlMixOffline(float *out, int frames);
int sdlSoundVoices(int handle); // voices of the handle playing now

// Frame timing on the steady clock, in milliseconds: when the last frame was handed to the display,
// the time slept by the frame pacing since the start, and the clock itself.
double sdlPresentedAtMs();
double sdlSleptMs();
double sdlSteadyMs();
double sdlPresentTookMs(); // the last presentFrame less its hold: the recorded draws played into GL, the swap
// The time the last shown frame was held to by the pacing (0: none, shown at once), and when the
// pacing asked for it.
double sdlPresentDueMs();
double sdlPresentAskedAtMs();
// For the latency benchmark: when pumpMessages last took the window's events in (a key pressed
// after it is read by the pass after the next pump), frames shown since the window opened, and
// whether every shown frame carries its number (the count after it is shown, low 16 bits) as 16
// blocks of 4 x 4 pixels along the window's top-left edge, white for a one, bit 0 first.
double sdlPumpedAtMs();
double sdlInputPumpedAtMs();        // the pump whose events the last read of the devices saw
double sdlFrameDelayPredictionMs(); // what the frame delay expects the next pass to take
long sdlPresentCount();
void sdlStampPresents(int on);
// From the latest playSound of a sound to the mixer's first taking a sample of it (ms; -1 until it
// has), and the frames the audio device takes from the mixer at a time.
double sdlSoundStartDelayMs(int handle);
int sdlAudioBufferFrames();
// Atlas pages in use and what they hold: the pixels kept on our side and in GL textures (MB).
void sdlAtlasUse(int *pageCount, double *cpuMb, double *textureMb);
// Ogg frames decoded anywhere but on the feeder thread (a whole track loaded without streaming,
// or a stream fed by the caller): with a device open, the game's thread should decode none.
long sdlFramesDecodedOffTheFeeder();
// Handles in use, for telling a leak over long play: pictures, sounds and models loaded and not yet
// deleted, and the GL textures, buffers and vertex arrays the driver still holds (names asked of GL
// one by one, so an object the kit lost track of counts too).
int sdlPicturesInUse();
int sdlSoundsInUse();
int sdlModelsInUse();
int sdlModelUploads(); // models handed to GL so far (textures and vertices), ahead or at their load
void sdlGlObjectsAlive(int *textures, int *buffers, int *vertexArrays);

// The SDL scancode behind one of the game's scan codes (SDL_SCANCODE_UNKNOWN for none).
int sdlScancodeOfKey(int scanCode);

// Width in pixels of a line of text in the named face at `size` pixels, as the kit would draw it.
int sdlTextWidth(const char *text, int size, const char *face);

// Changes to the scenery's drawing, for the benchmark to measure what each part of it costs on this
// GL (they change the picture): an OR of these, 0 for the game's own drawing.
enum : int {
    SCENERY_NO_FOG = 1,
    SCENERY_NO_DEPTH = 2,
    SCENERY_NEAREST = 4,       // nearest texels instead of the bilinear sampling
    SCENERY_OWN_MIPMAPS = 8,   // the textures' own mipmapped sampling
    SCENERY_ALWAYS_BLEND = 16, // opaque parts blended too, as every part once was
    SCENERY_NO_PIXELS = 32     // everything but the pixels: vertices, set-up and the triangles' binning
};
void sdlSceneryTrials(int flags);
