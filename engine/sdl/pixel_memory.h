#pragma once
// Memory for a picture's pixels that is not cleared when it is sized: every pixel of a picture is
// written as it is made (decompressed, converted, resampled), and clearing megabytes first would
// only be a pass over them for nothing.
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace sdl {

template <class T>
struct Uncleared : std::allocator<T> {
    using value_type = T;
    Uncleared() noexcept = default;
    template <class U>
    Uncleared(const Uncleared<U>&) noexcept {}
    template <class U>
    struct rebind {
        using other = Uncleared<U>;
    };
    // A value given is written; none given leaves the memory as it was.
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

// Premultiplied or straight ARGB pixels, row after row with no gap.
using Pixels = std::vector<uint32_t, Uncleared<uint32_t>>;

}  // namespace sdl
