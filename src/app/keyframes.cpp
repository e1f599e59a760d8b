/*
 * Keeps deflated snapshots sorted by pass and uses them to move a playing replay to a chosen pass.
 * While the replay runs, note takes a snapshot on the spacing, and keep inserts the deflated
 * result and thins the older ones. A seek restores an earlier keyframe when that shortens the way,
 * then plays forward, noting new ones. Only the deflating runs on the worker; the frames change on
 * the calling thread.
 */
#include "app/keyframes.h"

#include "app/replay.h"
#include "app/snapshot.h"

#include <algorithm>
#include <chrono>
#include <string>

void KeyframeStore::clear() {
    // Waits for the worker first, so that no late keyframe lands in the emptied store.
    finish();
    frames.clear();
    holds.clear();
    bytes = 0;
}

void KeyframeStore::finish() {
    if (!deflating.valid())
        return;
    deflatingPass = -1;
    keep(deflating.get());
}

void KeyframeStore::note() {
    if (deflating.valid() && deflating.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        finish();
    const long pass = replayPlaybackPass();
    if (pass < 0 || pass % every != 0 || pass == deflatingPass)
        return;
    const auto at = std::lower_bound(frames.begin(), frames.end(), pass,
                                     [](const Keyframe &k, long p) { return k.pass < p; });
    if (at != frames.end() && at->pass == pass)
        return;
    if (background) {
        // A keyframe still being deflated is kept first, since assigning over its future would
        // lose the result.
        finish();
        std::vector<uint8_t> state;
        takeSnapshot(&state);
        deflatingPass = pass;
        deflating = std::async(std::launch::async, [state = std::move(state), pass] {
            Keyframe k{pass, {}};
            deflateSnapshot(state, &k.deflated, 1);
            return k;
        });
        return;
    }
    takeSnapshot(&scratch);
    Keyframe k{pass, {}};
    deflateSnapshot(scratch, &k.deflated, 1);
    keep(std::move(k));
}

void KeyframeStore::keep(Keyframe &&k) {
    const long pass = k.pass;
    const auto at = std::lower_bound(frames.begin(), frames.end(), pass,
                                     [](const Keyframe &f, long p) { return f.pass < p; });
    if (at != frames.end() && at->pass == pass)
        return;
    bytes += k.deflated.size();
    frames.insert(at, std::move(k));
    // Further back than a minute only the sparse ones stay; over the bound they thin out.
    const auto thin = [&](long keepEvery) {
        const auto held = [&](long p) {
            if (focus >= 0 && p >= focus - recent && p <= focus)
                return true;
            return std::any_of(holds.begin(), holds.end(),
                               [&](long h) { return p >= h - holdSpan && p <= h; });
        };
        // With pass 7200, recent 3600 and keepEvery 900, an unheld keyframe at 3420 goes and one
        // at 2700 stays.
        std::erase_if(frames, [&](const Keyframe &f) {
            return f.pass < pass - recent && f.pass % keepEvery != 0 && !held(f.pass);
        });
        bytes = 0;
        for (const Keyframe &f : frames)
            bytes += f.deflated.size();
    };
    thin(sparse);
    // Each doubling keeps a subset of the earlier multiples, and the loop ends once sparse reaches
    // pass.
    while (bytes > limit && sparse < pass) {
        sparse *= 2;
        thin(sparse);
    }
    // As a last resort the places in holds give up their keyframes.
    if (bytes > limit && !holds.empty()) {
        holds.clear();
        thin(sparse);
    }
}

const Keyframe *KeyframeStore::before(long pass) const {
    const auto at = std::upper_bound(frames.begin(), frames.end(), pass,
                                     [](long p, const Keyframe &k) { return p < k.pass; });
    return at == frames.begin() ? nullptr : &*(at - 1);
}

bool seekPlayback(KeyframeStore &store, long pass, int (*runPass)()) {
    if (!replayPlaying())
        return false;
    store.finish();
    const long now = replayPlaybackPass();
    const Keyframe *k = store.before(pass);
    // Going from 1000 to 2000, a keyframe at 1980 is restored and 20 passes are played; one at 900
    // is ignored and play runs on from 1000.
    if (k && (now > pass || k->pass > now)) {
        std::string error;
        if (!inflateSnapshot(k->deflated, &store.scratch) ||
            !restoreSnapshot(store.scratch.data(), store.scratch.size(), &error))
            return false;
    } else if (now > pass) {
        return false; // behind us, and no keyframe before it
    }
    while (replayPlaying() && replayPlaybackPass() < pass) {
        if (runPass() != 0)
            return false;
        store.note();
    }
    return replayPlaying() && replayPlaybackPass() == pass;
}
