// Giving memory back from containers that grew with a busy scene: once mostly empty they
// shrink, so what the engine holds between scenes follows what is alive, not the busiest
// scene so far.
#pragma once

#include <cstddef>

namespace nv {

// Sizes below which a container is left as it is: small ones are not worth a reallocation.
inline constexpr size_t kTrimFloor = 64;

template <typename Set>
void trimBuckets(Set& set) {
    if (set.bucket_count() > kTrimFloor && set.size() * 8 < set.bucket_count()) set.rehash(0);
}

template <typename Vector>
void trimCapacity(Vector& v) {
    if (v.capacity() > kTrimFloor && v.size() * 8 < v.capacity()) v.shrink_to_fit();
}

}  // namespace nv
