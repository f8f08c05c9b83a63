// `tornado pak OUT`: the content folder packed into one file, as a phone
// carries it; `play`, `sim` and `lint` read it with `--content OUT`.
#include <cstdio>

#include "app/app_host.h"
#include "app/commands.h"
#include "platform/log.h"
#include "tools/pak_write.h"

int run_pak(const std::string& out, const std::string& content_dir) {
    std::string dir = content_dir;
    if (dir.empty()) {
        const engine::ContentSearch found = app_host()->find_content();
        if (found.dir.empty()) {
            engine::log_error(
                "pak: the game's content is missing (no project.json); name a "
                "content folder with --content");
            return kExitNoContent;
        }
        dir = found.dir;
    }
    std::string error;
    const long files = tools::write_pak(dir, out, error);
    if (files < 0) {
        engine::log_error("pak: " + error);
        return kExitWriteFailed;
    }
    std::printf("pak: %ld files of %s packed into %s\n", files, dir.c_str(), out.c_str());
    return kExitOk;
}
