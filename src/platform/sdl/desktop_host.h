// The desktop's host: content beside the installed executable (found from
// where it is, so the installed tree can move), the store where the XDG rules
// put a program's data, SDL's clock, links handed to the desktop's opener.
#pragma once

#include <functional>
#include <memory>

#include "platform/host.h"

namespace engine {

// Looks up an environment variable; null when unset.
using EnvLookup = std::function<const char*(const char*)>;

class DesktopHost : public Host {
  public:
    explicit DesktopHost(EnvLookup env = {});

    FileRead read_file(const std::string& path, std::size_t max_bytes,
                       std::string& out) const override;
    PathKind path_kind(const std::string& path) const override;
    std::vector<std::string> list_folder(const std::string& path) const override;
    // $TORNADO_CONTENT when set; else share/tornado/content beside the
    // executable's bin/; a game run from its build folder also looks in the
    // source tree it was built from. An installed game never does.
    ContentSearch find_content() const override;
    // The store's folder is made (private to the player) when it is missing.
    StoreLocation store_location() const override;
    double seconds() const override;
    std::uint64_t clock_seed() const override;
    bool open_link(const std::string& url, std::string& why) override;

  private:
    EnvLookup env_;
    std::shared_ptr<Host> files_;  // reads and listings as the standard library does them
};

// The store's file by the XDG rules: $XDG_DATA_HOME/tornado/prefs.db when
// XDG_DATA_HOME is an absolute path (a relative one is ignored, as the rules
// say), else $HOME/.local/share/tornado/prefs.db when HOME is absolute, else
// none (the path is "" and `warning` says why). Makes nothing.
StoreLocation xdg_store_location(const EnvLookup& env);

}  // namespace engine
