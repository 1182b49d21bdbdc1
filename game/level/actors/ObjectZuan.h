// One dropped diamond: bursts out to a nearby spot, waits for the end of its "animation0"
// cycle (or, while held, until released), then flies into the hero in exactly 20 frames.
#pragma once

#include <string>

#include "engine/content/Timeline.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class ObjectZuan : public nv::Node {
public:
    static ObjectZuan* create(int kind, bool hold);
    bool initWithKind(int kind, bool hold);
    ~ObjectZuan() override;

    void setMovetoEndpos(const nv::Vec2& target, float seconds);
    void doLogic();
    void doMove();
    void EndOfAction();
    void setAction(const std::string& name, bool loop);
    void setState(int s);
    bool checkIsDead() const { return isDead; }

    int zuanKind = 0;
    int prevState = -1;
    int state = -1;  // 0 waiting, 1 flying to the hero, 3 finished
    float facing = -90;
    nv::Node* zuanNode = nullptr;
    nv::RefPtr<nv::Timeline> zuanTimeline;
    int flightFramesLeft = 30;
    bool holdFlag = false;
    bool isDead = false;

public:
    ObjectZuan() = default;
};
