// Pointers kept in numbered slots with a generation per slot: a key made for
// one occupant reads as empty once the slot is freed or reused. Object handles
// and waiting routines are both looked up this way.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class SlotTable {
  public:
    struct Key {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };

    Key add(T* item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = item;
        return {index, slots_[index].generation};
    }

    void remove(Key key) {
        if (key.index >= slots_.size() || slots_[key.index].generation != key.generation) return;
        Slot& s = slots_[key.index];
        s.item = nullptr;
        ++s.generation;
        free_.push_back(key.index);
    }

    T* get(Key key) const {
        if (key.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[key.index];
        return s.generation == key.generation ? s.item : nullptr;
    }

    std::size_t live() const { return slots_.size() - free_.size(); }

  private:
    struct Slot {
        T* item = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace engine
