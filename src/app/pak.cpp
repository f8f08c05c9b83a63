// `tornado pak OUT`: the content folder packed into one file, as a phone
// carries it; `play`, `sim` and `lint` read it with `--content OUT`.
#include "platform/pak.h"

#include <cstdio>

#include "app/commands.h"
#include "platform/content/content.h"

int run_pak(const std::string& out, const std::string& content_dir) {
    const std::string dir = content_dir.empty() ? engine::default_content_dir() : content_dir;
    std::string error;
    const long files = engine::write_pak(dir, out, error);
    if (files < 0) {
        std::fprintf(stderr, "tornado pak: %s\n", error.c_str());
        return 1;
    }
    std::printf("tornado pak: %ld files of %s packed into %s\n", files, dir.c_str(), out.c_str());
    return 0;
}
