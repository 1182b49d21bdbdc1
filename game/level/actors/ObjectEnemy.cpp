// The guard's state machine. Every count is per frame; random draws use Tools (rand()),
// in the order the rules make them, so seeded runs repeat exactly.
#include "level/actors/ObjectEnemy.h"

#include <cmath>

#include "data/uiData.h"
#include "engine/content/SceneReader.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/path/BFSAPath.h"
#include "sound/MusicHelper.h"
#include "util/Tools.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
const CollisionGrid& levelGrid() {
    static const CollisionGrid empty;
    return LayerKiller::instance ? LayerKiller::instance->collGrid : empty;
}
ObjPlayer* levelHero() {
    return LayerKiller::instance ? LayerKiller::instance->hero : nullptr;
}
void playSound(const char* file) {
    MusicHelper::shared()->playEffect(file, false);
}
}  // namespace

ObjectEnemy* ObjectEnemy::create(int kind, int dirIndex) {
    return nv::createWith(&ObjectEnemy::initWithKind, kind, dirIndex);
}

bool ObjectEnemy::initWithKind(int k, int dir) {
    if (!nv::Node::init()) return false;
    kind = k;
    std::string file = uiData::isRewardMode ? std::string("res/roles/Node_Enemy_Reward.csb")
                                            : formatName("res/roles/Node_Enemy_%d.csb", kind);
    enemyNode = nv::SceneReader::createNode(file);
    if (!enemyNode) enemyNode = nv::Node::create();
    enemyTimeline = nv::SceneReader::createTimeline(file);
    if (enemyTimeline) {
        enemyTimeline->setLastFrameCallFunc([this] { EndOfAction(); });
        enemyNode->runAction(enemyTimeline);
    }
    addChild(enemyNode);

    // The cone moves to the level's light layer so the wall mask cuts it.
    lightNode = enemyNode->getChildByName("Node_light");
    if (lightNode && LayerKiller::instance && LayerKiller::instance->lightLayer) {
        lightNode->removeFromParentAndCleanup(false);
        LayerKiller::instance->lightLayer->addChild(lightNode);
    }
    bodyNode = enemyNode->getChildByName("Node_Body");
    faceDirection(dir);

    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    path.clear();
    setAction(0, true);
    state = 0;
    return true;
}

ObjectEnemy::~ObjectEnemy() {
    if (enemyTimeline) enemyTimeline->clearLastFrameCallFunc();
    if (lightNode && lightNode->getParent() && lightNode->getParent() != enemyNode)
        lightNode->removeFromParent();
}

void ObjectEnemy::setPosition(const nv::Vec2& position) {
    nv::Node::setPosition(position);
    if (lightNode && lightNode->getParent() != enemyNode) lightNode->setPosition(position);
}

void ObjectEnemy::setMapXY(int x, int y) {
    setMapRowCol(ObjectBase::ConvertXtoRow(x), ObjectBase::ConvertYtoCol(y));
}

void ObjectEnemy::setMapRowCol(int row, int col) {
    setPosition(ObjectBase::cellCenter(row, col));
}

void ObjectEnemy::setAction(int n, bool loop) {
    if (n == curAction) return;
    prevAction = curAction;
    curAction = n;
    if (enemyTimeline) enemyTimeline->play(formatName("animation%d", n), loop);
}

void ObjectEnemy::faceDirection(int d) {
    dirIndex = d;
    facing = dirRad[d & 3];
    applyFacing();
}

void ObjectEnemy::applyFacing() {
    if (bodyNode) bodyNode->setRotation(facing);
    if (lightNode) lightNode->setRotation(facing);
}

float ObjectEnemy::bodyRotation() const {
    return bodyNode ? bodyNode->getRotation() : facing;
}

bool ObjectEnemy::alarmOn() const {
    return LayerKiller::instance && LayerKiller::instance->alarmFlag;
}

int ObjectEnemy::myRow() const {
    return ObjectBase::rowOf(getPosition());
}
int ObjectEnemy::myCol() const {
    return ObjectBase::colOf(getPosition());
}

