// Per-frame work other than actions: node updates (update(dt) once a frame, by priority)
// and keyed callbacks with an interval, a repeat count and a first delay. Owned by the
// Director and run once per frame. Scheduling and unscheduling from inside a callback is
// safe: entries are marked dead and swept after the frame's loop.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace nv {

class Node;
class Ref;

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Calls target->update(dt) every frame; lower priorities first, ties in the order
    // scheduled. Scheduling a node that is already scheduled does nothing.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // A keyed callback for `target` (any address; it only names the owner). The callback
    // first runs once `delay` has passed, then every `interval` (0: every frame), until it
    // has run 1 + `repeat` times (REPEAT_FOREVER: until unscheduled). `owner`, when set, is
    // kept alive while its callback runs. Scheduling the same key for the same target
    // again replaces the old entry.
    void schedule(std::function<void(float)> fn, const void* target, float interval,
                  unsigned repeat, float delay, bool paused, const std::string& key,
                  Ref* owner = nullptr);
    void schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(fn), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Both update and keyed callbacks.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Starts a frame: entries scheduled from now on first run in the next frame. The
    // Director calls it before the frame's updates; update() does it itself when not.
    void beginFrame();
    // Runs the frame: updates first, then keyed callbacks in the order scheduled.
    void update(float dt);

    size_t updateCount() const;
    size_t callbackCount() const;

private:
    struct UpdateEntry {
        Node* target;
        int priority;
        uint64_t tick;
        bool dead;
    };
    struct Timer {
        const void* target;
        Ref* owner;
        std::string key;
        std::function<void(float)> fn;
        double interval;
        double delay;
        unsigned repeat;
        unsigned timesRun;
        double elapsed;
        uint64_t tick;
        bool dead;
    };
    void sweep();

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::unordered_set<const void*> paused_;
    uint64_t tick_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
};

}  // namespace nv
