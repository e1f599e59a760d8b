#include <cstring>

#include "app/game.h"

int main(int argc, char **argv) {
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.askFullScreen = 0;
            options.windowed = 1;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            options.askFullScreen = 0;
            options.windowed = 0;
        }
    }
    return gameMain(options);
}
