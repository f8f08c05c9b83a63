// A host whose content comes from a pack (platform/pak.h): paths under the
// pack's own path ("build/game.pak/scenes/LEVEL1.json") are read from it, as
// a phone reads its assets; everything else (overlay folders, fonts, the
// store, the clock, links) goes to the host it wraps.
#pragma once

#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/pak.h"

namespace engine {

class PakHost : public Host {
  public:
    PakHost(std::shared_ptr<Host> base, std::unique_ptr<Pak> pak);

    FileRead read_file(const std::string& path, std::size_t max_bytes,
                       std::string& out) const override;
    PathKind path_kind(const std::string& path) const override;
    std::vector<std::string> list_folder(const std::string& path) const override;
    ContentSearch find_content() const override { return base_->find_content(); }
    StoreLocation store_location() const override { return base_->store_location(); }
    double seconds() const override { return base_->seconds(); }
    std::uint64_t clock_seed() const override { return base_->clock_seed(); }
    bool open_link(const std::string& url, std::string& why) override {
        return base_->open_link(url, why);
    }

    const Pak& pak() const { return *pak_; }

  private:
    // The entry name of a path inside the pack ("" for the pack itself).
    bool inside(const std::string& path, std::string& name) const;
    std::shared_ptr<Host> base_;
    std::unique_ptr<Pak> pak_;
};

}  // namespace engine
