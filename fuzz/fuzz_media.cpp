// Picture and sound loading through the kit against arbitrary files: a bad file gives a failed
// handle (drawing and playing it do nothing), never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/kit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static char base[64];
    if (base[0] == '\0')
        std::snprintf(base, sizeof base, "/tmp/veskaria-fuzz-media-%d", getpid());
    const char *endings[] = {".png", ".wav", ".ogg"};
    headlessReset();
    for (const char *ending : endings) {
        char path[96];
        std::snprintf(path, sizeof path, "%s%s", base, ending);
        FILE *f = std::fopen(path, "wb");
        if (f == nullptr)
            return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        if (ending[1] == 'p') {
            const int image = loadImage(path);
            int frames[10];
            loadImageStrip(path, 10, 10, 1, 3, 3, frames);
            int w, h;
            imageSize(image, &w, &h);
            drawImage(0, 0, image, 1);
            drawImageRotated(10, 10, 1.0, 0.5, frames[9], 1);
        } else {
            const int sound = loadSound(path);
            setSoundLoopPoint(sound, 10);
            playSound(sound, PLAY_LOOP);
            presentFrame();
            stopSound(sound);
            deleteHandle(sound);
        }
    }
    return 0;
}
