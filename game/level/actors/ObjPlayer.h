// The hero: shows the chosen role, walks cell by cell along the path the level gives it,
// takes the guards' shots, dies and can be revived.
#pragma once

#include <vector>

#include "engine/content/Timeline.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "level/path/PathNode.h"

class ObjPlayer : public nv::Node {
public:
    // Tint by remaining life, from red (index 0) to white (9).
    static const nv::Color3B redcolor[10];

    static ObjPlayer* create(int roleId);
    bool initWithRole(int roleId);

    void setMapXY(int x, int y);
    void setMapRowCol(int row, int col);
    void setAction(const std::string& name, bool loop);
    // 0 standing, 1 walking, 3 dead.
    void setState(int s);
    // The 40 x 40 square centred on the hero.
    nv::Rect getCollBox() const;
    // Once per frame; true when a new one-cell step began this frame.
    bool doLogic(std::vector<_NODE>& path);
    bool doMove(std::vector<_NODE>& path);
    // One shot; true when it killed the hero.
    bool hurtByEnemy();
    bool checkIsDead() const { return isDead; }
    bool checkLifeIsMax() const { return life == lifeMax; }
    void ReviveLife();
    void DelayCloseVabrate();
    void CloseVabrate();

    int roleId = 0;
    int prevState = -1;
    int state = -1;
    float facing = -90.0f;  // degrees, clockwise positive; -90 faces up
    int animIndex = 0;
    nv::Node* roleNode = nullptr;
    nv::RefPtr<nv::Timeline> roleTimeline;
    int moveFramesLeft = 0;
    nv::Vec2 moveStep;
    int life = 100;
    int lifeMax = 100;
    float speed = 7.0f;
    bool isDead = false;
    int immuneFrames = 0;

public:
    ObjPlayer() = default;

private:
    void playAnimation(int index, bool loop);
};
