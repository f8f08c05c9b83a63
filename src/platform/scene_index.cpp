/*
 * Keeps one list per key, sorted by sequence number, so insert and erase find an object's place by
 * binary search. erase drops a key along with its last object, which is why first can read the
 * front unchecked.
 */
#include "platform/scene_index.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace engine {

namespace {
bool earlier(const SceneObject* a, const SceneObject* b) {
    return a->sequence() < b->sequence();
}
}  // namespace

// An object must not be inserted twice under a key, or it is listed twice. With 3 and 9 present, 5
// goes before 9.
void ObjectIndex::insert(const std::string& key, SceneObject* o) {
    std::vector<SceneObject*>& list = lists_[key];
    // New objects come last in scene order; an old one switched on again
    // goes back to its place.
    if (list.empty() || earlier(list.back(), o))
        list.push_back(o);
    else
        list.insert(std::lower_bound(list.begin(), list.end(), o, earlier), o);
}

void ObjectIndex::erase(const std::string& key, SceneObject* o) {
    auto it = lists_.find(key);
    if (it == lists_.end()) return;
    std::vector<SceneObject*>& list = it->second;
    auto at = std::lower_bound(list.begin(), list.end(), o, earlier);
    if (at != list.end() && *at == o) list.erase(at);
    if (list.empty()) lists_.erase(it);
}

SceneObject* ObjectIndex::first(std::string_view key) const {
    auto it = lists_.find(key);
    return it == lists_.end() ? nullptr : it->second.front();
}

// The reference is to the stored list: later inserts change it, and it dangles once the key is
// dropped.
const std::vector<SceneObject*>& ObjectIndex::all(std::string_view key) const {
    static const std::vector<SceneObject*> none;
    auto it = lists_.find(key);
    return it == lists_.end() ? none : it->second;
}

}  // namespace engine
