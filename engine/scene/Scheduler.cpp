// The scheduler's frame: updates by priority, then keyed timers in the order scheduled.
// Time adds up in double precision, and a timer is due within a microsecond of its time,
// so with a fixed step a 2.0 s delay fires on exactly the 120th frame at 60 fps.
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/Trim.h"
#include "engine/scene/Node.h"

namespace nv {

namespace {
constexpr double kEpsilon = 1e-6;
}

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    for (auto& u : updates_) {
        if (u.target == target && !u.dead) return;
    }
    if (paused) paused_.insert(target);
    // Keep the list sorted by priority; a new entry goes after its equals.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    updates_.insert(at, UpdateEntry{target, priority, tick_, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].target != target || updates_[i].dead) continue;
        if (updating_)
            updates_[i].dead = true;
        else
            updates_.erase(updates_.begin() + long(i));
        return;
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const UpdateEntry& u) { return u.target == target && !u.dead; });
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key,
                         Ref* owner) {
    if (!fn) return;
    unschedule(key, target);
    if (paused) paused_.insert(target);
    timers_.push_back(Timer{target, owner, key, std::move(fn), std::max(0.0, double(interval)),
                            std::max(0.0, double(delay)), repeat, 0, 0.0, tick_, false});
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.target != target || t.key != key) continue;
        if (updating_) {
            t.dead = true;
        } else {
            timers_.erase(timers_.begin() + long(i));
        }
        return;
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.dead && t.target == target && t.key == key;
    });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    if (updating_) {
        for (auto& u : updates_)
            if (u.target == target) u.dead = true;
        for (auto& t : timers_)
            if (t.target == target) t.dead = true;
    } else {
        std::erase_if(updates_, [&](const UpdateEntry& u) { return u.target == target; });
        std::erase_if(timers_, [&](const Timer& t) { return t.target == target; });
    }
    paused_.erase(target);
}

void Scheduler::unscheduleAll() {
    if (updating_) {
        for (auto& u : updates_) u.dead = true;
        for (auto& t : timers_) t.dead = true;
    } else {
        updates_.clear();
        timers_.clear();
    }
    paused_.clear();
}

void Scheduler::pauseTarget(const void* target) {
    paused_.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) > 0;
}

void Scheduler::beginFrame() {
    ++tick_;
    frameBegun_ = true;
}

void Scheduler::update(float dt) {
    if (!frameBegun_) ++tick_;
    frameBegun_ = false;
    updating_ = true;

    // Entries added during this loop land at the end (or, for updates, anywhere by
    // priority) with this frame's tick and wait for the next frame.
    for (size_t i = 0; i < updates_.size(); ++i) {
        UpdateEntry u = updates_[i];
        if (u.dead || u.tick >= tick_ || paused_.count(u.target)) continue;
        RefPtr<Node> keep(u.target);
        u.target->update(dt);
        // An update may insert entries before this one: find our place again.
        while (i < updates_.size() && updates_[i].target != u.target) ++i;
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || timers_[i].tick >= tick_ || paused_.count(timers_[i].target))
            continue;
        Timer& t = timers_[i];
        t.elapsed += dt;
        double due = t.timesRun == 0 ? (t.delay > 0 ? t.delay : t.interval) : t.interval;
        if (t.elapsed < due - kEpsilon) continue;
        float callDt = float(due > 0 ? t.elapsed : dt);
        // Keep the cadence: carry the time past the due point into the next period.
        t.elapsed = due > 0 ? std::max(0.0, t.elapsed - due) : 0.0;
        if (t.interval > 0) t.elapsed = std::min(t.elapsed, t.interval);
        t.timesRun++;
        bool last = t.repeat != REPEAT_FOREVER && t.timesRun > t.repeat;
        if (last) t.dead = true;
        // The callback may schedule (moving the vector) or unschedule itself: call a
        // copy, with the owner kept alive.
        RefPtr<Ref> keep(t.owner);
        auto fn = t.fn;
        fn(callDt);
    }

    updating_ = false;
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    trimCapacity(updates_);
    trimCapacity(timers_);
    trimBuckets(paused_);
}

size_t Scheduler::updateCount() const {
    return size_t(std::count_if(updates_.begin(), updates_.end(),
                                [](const UpdateEntry& u) { return !u.dead; }));
}

size_t Scheduler::callbackCount() const {
    return size_t(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

}  // namespace nv
