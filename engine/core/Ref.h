// Intrusive reference counting for engine objects (nodes, actions, textures).
// An object starts with one reference. create() functions hand that reference to the
// autorelease pool, which drops it at the end of the frame; whoever keeps the object
// (a parent node, an action manager, a RefPtr) retains it. The last release frees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace nv {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Queue one release for the next AutoreleasePool::drain().
    Ref* autorelease();
    uint32_t referenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process: tests use it to show nothing leaks.
    static int64_t liveCount();

protected:
    Ref();

private:
    uint32_t refCount_ = 1;
};

// Holds one reference for as long as it lives.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }  // NOLINT

private:
    T* p_ = nullptr;
};

// The pending autoreleases. The director drains it once per frame, after the frame's
// updates and drawing; tests drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* r);
    void drain();
    bool contains(const Ref* r) const;
    size_t size() const;

private:
    AutoreleasePool() = default;
};

// Two-phase creation: construct, initialise, hand to the pool. Returns nullptr when the
// initialisation fails (the object is freed at once).
template <typename T, typename... Args>
T* createWith(bool (T::*init)(Args...), std::decay_t<Args>... args) {
    T* obj = new T();
    if (!(obj->*init)(std::move(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace nv
