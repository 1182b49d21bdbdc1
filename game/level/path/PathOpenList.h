// The open list of the grid searches. It hands out entries by smallest `f` and, among equal
// `f`, in the order they were queued: the order a list stably sorted by `f` before every
// removal gives, since a stable sort keeps equal keys in queue order. One first-in first-out
// bucket per `f` value makes that O(1) per entry; its memory is kept between searches, so a
// warm search allocates nothing.
#pragma once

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
    bool empty() const { return count_ == 0; }
    int32_t size() const { return count_; }
    void push(const _NODE& node, int32_t cell) {
        const int64_t at = int64_t(node.f) - base_;
        const int32_t b = highest_ >= 0 && at >= 0 && at < int64_t(head_.size())
                              ? int32_t(at)
                              : placeBucket(node.f);
        const int32_t index = int32_t(pool_.size());
        pool_.push_back({node, cell, -1});
        if (head_[b] < 0) {
            head_[b] = index;
        } else {
            pool_[tail_[b]].next = index;
        }
        tail_[b] = index;
        if (b < lowest_) lowest_ = b;
        if (b > highest_) highest_ = b;
        ++count_;
    }
    // The entry that comes out next (the list must not be empty).
    const Entry& front() {
        while (head_[lowest_] < 0) ++lowest_;
        return pool_[head_[lowest_]];
    }
    Entry pop() {
        Entry e = front();
        head_[lowest_] = e.next;
        --count_;
        return e;
    }

private:
    // Bucket of `f` when it is the first of a search or falls outside the buckets so far:
    // sets up or grows the buckets.
    int32_t placeBucket(int32_t f);

    std::vector<Entry> pool_;    // every entry queued since clear(), in queue order
    std::vector<int32_t> head_;  // per bucket: first entry, -1 when empty
    std::vector<int32_t> tail_;  // per bucket: last entry
    int64_t base_ = 0;           // `f` of bucket 0
    int32_t lowest_ = 0;         // no bucket below this one holds an entry
    int32_t highest_ = -1;       // highest bucket written since clear()
    int32_t count_ = 0;          // entries queued and not yet taken
};
