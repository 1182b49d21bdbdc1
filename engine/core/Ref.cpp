// Reference counting and the autorelease pool. Single-threaded: only the game thread
// creates and releases engine objects.
#include "engine/core/Ref.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <vector>

namespace nv {

namespace {
// Touched by the game thread; atomic only so that a test thread may read it.
std::atomic<int64_t> gLive{0};
std::vector<Ref*>& pending() {
    static std::vector<Ref*> v;
    return v;
}
}  // namespace

Ref::Ref() {
    gLive.fetch_add(1, std::memory_order_relaxed);
}
Ref::~Ref() {
    gLive.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retain() {
    assert(refCount_ > 0);
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

int64_t Ref::liveCount() {
    return gLive.load(std::memory_order_relaxed);
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* r) {
    pending().push_back(r);
}

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others: drain until empty,
    // each batch in the order the objects were queued.
    while (!pending().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pending());
        for (Ref* r : batch) r->release();
    }
}

bool AutoreleasePool::contains(const Ref* r) const {
    const auto& v = pending();
    return std::find(v.begin(), v.end(), r) != v.end();
}

size_t AutoreleasePool::size() const {
    return pending().size();
}

}  // namespace nv
