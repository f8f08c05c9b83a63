// `tornado play`: the game in a window.
#include <cstdio>

#include "app/commands.h"

#ifndef TORNADO_HAS_WINDOW
int run_play(const PlayOptions&) {
    std::fprintf(stderr, "this build has no window; run a scene headless with `tornado sim SCENE`\n");
    return 1;
}
#else
int run_play(const PlayOptions&) {
    std::fprintf(stderr, "the window build is not there yet; run a scene headless with `tornado sim SCENE`\n");
    return 1;
}
#endif
