// The scene's live objects (active in the scene and not being removed) by
// name and by tag, each list in scene order, so a lookup by name or tag reads
// one short list instead of scanning the scene. Scene and SceneObject keep it
// current on creation, removal, activity changes, renames and re-tags.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class SceneObject;

class ObjectIndex {
  public:
    void insert(const std::string& key, SceneObject* o);
    void erase(const std::string& key, SceneObject* o);
    // The first in scene order, or nullptr.
    SceneObject* first(std::string_view key) const;
    // All of them in scene order; empty for an unknown key.
    const std::vector<SceneObject*>& all(std::string_view key) const;
    void clear() { lists_.clear(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::vector<SceneObject*>, Hash, std::equal_to<>> lists_;
};

}  // namespace engine
