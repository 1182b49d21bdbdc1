// Repeat and RepeatForever: running one action several times or endlessly. The time
// left over when one run ends goes into the next, so repeated runs keep an exact cadence.
#include <algorithm>
#include <limits>

#include "engine/action/ActionInterval.h"
#include "engine/core/Log.h"

namespace nv {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

// --- Repeat --------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        NVLOGE("Repeat: no action to repeat");
        return nullptr;
    }
    return createWith(&Repeat::initWithAction, action, times);
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    inner_ = action;
    times_ = std::max(1u, times);
    duration_ = float(double(action->getDuration()) * times_);
    return true;
}

Repeat* Repeat::clone() const {
    Repeat* c = create(inner_->clone(), times_);
    c->setTag(tag_);
    return c;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    done_ = times_;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double length = double(inner_->getDuration());
    double time = t >= 1.0f ? kForever : double(t) * double(duration_);
    // Finish every run whose end has been reached, then place the current one.
    while (target_ && done_ < times_) {
        double runEnd = length * double(done_ + 1);
        if (time < runEnd - kTimeEpsilon) break;
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        ++done_;
        if (done_ < times_) inner_->startWithTarget(target_);
    }
    if (target_ && done_ < times_ && length > 0)
        inner_->update(float(std::clamp((time - length * done_) / length, 0.0, 1.0)));
}

// --- RepeatForever -------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        NVLOGE("RepeatForever: no action to repeat");
        return nullptr;
    }
    return createWith(&RepeatForever::initWithAction, action);
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    inner_ = action;
    duration_ = action->getDuration();
    return true;
}

RepeatForever* RepeatForever::clone() const {
    RepeatForever* c = create(inner_->clone());
    c->setTag(tag_);
    return c;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    RefPtr<ActionInterval> inner = inner_;
    inner->step(dt);
    if (!target_) return;
    if (double(inner->getDuration()) <= ActionInterval::kTimeEpsilon) {
        // Nothing to wait for: one run a frame.
        inner->startWithTarget(target_);
        return;
    }
    // Each run that ends starts the next with the time left over, so the cadence stays
    // exact; a run may end several times in one long step.
    while (target_ && inner->isDone()) {
        double leftover = std::max(0.0, inner->getElapsed() - double(inner->getDuration()));
        inner->startWithTarget(target_);
        inner->step(float(leftover));
    }
}

}  // namespace nv
