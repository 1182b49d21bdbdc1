// Timed actions: delays, composition (sequence, spawn, repeat) and the property tweens.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace nv {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float) override {}
};

// Runs its actions one after another; instant actions run in the frame their turn comes,
// several in one frame when they follow each other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Variadic form; null entries (a trailing nullptr, say) are skipped.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    // Brings the children up to `time` seconds into the sequence.
    void seek(double time);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // cumulative end time of each child
    size_t current_ = 0;        // the first child not yet finished
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;  // completed runs of the inner action
};

// Runs an action again and again until stopped. The time left over when one run ends
// carries into the next, so the cadence does not drift.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    float byX_ = 1, byY_ = 1;
};

// Rotates to an angle in degrees (clockwise positive), the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float by_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B from_, to_;
};

// Turns the target off and on `blinks` times; the target's visibility is restored when
// the blink ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

}  // namespace nv
