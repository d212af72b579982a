#pragma once

#include <memory>
#include <utility>
#include <vector>

// A vector whose growth leaves the new elements unset, for arrays whose every element is written
// before it is read (rows read from a file, an index filled slot by slot): a resize then costs no pass
// filling megabytes with zeros first. Elements given a value (resize(n, v), push_back) get it as usual.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetAllocator<U>; };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

template <class T> using UnsetVector = std::vector<T, UnsetAllocator<T>>;
