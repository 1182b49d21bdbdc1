// The root of one screen. Its content size is the visible size; like a layer, its
// position places its bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace nv {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

public:
    // Public for createWith(); use create().
    Scene() = default;

protected:
};

}  // namespace nv
