// One-shot effects by number: a scene file played once, removed at its last frame.
//   8 touch ripple (theme), 9 reward-level start, 10 no video available,
//   11 level start (shows the level number), 12 hero hit.
#pragma once

#include "engine/content/Timeline.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class ObjEffectExp : public nv::Node {
public:
    // nullptr for a number outside 8..12 (logged) or when the init fails.
    static ObjEffectExp* create(int number);
    bool initWithType(int number);
    void EndOfDisAni();
    // The scene file of an effect number, empty for an unknown number.
    static std::string fileFor(int number);

    int effectType = 0;
    nv::Node* effectNode = nullptr;
    nv::RefPtr<nv::Timeline> effectTimeline;

public:
    ObjEffectExp() = default;
    ~ObjEffectExp() override;
};
