// Keyframes of a replay being played back: deflated snapshots, so that any pass of it can be reached
// by putting back the nearest one before it and playing on from there. Over the last minute behind
// the playback they are 3 s apart (going back a few seconds is the common move); further back only
// every fifth stays, 15 s apart. The minute before `focus` (where the watcher stands, while the replay
// is read on ahead of them) stays close too, and so do those just before the places in `holds`. Their
// memory is bounded: past the bound the far ones thin out again. While a replay is watched they are
// deflated on a worker thread (`background`), so that the pass taking one does not stall the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <vector>

struct Keyframe {
    long pass; // the recording's pass that plays next from it
    std::vector<uint8_t> deflated;
};

struct KeyframeStore {
    long every = 180;             // passes between keyframes near the playback (3 s)
    long sparse = 900;            // passes between keyframes further back (15 s)
    long recent = 3600;           // how far back the close ones are kept (60 s)
    size_t limit = 64u << 20;     // bytes kept at most
    long focus = -1;              // the minute before this pass stays close too; -1: none
    std::vector<long> holds;      // places to be reached often (where stages and phases start):
    long holdSpan = 480;          // the keyframes this far before each stay, for back 5 s from there
    std::vector<Keyframe> frames; // in pass order
    size_t bytes = 0;             // deflated bytes kept
    std::vector<uint8_t> scratch; // a snapshot's bytes, reused
    bool background = false;      // deflate each keyframe on a worker thread, one at a time
    std::future<Keyframe> deflating;
    long deflatingPass = -1;

    void clear();
    // After a pass of the playback: a keyframe when the pass is on the spacing and not held yet
    // (in the background: kept on a later pass, once deflated).
    void note();
    void finish(); // the keyframe being deflated in the background, waited for and kept
    void keep(Keyframe &&k);
    // The latest keyframe at or before `pass`; nullptr when there is none.
    const Keyframe *before(long pass) const;
};

// Moves the replay playing to `pass` of its recording: from the nearest keyframe before it (or from
// where it stands, when that is nearer), played on headless to there, taking keyframes on the way.
// `runPass` plays one pass (the loop's own, or one that draws nothing). False when no replay plays
// or the recording ends first.
bool seekPlayback(KeyframeStore &store, long pass, int (*runPass)());