void ObjectEnemy::setState(int s) {
    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    switch (s) {
        case 0:
            path.clear();
            setAction(0, true);
            break;
        case 1:
            setAction(alarmOn() ? 2 : 1, true);
            break;
        case 2:
            playSound("soundkiller/att_gun.mp3");
            setAction(4, true);
            break;
        case 3:
            setAction(5, false);
            isDead = true;
            setLocalZOrder(49);
            break;
        case 4:
            if (!uiData::isRewardMode) {
                playSound("soundkiller/gun_ready.mp3");
                setAction(3, true);
            }
            break;
        case 5:
            setPreScanData();
            setAction(0, true);
            break;
        default:
            break;
    }
    state = s;
}

void ObjectEnemy::doLogic() {
    int n = stateFrames++;
    switch (state) {
        case 0:
            doStand();
            break;
        case 1:
            doMove();
            break;
        case 2:
            if (n == 0) {
                if (ObjPlayer* hero = levelHero()) hero->hurtByEnemy();
            }
            break;
        case 5:
            if (--scanFramesLeft > 0) {
                facing += scanStep;
                applyFacing();
            } else {
                stateFrames = 0;
                moveFramesLeft = 0;
                prevState = 5;
                setAction(alarmOn() ? 2 : 1, true);
                state = 1;
            }
            break;
        default:  // dead, raising the gun: the animation's end decides
            break;
    }
}

void ObjectEnemy::doStand() {
    if (stateFrames < 61) return;
    if (alarmOn() && Tools::isHappened(25) && !uiData::isRewardMode && uiData::teachIndex > 2) {
        getFollowHeroPath();
        return;
    }
    if (getPatrolMovePath() || uiData::teachIndex < 3) return;
    for (int i = 0; i < 100; ++i) {
        faceDirection(Tools::getRandomInt(4));
        if (getPatrolMovePath()) return;
    }
}

void ObjectEnemy::getNextPoint(_NODE cell, std::vector<_NODE>& line) {
    static constexpr int stepRow[4] = {0, 0, -1, 1};
    static constexpr int stepCol[4] = {1, -1, 0, 0};
    const CollisionGrid& grid = levelGrid();
    // Walks the straight line until the grid's edge or a wall; farthest cell ends up first.
    while (cell.row >= 0 && cell.row < uiData::curTiledRowMax && cell.col >= 0 &&
           cell.col < uiData::curTiledColMax && size_t(cell.row) < grid.size() &&
           size_t(cell.col) < grid[size_t(cell.row)].size() &&
           grid[size_t(cell.row)][size_t(cell.col)] != 1) {
        line.insert(line.begin(), cell);
        cell.row += stepRow[dirIndex & 3];
        cell.col += stepCol[dirIndex & 3];
    }
}

bool ObjectEnemy::getScanMovePath() {
    path.clear();
    _NODE start;
    start.row = myRow();
    start.col = myCol();
    getNextPoint(start, path);
    if (path.size() < 2) {
        path.clear();
        return false;
    }
    path.pop_back();
    return true;
}

bool ObjectEnemy::getPatrolMovePath() {
    if (!getScanMovePath()) return false;
    startWalking();
    return true;
}

void ObjectEnemy::startWalking() {
    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    setAction(alarmOn() ? 2 : 1, true);
    state = 1;
}

void ObjectEnemy::getFollowHeroPath() {
    path.clear();
    if (ObjPlayer* hero = levelHero()) {
        BFSAPath::getInstance()->seach_DFS_A(
            myRow(), myCol(), ObjectBase::rowOf(hero->getPosition()),
            ObjectBase::colOf(hero->getPosition()), levelGrid(), path);
    }
    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    if (path.size() < 2) {
        path.clear();
        setAction(0, true);
        state = 0;
        return;
    }
    path.pop_back();
    setAction(alarmOn() ? 2 : 1, true);
    state = 1;
}

