// LayerTeach: the overlay's build (darkening panel with a hole), the highlighted cell's
// rectangle in the shared list, the tap test through the camera offset and the skip button.
#include "level/LayerTeach.h"

#include <algorithm>
#include <string>

#include "data/uiData.h"
#include "engine/content/SceneReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Button.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "level/LayerKiller.h"
#include "level/SightFan.h"
#include "level/actors/ObjectEnemy.h"
#include "screens/uiTools.h"
#include "sound/MusicHelper.h"

const int LayerTeach::TEACH_ID_0_ITEMS[2] = {10, 4};
const int LayerTeach::TEACH_ID_1_ITEMS[2] = {7, 6};
const int LayerTeach::TEACH_ID_2_ITEMS[2] = {4, 1};
std::vector<nv::Rect> LayerTeach::vecTouchRects;

LayerTeach* LayerTeach::create(int id) {
    return nv::createWith(&LayerTeach::initWithId, id);
}

nv::Vec2 LayerTeach::cellOf(int id) {
    const int* cell = id == 0 ? TEACH_ID_0_ITEMS : id == 1 ? TEACH_ID_1_ITEMS : TEACH_ID_2_ITEMS;
    return nv::Vec2(float(cell[0]), float(cell[1]));
}

bool LayerTeach::initWithId(int id) {
    if (!LayerBase::init()) return false;
    if (id < 0 || id >= kStepCount) {
        NVLOGE("tutorial overlay: no step %d", id);
        return false;
    }
    step = id;
    const std::string file = "Layer_Teach_ID_" + std::to_string(id) + ".csb";
    rootNode = nv::SceneReader::createNode(file);
    // Without its picture the overlay would darken nothing yet hold every touch.
    if (!rootNode) return false;
    uiTools::playTimeLineAni(rootNode, file, true);

    if (auto* skip = dynamic_cast<nv::Button*>(rootNode->getChildByName("Button_Continue")))
        skip->addTouchEventListener(
            [this](nv::Ref* sender, TouchEventType type) { menuContinueCallback(sender, type); });

    nv::RefPtr<nv::Node> panel(rootNode->getChildByName("Panel_bg"));
    stencilSprite = rootNode->getChildByName("Sprite_sencil");
    clickNode = uiTools::seekNodeByName(rootNode, "Node_Click");
    if (!panel || !stencilSprite || !clickNode) {
        NVLOGE("scene file %s: needs Panel_bg, Sprite_sencil and Node_Click", file.c_str());
        return false;
    }
    panel->removeFromParentAndCleanup(false);
    stencilSprite->removeFromParentAndCleanup(false);

    // The panel darkens everything except where the stencil draws: the hole, and the guards'
    // cones (added as the guards are followed), so the light the hint speaks of shows.
    stencil_ = nv::Node::create();
    stencil_->addChild(stencilSprite.get());
    auto* clip = nv::ClippingNode::create(stencil_.get());
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(panel.get());
    addChild(clip);
    addChild(rootNode);  // the hand and the hint above the darkened panel

    rootNode->setAnchorPoint(nv::Vec2(0.5f, 0.5f));
    rootNode->setPosition(360, 640);

    const nv::Vec2 cell = cellOf(id);
    const float w = float(uiData::curTiledWidth), h = float(uiData::curTiledHight);
    touchRect_ = nv::Rect(cell.x * w, cell.y * h, w, h);
    vecTouchRects.push_back(touchRect_);
    rectAdded_ = true;

    uiTools::uiOpenEffect(rootNode, nullptr, 0.3f, 0.3f, 0.3f);
    return true;
}

LayerTeach::~LayerTeach() {
    if (!rectAdded_) return;
    // An overlay of a level being replaced can outlive the next level's overlay: take out
    // one copy of this overlay's own rectangle only, never the first one in the list.
    auto it = std::find(vecTouchRects.begin(), vecTouchRects.end(), touchRect_);
    if (it != vecTouchRects.end()) vecTouchRects.erase(it);
}

bool LayerTeach::checkIsTouchIn(const nv::Vec2& screenPoint) const {
    const nv::Vec2 offset{float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY)};
    for (const nv::Rect& r : vecTouchRects)
        if (nv::Rect(r.origin + offset, r.size).containsPoint(screenPoint)) return true;
    return false;
}

void LayerTeach::ModifyClickPos() {
    if (vecTouchRects.empty() || !rectAdded_) return;
    // This overlay's own cell: while an older overlay lingers the list holds two.
    const nv::Vec2 centre(
        touchRect_.origin.x + float(LayerKiller::MapLeftX + uiData::curTiledWidth / 2),
        touchRect_.origin.y + float(LayerKiller::MapLeftY + uiData::curTiledHight / 2));
    stencilSprite->setPosition(centre);
    clickNode->setPosition(centre);
    followGuardCones(nv::Vec2(float(LayerKiller::MapLeftX), float(LayerKiller::MapLeftY)));
}

// One cone per guard in the stencil, on the guard's light: where it stands, the way it
// faces, gone once it is dead. Each is a solid copy of the cone cut at the walls as the
// guard's own light is, so the hole shows the lit floor and nothing behind a wall.
void LayerTeach::followGuardCones(const nv::Vec2& cameraOffset) {
    LayerKiller* level = LayerKiller::instance;
    if (!level || !stencil_) return;
    if (!coneLayer_) {
        coneLayer_ = nv::Node::create();
        stencil_->addChild(coneLayer_);
    }
    coneLayer_->setPosition(cameraOffset);
    while (coneHoles_.size() < level->enemies.size()) addConeHole();
    for (size_t i = 0; i < level->enemies.size(); ++i) {
        const ObjectEnemy* guard = level->enemies[i];
        const nv::Node* light = guard->lightNode;
        nv::Node* hole = coneHoles_[i];
        hole->setVisible(light && !guard->checkIsDead());
        if (!light) continue;
        hole->setPosition(guard->getPosition());
        hole->setRotation(light->getRotation());
    }
}

void LayerTeach::addConeHole() {
    auto* hole = nv::Node::create();
    coneLayer_->addChild(hole);
    coneHoles_.push_back(hole);
    auto* cone = nv::Sprite::create("res/teach/cone_hole.png");
    if (!cone) return;
    cone->setAnchorPoint(nv::Vec2(0.0f, 0.5f));
    hole->addChild(cone);
    LayerKiller* level = LayerKiller::instance;
    if (SightFan* fan = SightFan::create(cone, &level->collGrid, float(uiData::curTiledWidth),
                                         float(uiData::curTiledHight)))
        hole->addChild(fan);
}

bool LayerTeach::onTouchBegan(nv::Touch* touch, nv::Event*) {
    if (!checkIsTouchIn(touch->getLocation())) return true;  // swallowed: nothing reacts
    finishStep();
    return false;  // the level's own tap sends the hero to the cell
}

void LayerTeach::menuContinueCallback(nv::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::BEGAN) {
        uiTools::buttonPressed(dynamic_cast<nv::Node*>(sender));
    } else if (type == TouchEventType::ENDED) {
        finishStep();
    }
}

void LayerTeach::finishStep() {
    // Removing the overlay may free it while its own handler is still running.
    nv::RefPtr<LayerTeach> keepAlive(this);
    uiData::teachIndex += 1;
    removeFromParentAndCleanup(true);
}
