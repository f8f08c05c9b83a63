// Weak handles to scene objects. A component never keeps a raw pointer to
// another object: it keeps a handle, which reads as empty once the object is
// removed (or its scene is unloaded), so nothing dangles.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

// Slot table shared by every scene of one engine, so handles stay valid (and
// read empty) across scene loads.
class ObjectTable {
public:
    struct Key {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    Key add(SceneObject* object);
    void remove(Key key);
    SceneObject* get(Key key) const {
        if (key.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[key.index];
        return s.generation == key.generation ? s.object : nullptr;
    }
    std::size_t live() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        SceneObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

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
