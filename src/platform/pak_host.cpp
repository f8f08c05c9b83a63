/*
 * Routes each content query either to the pack or to the wrapped host, depending on whether the
 * path lies under the pack's own path. One prefix test makes that choice for reading, kind and
 * listing alike, and hands the pack a name relative to its root.
 */
#include "platform/pak_host.h"

#include <utility>

namespace engine {

PakHost::PakHost(std::shared_ptr<Host> base, std::unique_ptr<Pak> pak)
    : base_(std::move(base)), pak_(std::move(pak)) {}

bool PakHost::inside(const std::string& path, std::string& name) const {
    const std::string& root = pak_->path();
    if (path.compare(0, root.size(), root) != 0) return false;
    if (path.size() == root.size()) {
        name.clear();
        return true;
    }
    // Without this slash test, "build/game.pak2" would count as inside "build/game.pak". The
    // comparison is textual, so the prefix must be spelled exactly as the pack was opened.
    if (path[root.size()] != '/') return false;
    name = path.substr(root.size() + 1);
    return true;
}

FileRead PakHost::read_file(const std::string& path, std::size_t max_bytes,
                            std::string& out) const {
    std::string name;
    if (!inside(path, name)) return base_->read_file(path, max_bytes, out);
    return pak_->read(name, max_bytes, out);
}

PathKind PakHost::path_kind(const std::string& path) const {
    std::string name;
    if (!inside(path, name)) return base_->path_kind(path);
    switch (pak_->kind(name)) {
        case Pak::Kind::File:
            return PathKind::File;
        case Pak::Kind::Folder:
            return PathKind::Folder;
        case Pak::Kind::Nothing:
            break;
    }
    return PathKind::Nothing;
}

std::vector<std::string> PakHost::list_folder(const std::string& path) const {
    std::string name;
    if (!inside(path, name)) return base_->list_folder(path);
    return pak_->list(name);
}

}  // namespace engine
