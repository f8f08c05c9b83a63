// Weak handles to scene objects. A component never keeps a raw pointer to
// another object: it keeps a handle, which reads as empty once the object is
// removed (or its scene is unloaded), so nothing dangles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/slot_table.h"

namespace engine {

class SceneObject;

// Slot table shared by every scene of one engine, so handles stay valid (and
// read empty) across scene loads.
using ObjectTable = SlotTable<SceneObject>;

class ObjectHandle {
  public:
    ObjectHandle() = default;
    ObjectHandle(SceneObject* object);  // NOLINT: a null object gives an empty handle

    SceneObject* get() const { return table_ ? table_->get(key_) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    SceneObject* operator->() const { return get(); }
    SceneObject& operator*() const { return *get(); }
    bool operator==(const ObjectHandle& o) const {
        return table_ == o.table_ && key_.index == o.key_.index &&
               key_.generation == o.key_.generation;
    }
    void reset() { *this = ObjectHandle(); }

  private:
    const ObjectTable* table_ = nullptr;
    ObjectTable::Key key_{};
};

}  // namespace engine
