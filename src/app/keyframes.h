// Keyframes of a replay being played back: a deflated snapshot every 8 s of it, so that any
// pass of it can be reached by putting back the nearest one before it and playing on from there.
// Their memory is bounded: past the bound every other keyframe is let go and the spacing doubles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Keyframe {
    long pass; // the recording's pass that plays next from it
    std::vector<uint8_t> deflated;
};

struct KeyframeStore {
    long every = 180;             // passes between keyframes (3 s)
    size_t limit = 48u << 20;     // bytes kept at most
    std::vector<Keyframe> frames; // in pass order
    size_t bytes = 0;             // deflated bytes kept
    std::vector<uint8_t> scratch; // a snapshot's bytes, reused

    void clear();
    // After a pass of the playback: a keyframe when the pass is on the spacing and not held yet.
    void note();
    // The latest keyframe at or before `pass`; nullptr when there is none.
    const Keyframe *before(long pass) const;
};

// Moves the replay playing to `pass` of its recording: from the nearest keyframe before it (or from
// where it stands, when that is nearer), played on headless to there, taking keyframes on the way.
// `runPass` plays one pass (the loop's own, or one that draws nothing). False when no replay plays
// or the recording ends first.
bool seekPlayback(KeyframeStore &store, long pass, int (*runPass)());
