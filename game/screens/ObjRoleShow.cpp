// ObjRoleShow: the role's scene file with its own timeline, turned half round.
#include "screens/ObjRoleShow.h"

#include <cstdio>

#include "data/uiData.h"
#include "engine/content/SceneReader.h"
#include "engine/core/Log.h"

std::string ObjRoleShow::fileFor(int role) {
    char file[64];
    std::snprintf(file, sizeof file, "res/roles/Node_Player_%d.csb", role);
    return file;
}

ObjRoleShow* ObjRoleShow::create(int role, int action) {
    return nv::createWith(&ObjRoleShow::initWithRole, role, action);
}

bool ObjRoleShow::initWithRole(int role, int action) {
    if (!Node::init()) return false;
    if (role < 0 || role >= uiData::kRoleCount) {
        NVLOGE("role figure: no role %d", role);
        return false;
    }
    roleID = role;
    const std::string file = fileFor(role);
    roleNode = nv::SceneReader::createNode(file);
    if (!roleNode) return true;  // the reader logged it; the figure stays empty
    roleTimeline = nv::SceneReader::createTimeline(file);
    if (roleTimeline) roleNode->runAction(roleTimeline.get());
    addChild(roleNode);
    // The role files are drawn for the level's view; the previews show them turned round.
    setRotation(180);
    setAction(action);
    return true;
}

void ObjRoleShow::setAction(int action) {
    if (!roleTimeline) return;
    char name[32];
    std::snprintf(name, sizeof name, "animation%d", action);
    roleTimeline->play(name, true);
}
