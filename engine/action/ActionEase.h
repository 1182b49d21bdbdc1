// Easing wrappers: run an inner timed action with its progress reshaped by a curve. Every
// curve maps 0 to 0 and 1 to exactly 1, so an eased action ends on its target value.
#pragma once

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace nv {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The curve: progress in, eased progress out.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    // A new E around `action`, autoreleased; nullptr (logged, naming the ease) without one.
    template <class E>
    static E* wrap(ActionInterval* action, const char* name);
    RefPtr<ActionInterval> inner_;
};

#define NV_DECLARE_EASE(Name)                        \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        Name* clone() const override;                \
        float ease(float t) const override;          \
    }

NV_DECLARE_EASE(EaseSineIn);
NV_DECLARE_EASE(EaseSineOut);
NV_DECLARE_EASE(EaseSineInOut);
NV_DECLARE_EASE(EaseBounceIn);
NV_DECLARE_EASE(EaseBounceOut);
NV_DECLARE_EASE(EaseBounceInOut);
NV_DECLARE_EASE(EaseBackIn);
NV_DECLARE_EASE(EaseBackOut);
NV_DECLARE_EASE(EaseQuadraticActionIn);
NV_DECLARE_EASE(EaseQuadraticActionOut);

#undef NV_DECLARE_EASE

// Power curves: t^rate and its mirror images.
#define NV_DECLARE_RATE_EASE(Name)                               \
    class Name : public ActionEase {                             \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        Name* clone() const override;                            \
        float ease(float t) const override;                      \
                                                                 \
    protected:                                                   \
        float rate_ = 2;                                         \
    }

NV_DECLARE_RATE_EASE(EaseIn);
NV_DECLARE_RATE_EASE(EaseOut);
NV_DECLARE_RATE_EASE(EaseInOut);

#undef NV_DECLARE_RATE_EASE

}  // namespace nv
