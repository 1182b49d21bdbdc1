// The open list of the grid searches. It hands out entries by smallest `f` and, among equal
// `f`, in the order they were queued: the order a list stably sorted by `f` before every
// removal gives, since a stable sort keeps equal keys in queue order. One first-in first-out
// bucket per `f` value makes that O(1) per entry; its memory is kept between searches, so a
// warm search allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/path/PathNode.h"

class PathOpenList {
public:
    struct Entry {
        _NODE node;
        int32_t cell = 0;   // the finder's index of the node's cell
        int32_t next = -1;  // next entry of the same bucket, -1 at the end
    };

    // Empties the list, keeping its memory.
    void clear();
    // Room for `entries` pushes between two clears without growing.
    void reserve(int32_t entries);
    bool empty() const { return count_ == 0; }
    int32_t size() const { return count_; }

    // Inlined into the search loops: it runs a few times per expansion.
    [[gnu::always_inline]] void push(const _NODE& node, int32_t cell) {
        const uint64_t at = uint64_t(int64_t(node.f) - base_);  // below bucket 0 wraps high
        const int32_t b = highest_ >= 0 && at < buckets_.size() ? int32_t(at) : placeBucket(node.f);
        if (used_ == int32_t(pool_.size())) growPool();
        const int32_t index = used_++;
        Entry* pool = pool_.data();
        pool[index] = {node, cell, -1};
        Bucket& bucket = buckets_[std::size_t(b)];
        if (bucket.head < 0) {
            bucket.head = index;
        } else {
            pool[bucket.tail].next = index;
        }
        bucket.tail = index;
        if (b < lowest_) {
            lowest_ = b;
            if (b < touchedLow_) touchedLow_ = b;  // touchedLow_ <= lowest_ always
        }
        if (b > highest_) highest_ = b;
        ++count_;
    }
    // The entry that comes out next (the list must not be empty).
    const Entry& front() {
        while (buckets_[std::size_t(lowest_)].head < 0) ++lowest_;
        return pool_[std::size_t(buckets_[std::size_t(lowest_)].head)];
    }
    Entry pop() {
        const Entry e = front();
        buckets_[std::size_t(lowest_)].head = e.next;
        --count_;
        return e;
    }

private:
    struct Bucket {
        int32_t head = -1;  // first entry, -1 when empty
        int32_t tail = -1;  // last entry
    };

    // Bucket of `f` when the list is empty or `f` falls outside the buckets so far: places
    // or grows the buckets.
    int32_t placeBucket(int32_t f);
    void growPool();

    std::vector<Entry> pool_;      // pool_[0..used_): every entry queued since clear()
    std::vector<Bucket> buckets_;  // one per `f`, from base_ up
    int64_t base_ = 0;             // `f` of bucket 0
    int32_t used_ = 0;             // entries queued since clear()
    int32_t lowest_ = 0;           // no bucket below this one holds an entry
    int32_t touchedLow_ = 0;       // lowest bucket written since clear()
    int32_t highest_ = -1;         // highest bucket written since clear(), -1 for none
    int32_t count_ = 0;            // entries queued and not yet taken
};
