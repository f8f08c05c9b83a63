#include "platform/handle.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace engine {

ObjectTable::Key ObjectTable::add(SceneObject* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void ObjectTable::remove(Key key) {
    if (key.index >= slots_.size() || slots_[key.index].generation != key.generation) return;
    Slot& s = slots_[key.index];
    s.object = nullptr;
    ++s.generation;
    free_.push_back(key.index);
}

ObjectHandle::ObjectHandle(SceneObject* object) {
    if (!object) return;
    table_ = &object->scene().engine().objects();
    key_ = object->key();
}

}  // namespace engine
