// Bucketed open list of the grid searches; see PathOpenList.h for the order it keeps.
#include "level/path/PathOpenList.h"

#include <algorithm>

namespace {
// Room left below the first `f` of a search: `f` drops by one per diagonal step at most,
// so a search of up to a thousand expansions never needs to move its buckets.
constexpr int32_t kRoomBelow = 1024;
constexpr size_t kInitialBuckets = 4096;
}  // namespace

void PathOpenList::clear() {
    if (highest_ >= 0) std::fill(head_.begin(), head_.begin() + highest_ + 1, -1);
    pool_.clear();
    highest_ = -1;
    count_ = 0;
}

int32_t PathOpenList::placeBucket(int32_t f) {
    if (highest_ < 0) {
        // First entry of a search: place its bucket with room on both sides.
        if (head_.size() < kInitialBuckets) {
            head_.assign(kInitialBuckets, -1);
            tail_.assign(kInitialBuckets, -1);
        }
        base_ = int64_t(f) - kRoomBelow;
        lowest_ = kRoomBelow;
    }
    int64_t b = int64_t(f) - base_;
    if (b < 0) {
        // Move every bucket up so that this one fits; rare, so a plain shift will do.
        size_t shift = size_t(-b) + kRoomBelow;
        head_.insert(head_.begin(), shift, -1);
        tail_.insert(tail_.begin(), shift, -1);
        base_ -= int64_t(shift);
        lowest_ += int32_t(shift);
        highest_ += int32_t(shift);
        b += int64_t(shift);
    }
    if (size_t(b) >= head_.size()) {
        size_t n = std::max(head_.size() * 2, size_t(b) + 1);
        head_.resize(n, -1);
        tail_.resize(n, -1);
    }
    return int32_t(b);
}
