// The single music slot: one streamed track loaded at a time.
#include "assets/assets.h"

#include "platform/kit.h"

int musicSlot = -1;
int musicTrack = 0;

namespace {
struct Track {
    const char *file;
    int volume;
    int loopStartMs; // 0: loops from the beginning
};
constexpr Track tracks[17] = {
    {nullptr, 0, 0},
    {"./music/music01.ogg", 170, 0},
    {"./music/music02.ogg", 170, 0},
    {"./music/music03.ogg", 170, 0},
    {"./music/music04.ogg", 170, 0},
    {"./music/music05.ogg", 170, 0},
    {"./music/music06.ogg", 170, 0},
    {"./music/music07.ogg", 170, 0},
    {"./music/music08.ogg", 170, 27000},
    {"./music/music09.ogg", 170, 37142},
    {"./music/music10.ogg", 170, 0},
    {"./music/music11.ogg", 170, 17800},
    {"./music/music12.ogg", 170, 19000},
    {"./music/music13.ogg", 170, 0},
    {"./music/music14.ogg", 140, 0},
    {"./music/music15.ogg", 140, 0},
    {"./music/music16.ogg", 140, 0},
};
} // namespace

void selectTrack(int track) {
    if (track == 0) {
        deleteHandle(musicSlot);
        musicSlot = -1;
        musicTrack = 0;
    } else if (track >= 1 && track <= 16) {
        // The caller releases the slot first when it changes tracks; loading does not.
        musicSlot = loadSound(tracks[track].file, 3);
        musicTrack = track;
        setSoundVolume(musicSlot, tracks[track].volume);
        if (tracks[track].loopStartMs > 0)
            setSoundLoopPoint(musicSlot, tracks[track].loopStartMs);
    }
    setSoundLoadMode(0);
}
