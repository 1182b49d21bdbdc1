// Bucketed open list of the grid searches; see PathOpenList.h for the order it keeps.
#include "level/path/PathOpenList.h"

#include <algorithm>

namespace {
// Room left below the first `f` of a search: `f` drops by one per diagonal step at most,
// so a search of up to a thousand expansions never needs to move its buckets.
constexpr int32_t kRoomBelow = 1024;
constexpr std::size_t kInitialBuckets = 4096;
constexpr std::size_t kInitialEntries = 1024;
}  // namespace

void PathOpenList::clear() {
    // Only the buckets written since the last clear can hold anything.
    if (highest_ >= 0)
        std::fill(buckets_.begin() + touchedLow_, buckets_.begin() + highest_ + 1, Bucket{});
    used_ = 0;
    highest_ = -1;
    count_ = 0;
}

void PathOpenList::reserve(int32_t entries) {
    if (entries > int32_t(pool_.size())) pool_.resize(std::size_t(entries));
}

void PathOpenList::growPool() {
    pool_.resize(std::max(kInitialEntries, pool_.size() * 2));
}

int32_t PathOpenList::placeBucket(int32_t f) {
    if (highest_ < 0) {
        // First entry since clear(): place its bucket with room on both sides.
        if (buckets_.size() < kInitialBuckets) buckets_.assign(kInitialBuckets, Bucket{});
        base_ = int64_t(f) - kRoomBelow;
        lowest_ = touchedLow_ = highest_ = kRoomBelow;
        return kRoomBelow;
    }
    int64_t b = int64_t(f) - base_;
    if (b < 0) {
        // Move every bucket up so that this one fits; rare, so a plain shift will do.
        const std::size_t shift = std::size_t(-b) + kRoomBelow;
        buckets_.insert(buckets_.begin(), shift, Bucket{});
        base_ -= int64_t(shift);
        lowest_ += int32_t(shift);
        touchedLow_ += int32_t(shift);
        highest_ += int32_t(shift);
        b += int64_t(shift);
    }
    if (std::size_t(b) >= buckets_.size())
        buckets_.resize(std::max(buckets_.size() * 2, std::size_t(b) + 1), Bucket{});
    return int32_t(b);
}