void ObjectEnemy::doMove() {
    if (moveFramesLeft == 0) {
        if (path.empty()) {
            stateFrames = 0;
            moveFramesLeft = 0;
            prevState = state;
            // The draw comes first, every time, so the random sequence does not depend on
            // the tutorial step.
            if (Tools::isHappened(15) && uiData::teachIndex > 2) {
                setPreScanData();
                state = 5;
            } else {
                path.clear();
                state = 0;
            }
            setAction(0, true);
            return;
        }
        int frames = 40;
        if (alarmOn()) {
            frames = 20;
            setAction(2, true);
        }
        const _NODE next = path.back();
        const nv::Vec2 pos = getPosition();
        nv::Vec2 target = ObjectBase::cellCenter(next.row, next.col);
        moveFramesLeft = frames;
        moveStep = (target - pos) / float(frames);
        path.pop_back();
        facing = -Tools::getRad(pos, target) * kRadToDeg;
        applyFacing();
    }
    setPosition(getPosition() + moveStep);
    --moveFramesLeft;
}

void ObjectEnemy::setPreScanData() {
    scanFrom = bodyRotation();
    for (int i = 0; i < 100; ++i) {
        faceDirection(Tools::getRandomInt(4));
        if (getScanMovePath()) break;
    }
    scanTo = bodyRotation();
    facing = scanFrom;
    applyFacing();
    scanStep = (scanTo - scanFrom < 0) ? -0.5f : 0.5f;
    scanFramesLeft = int(std::fabs((scanTo - scanFrom) * 2));
}

bool ObjectEnemy::checkAttHero(ObjPlayer* hero) {
    if (!hero || hero->checkIsDead() || state == 2 || state == 3 || state == 4) return false;
    return checkHeroIsInAttBox(hero);
}

bool ObjectEnemy::checkHeroIsInAttBox(ObjPlayer* hero) {
    if (!hero || hero->checkIsDead() || isDead) return false;
    const nv::Vec2 me = getPosition();
    const nv::Vec2 him = hero->getPosition();
    if (uiData::isRewardMode) {
        return state != 1 && Tools::getDistance(int(him.x - me.x), int(him.y - me.y)) < 480;
    }
    if (!Tools::isPointInSector(int(facing), int(me.x), int(me.y), 90, 240, int(him.x), int(him.y)))
        return false;
    // Fifteen samples along the full 240-pixel line: a wall beyond the hero hides it too.
    float a = Tools::getRad(me, him);
    const CollisionGrid& grid = levelGrid();
    for (int i = 1; i <= 15; ++i) {
        nv::Vec2 p = Tools::getXY(me, float(16 * i), a);
        if (!ObjectBase::checkCanMoveTileXY(ObjectBase::rowOf(p), ObjectBase::colOf(p), grid))
            return false;
    }
    facing = -a * kRadToDeg;
    applyFacing();
    return true;
}

nv::Rect ObjectEnemy::getCollBox() const {
    const nv::Vec2& p = getPosition();
    return nv::Rect(p.x - 40, p.y - 40, 80, 80);
}

bool ObjectEnemy::KillByHero(ObjPlayer* hero) {
    if (!hero || hero->checkIsDead() || state == 3) return false;
    if (!hero->getCollBox().intersectsRect(getCollBox())) return false;
    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    setAction(5, false);
    isDead = true;
    setLocalZOrder(49);
    state = 3;
    return true;
}

void ObjectEnemy::EndOfAction() {
    if (state != 4 && state != 2) return;
    if (uiData::isRewardMode) {
        getFollowHeroPath();
        return;
    }
    bool inSight = checkHeroIsInAttBox(levelHero());
    stateFrames = 0;
    moveFramesLeft = 0;
    prevState = state;
    if (inSight) {
        playSound("soundkiller/att_gun.mp3");
        setAction(4, true);
        state = 2;
    } else {
        path.clear();
        setAction(0, true);
        state = 0;
    }
}
