// The live renderers of a kind, in the order they came: adding and removing
// one take constant time (a scene that makes and clears thousands of shells
// a second would otherwise search the list at each removal), and the order
// of the others never changes, so what is drawn and simulated stays the same
// from run to run.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class PointerList {
  public:
    void add(T* item) {
        if (!index_.emplace(item, items_.size()).second) return;  // there already
        items_.push_back(item);
    }
    void remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        items_[it->second] = nullptr;
        if (it->second < first_hole_) first_hole_ = it->second;
        index_.erase(it);
        ++holes_;
    }
    // The items in order, with the gaps of removals closed (once for all the
    // removals since the last call).
    const std::vector<T*>& items() const {
        if (holes_ > 0) {
            std::size_t out = first_hole_;
            for (std::size_t in = first_hole_; in < items_.size(); ++in) {
                if (!items_[in]) continue;
                items_[out] = items_[in];
                index_[items_[out]] = out;
                ++out;
            }
            items_.resize(out);
            holes_ = 0;
            first_hole_ = kNone;
        }
        return items_;
    }

  private:
    static constexpr std::size_t kNone = ~std::size_t{0};
    mutable std::vector<T*> items_;
    mutable std::unordered_map<T*, std::size_t> index_;
    mutable std::size_t holes_ = 0;
    mutable std::size_t first_hole_ = kNone;
};

}  // namespace engine
