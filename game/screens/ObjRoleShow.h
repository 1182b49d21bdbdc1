// The small animated figure of a role: the role's scene file "res/roles/Node_Player_%d.csb"
// turned to face the viewer, playing one of its "animation%d" loops. Used on the role
// buttons of the roles screen, the login panel's role days and the home screen's preview.
#pragma once

#include <string>

#include "engine/content/Timeline.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class ObjRoleShow : public nv::Node {
public:
    // The figure of `role` playing "animation<action>" looping; nullptr for a role outside
    // 0..19. A role file that cannot be read logs and leaves an empty figure.
    static ObjRoleShow* create(int role, int action);
    bool initWithRole(int role, int action);
    // Plays "animation<action>" looping; an unknown name logs and keeps the current one.
    void setAction(int action);

    static std::string fileFor(int role);

    int roleID = 0;
    nv::Node* roleNode = nullptr;
    nv::RefPtr<nv::Timeline> roleTimeline;

public:
    ObjRoleShow() = default;
};
