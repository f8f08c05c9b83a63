/*
 * Settles which host a sub-command runs on and where its content is read from, writing both into
 * the caller's config. A path given by the user is taken first, and a packed file puts one more
 * host on top; otherwise the host's own search decides. The failures handled here are logged under
 * the command's name and returned as false.
 */
#include "app/app_host.h"

#include "app/commands.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pak_host.h"

#ifdef TORNADO_HAS_WINDOW
#include "platform/sdl/desktop_host.h"
#endif

std::shared_ptr<engine::Host> app_host() {
#ifdef TORNADO_HAS_WINDOW
    static const std::shared_ptr<engine::Host> host = std::make_shared<engine::DesktopHost>();
    return host;
#else
    return engine::standard_host();
#endif
}

bool choose_content(const std::string& given, engine::EngineConfig& config, const char* command,
                    bool played) {
    config.host = played ? app_host() : engine::standard_host();
    if (!given.empty()) {
        config.content_dir = given;
        config.content_shown = given;
        // A packed file of content (`tornado pak`) is read as a phone reads
        // its assets, through a host over the pack.
        if (config.host->path_kind(given) == engine::PathKind::File) {
            std::string error;
            std::unique_ptr<engine::Pak> pak = engine::Pak::open(given, error);
            if (!pak) {
                engine::log_error(std::string(command) + ": " + error);
                return false;
            }
            // The new host is given the one chosen above and takes over ownership of the opened
            // pack.
            config.host = std::make_shared<engine::PakHost>(config.host, std::move(pak));
        }
        return true;
    }
    // An empty `dir` means nothing was found; `looked` then supplies the places for the message.
    const engine::ContentSearch found = app_host()->find_content();
    if (found.dir.empty()) {
        std::string where;
        for (const std::string& d : found.looked) where += (where.empty() ? "" : ", ") + d;
        if (where.empty()) where = "nowhere: the game's own folder is unknown";
        engine::log_error(std::string(command) +
                          ": the game's content is missing (no project.json); looked in " + where +
                          "; reinstall the game or name a content folder with --content");
        return false;
    }
    config.content_dir = found.dir;
    return true;
}
