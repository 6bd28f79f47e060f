#pragma once
// A single-pass range over a pull generator: `Gen` has `bool Next(T& out)`, which produces the
// next value or answers false at the end. Nothing is pulled before begin(), and each value is
// produced only when the reader steps to it, so a decal build reads, transforms, clips and adds
// one triangle before the next is read, without any list of triangles.

#include <cstddef>
#include <iterator>
#include <utility>

namespace spindle {

template <class Gen, class T>
class LazySequence {
public:
    using value_type = T;

    explicit LazySequence(Gen gen) : gen_(std::move(gen)) {}

    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        const T& operator*() const { return current_; }
        const T* operator->() const { return &current_; }
        iterator& operator++() {
            if (!owner_->gen_.Next(current_)) owner_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.owner_ == nullptr; }

    private:
        friend class LazySequence;
        explicit iterator(LazySequence* owner) : owner_(owner) { ++*this; }
        LazySequence* owner_ = nullptr;
        T current_{};
    };

    // Single pass: a second begin() continues where the first reader stopped.
    iterator begin() { return iterator(this); }
    std::default_sentinel_t end() const { return {}; }

    // The generator itself, for readers that pull directly.
    Gen& generator() { return gen_; }

private:
    Gen gen_;
};

}  // namespace spindle
