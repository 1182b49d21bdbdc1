// Building a level from its map: grid, hero, door, guards, light mask, HUD and mini-map.
#include "level/LayerKiller.h"

#include <algorithm>
#include "data/uiData.h"
#include "engine/action/ActionInstant.h"
#include "engine/content/SceneReader.h"
#include "engine/content/Timeline.h"
#include "engine/core/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LoadingBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/StampLayer.h"
#include "engine/scene/TextAtlas.h"
#include "engine/scene/TileMap.h"
#include "host/HostBridge.h"
#include "level/LayerTeach.h"
#include "level/LevelMap.h"
#include "level/SightFan.h"
#include "level/actors/ObjEffectExp.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "level/actors/ObjectDoor.h"
#include "level/actors/ObjectEnemy.h"
#include "level/actors/ObjectZuan.h"
#include "screens/uiTools.h"
#include "sound/MusicHelper.h"
#include "util/Tools.h"

LayerKiller* LayerKiller::instance = nullptr;
// The screens start a level through this factory, and show the level's numbered effects.
LevelFlow::SceneFactory LevelFlow::levelScene = &LayerKiller::createScene;
LayerBase::EffectMaker LayerBase::effectMaker = [](int number) -> nv::Node* {
    return ObjEffectExp::create(number);
};
int LayerKiller::MapLeftX = 0;
int LayerKiller::MapLeftY = 0;

namespace {
// Until the home screen is there: a dark scene with one line of explanation in the log.
nv::Scene* plainErrorScene() {
    auto* scene = nv::Scene::create();
    scene->addChild(nv::LayerColor::create(nv::Color4B{20, 10, 10, 255}));
    return scene;
}
}  // namespace

LayerKiller::SceneFactory LayerKiller::homeSceneFactory = plainErrorScene;
std::string LayerKiller::mapFileOverride;

namespace {
// The start banner: in the HUD's top bar over the level's own pill (it names the level),
// clear of the kill counter and the mini-map, at a size that fits in the bar, a little
// see-through. Like every HUD piece it stays above y 1160, over no guard that sees the hero.
constexpr float kStartBannerX = 158.0f;
constexpr float kStartBannerY = 1220.0f;
constexpr float kStartBannerScale = 0.5f;
constexpr uint8_t kStartBannerOpacity = 225;
constexpr float kRewardGemRoom = 6.0f;
// Mini-map walls: a steel grey that reads against the panel's night blue.
const nv::Color3B kMinMapWall{96, 118, 156};
const char* const kMinMapWalls = "res/gamerun/minmap/walls.png";
}  // namespace

nv::Scene* LayerKiller::createScene() {
    auto* scene = nv::Scene::create();
    if (LayerKiller* level = LayerKiller::create()) scene->addChild(level);
    return scene;
}

LayerKiller* LayerKiller::create() {
    return nv::createWith(&LayerKiller::init);
}

LayerKiller::LayerKiller() {
    instance = this;
    current = this;
    lightLayer = nv::Node::create();
    uiData::isRewardMode = (uiData::curMapID + 1) % 10 == 0;
    isInPauseGame = false;
}

LayerKiller::~LayerKiller() {
    // The next level is built before this one goes: leave its pointer alone.
    if (instance == this) instance = nullptr;
    if (current == this) current = nullptr;
}

bool LayerKiller::init() {
    if (!LayerBase::init()) return false;
    rootNode = nv::Node::create();
    addChild(rootNode);

    if (uiData::isRewardMode)
        mapFile_ = formatName("map/map_reward_%d.tmx", Tools::getRandomInt(3) + 1);
    else
        mapFile_ = formatName("map/map_%d.tmx", uiData::curMapID + 1);
    const bool teaching = uiData::teachIndex <= 2;
    if (teaching) {
        uiData::teachIndex = 0;
        mapFile_ = "map/map_teach.tmx";
        teachTaps = 1;
    }
    if (!mapFileOverride.empty()) mapFile_ = mapFileOverride;

    if (!loadMap()) return true;  // the content error is reported; the level stays idle
    // The overlay measures its cell with the tile size of this map, so it follows the load.
    if (teaching) addTeachOverlay(0);
    rootNode->addChild(tileMap, 0);
    addHeroToMap();
    addDoorsToMap();
    addEnemysToMap();
    setClipLightAll();
    addHud();

    MusicHelper::shared()->playEffect("soundkiller/start_level.mp3", false);
    // The start banner runs over the HUD's top bar, not over the middle of the map: play is
    // live from the first frame, and on the tutorial map the overlay's box lies below it.
    nv::Vec2 startAt(kStartBannerX,
                     kStartBannerY + (uiData::mobile_NeedUpUI ? float(uiData::mobileOffY) : 0.0f));
    if (uiData::isRewardMode)
        addEffectRewardMode(startAt);
    else
        addEffectLevelStart(startAt);
    scheduleUpdate();
    Pylon::trackEvent("level_all_start_today");
    return true;
}

void LayerKiller::addHud() {
    static const char* const kHudFile = "Scene_UI_Killer.csb";
    hudRoot = nv::SceneReader::createNode(kHudFile);
    // An unreadable HUD file is logged by the reader; a readable one missing a node the
    // level uses is logged here. The level plays on without what is missing.
    nv::Node* hudFile = hudRoot;
    if (!hudRoot) hudRoot = nv::Node::create();
    addChild(hudRoot, 100);
    killLabel = dynamic_cast<nv::TextAtlas*>(
        uiTools::seekNodeInFile(hudFile, "AtlasLabel_enemy_num", kHudFile));
    levelLabel =
        dynamic_cast<nv::TextAtlas*>(uiTools::seekNodeInFile(hudFile, "AtlasLabel_Lv", kHudFile));
    minMapPanel = uiTools::seekNodeInFile(hudFile, "Panel_min_map", kHudFile);
    alarmMark = uiTools::seekNodeInFile(hudFile, "Sprite_alarm", kHudFile);
    if (alarmMark)
        alarmBar = dynamic_cast<nv::LoadingBar*>(alarmMark->getChildByName("LoadingBar_alarm"));
    lifeBar = dynamic_cast<nv::LoadingBar*>(
        uiTools::seekNodeInFile(hudFile, "LoadingBar_life", kHudFile));
    if (minMapPanel) {
        minMapHero = minMapPanel->getChildByName("Sprite_hero");
        if (nv::Node* anim = minMapPanel->getChildByName("ProjectNode_m"))
            if (auto* tl = nv::SceneReader::createTimeline("Node_min_map_ani.csb")) {
                anim->runAction(tl);
                tl->gotoFrameAndPlay(0, true);
            }
    }
    initMinMap();
    if (uiData::mobile_NeedUpUI)
        hudRoot->setPositionY(hudRoot->getPositionY() + float(uiData::mobileOffY));
}

bool LayerKiller::loadMap() {
    // A map too large for the level is refused from its header, before its tiles are read.
    std::optional<nv::TmxMap> data = nv::TileMap::loadMapData(mapFile_, kLevelMapMaxSide);
    if (!data) {
        // The map reader has logged the file and its fault: one more line only says where
        // the game goes.
        NVLOGW("level map %s unreadable; back to the home screen", mapFile_.c_str());
        leaveForHome();
        return false;
    }
    // Checked before any node is built from it.
    std::vector<std::string> missing = checkLevelMapContent(*data);
    if (!missing.empty()) {
        reportContentError(missing.front());
        return false;
    }
    tileMap = nv::TileMap::createWithMap(std::move(*data));
    if (!tileMap) {
        reportContentError("its tile layers cannot be built");
        return false;
    }
    backgroundLayer = tileMap->getLayer(kLayerBackground);
    collisionLayer = tileMap->getLayer(kLayerCollision);
    collisionLayer->setVisible(false);
    playerGroup = tileMap->getObjectGroup(kGroupPlayer);
    LoadMapCollData();
    return true;
}

void LayerKiller::reportContentError(const std::string& what) {
    NVLOGE("level map %s: %s; back to the home screen", mapFile_.c_str(), what.c_str());
    leaveForHome();
}

void LayerKiller::leaveForHome() {
    won = true;  // nothing of the level runs
    runAction(nv::CallFunc::create(
        [] { nv::Director::getInstance()->replaceScene(homeSceneFactory()); }));
}

void LayerKiller::addTeachOverlay(int id) {
    if (LayerTeach* overlay = LayerTeach::create(id)) addChild(overlay, 999, LayerTeach::kTag);
}

void LayerKiller::LoadMapCollData() {
    LevelMapGeometry g = levelMapGeometry(tileMap->getMapData());
    uiData::curTiledWidth = g.curTiledWidth;
    uiData::curTiledHight = g.curTiledHight;
    uiData::curTiledRowMax = g.curTiledRowMax;
    uiData::curTiledColMax = g.curTiledColMax;
    uiData::curMapWidth = g.curMapWidth;
    uiData::curMapHight = g.curMapHight;
    collGrid = buildCollisionGrid(tileMap->getMapData());
}

void LayerKiller::addHeroToMap() {
    nv::ValueMap player = playerGroup->getObject("Player");
    hero = ObjPlayer::create(uiData::curPlayerID);
    hero->setMapXY(player["x"].asInt(), player["y"].asInt());
    rootNode->addChild(hero, 51);

    // The entrance: one step up from the spawn cell.
    int r = ObjectBase::rowOf(hero->getPosition());
    int c = ObjectBase::colOf(hero->getPosition());
    heroPath.clear();
    heroPath.push_back(_NODE{r, c + 1, 0, 0, 2});
    heroPath.push_back(_NODE{r, c, 0, 0, 0});
    movePlayer();
}

void LayerKiller::addDoorsToMap() {
    nv::ValueMap door = tileMap->getObjectGroup(kGroupDoors)->getObject("Door_0");
    ObjectDoor* d = ObjectDoor::create(0);
    d->setMapXY(door["x"].asInt(), door["y"].asInt());
    rootNode->addChild(d, 46);
}

void LayerKiller::addEnemysToMap() {
    int id = uiData::curMapID;
    int n = id < 20    ? 1
            : id < 50  ? 2
            : id < 100 ? 3
            : id < 150 ? 4
            : id < 200 ? 5
            : id < 250 ? 6
            : id < 300 ? 7
                       : 4;
    int kind = Tools::getRandomInt(n);
    nv::TileMapObjectGroup* group = tileMap->getObjectGroup(kGroupEnemys);
    // "Enemy1" .. "EnemyN" found in one pass: a lookup by name per guard is quadratic.
    for (const nv::ValueMap* found : guardsInOrder(group->getObjects())) {
        nv::ValueMap obj = found ? *found : nv::ValueMap{};
        // Clamped before the step to 0..3, so that no rotation can overflow.
        int dir = std::clamp(obj["rotation"].asInt(), 1, 4) - 1;
        ObjectEnemy* guard = ObjectEnemy::create(kind, dir);
        guard->setMapXY(obj["x"].asInt(), obj["y"].asInt());
        rootNode->addChild(guard, 53);
        enemies.push_back(guard);
    }
    enemyTotal = int(enemies.size());
}

void LayerKiller::setClipLightAll() {
    // The mask: the box picture on every non-floor cell, drawn as one block.
    auto* stencil = nv::StampLayer::create("res/build_box.png");
    stencil->setPosition(0, 0);
    stencil->setAnchorPoint(nv::Vec2(0, 0));
    for (size_t row = 0; row < collGrid.size(); ++row)
        for (size_t col = 0; col < collGrid[row].size(); ++col)
            if (collGrid[row][col] >= 1)
                stencil->addStamp(ObjectBase::cellCenter(int(row), int(col)));
    // Each cone is drawn cut to what its guard can see; the mask still covers the wall
    // cells and the other non-floor cells the cone's fan does not stop at. A reward level's
    // guards notice the hero all round, walls or not: their ring is no cone to cut.
    for (ObjectEnemy* guard : enemies) {
        if (uiData::isRewardMode) break;
        if (!guard->lightNode) continue;
        auto* cone = dynamic_cast<nv::Sprite*>(guard->lightNode->getChildByName("Sprite_light"));
        if (SightFan* fan = SightFan::create(cone, &collGrid, float(uiData::curTiledWidth),
                                             float(uiData::curTiledHight)))
            guard->lightNode->addChild(fan);
    }
    auto* clip = nv::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    clip->addChild(lightLayer);
    rootNode->addChild(clip, 52);
}

void LayerKiller::initMinMap() {
    if (minMapHero) minMapHero->setLocalZOrder(1);
    if (minMapPanel) {
        addMinMapWalls();
        for (ObjectEnemy* guard : enemies) {
            if (guard->checkIsDead()) continue;
            auto* dot = nv::Sprite::create("res/gamerun/minmap/p_enemy.png");
            minMapPanel->addChild(dot);
            minMapEnemies.emplace_back(dot);
        }
    }
    modifyMinMap();
}

// The walls (value 1) in the mini-map's 86 x 90 area, under the dots, painted once per
// level into the walls picture at the screen's own pixels and drawn as one sprite: a pixel
// is wall where its centre lies over a wall cell, the pixels the cells' quads would cover.
// The picture is a frame of the HUD's atlas, so the sprite joins the HUD's batch, and the
// renderer writes the pixels again after a lost context.
void LayerKiller::addMinMapWalls() {
    const size_t rows = collGrid.size();
    const size_t cols = rows ? collGrid[0].size() : 0;
    if (rows == 0 || cols == 0) return;
    nv::Texture* picture = nv::TextureCache::getInstance().addImage(kMinMapWalls);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;
    const nv::GLView* view = nv::Director::getInstance()->getOpenGLView();
    const float perUnit = view && view->getScaleX() > 0 ? view->getScaleX() : 1.0f;
    const int w = std::clamp(int(std::lround(86.0f * perUnit)), 1, picture->width());
    const int h = std::clamp(int(std::lround(90.0f * perUnit)), 1, picture->height());
    nv::Image pixels{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
    for (int y = 0; y < h; ++y) {
        // Picture rows run from the top; map columns from the bottom.
        const size_t col = std::min(
            cols - 1, size_t((90.0f - (float(y) + 0.5f) * 90.0f / float(h)) * float(cols) / 90.0f));
        for (int x = 0; x < w; ++x) {
            const size_t row = std::min(
                rows - 1, size_t((float(x) + 0.5f) * 86.0f / float(w) * float(rows) / 86.0f));
            if (col >= collGrid[row].size() || collGrid[row][col] != 1) continue;
            std::fill_n(&pixels.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], 4, uint8_t(255));
        }
    }
    picture->overwritePixels(pixels);
    auto* walls = nv::Sprite::createWithTexture(picture, nv::Rect(0, 0, float(w), float(h)));
    walls->setAnchorPoint(nv::Vec2(0, 0));
    walls->setScale(86.0f / float(w), 90.0f / float(h));
    walls->setColor(kMinMapWall);
    minMapPanel->addChild(walls);
    minMapWalls = walls;
}

void LayerKiller::modifyMinMap() {
    if (!hero || uiData::curMapWidth == 0 || uiData::curMapHight == 0) return;
    auto scaled = [](const nv::Vec2& p) {
        return nv::Vec2(p.x * 86.0f / float(uiData::curMapWidth),
                        p.y * 90.0f / float(uiData::curMapHight));
    };
    if (minMapHero) {
        minMapHero->setPosition(scaled(hero->getPosition()));
        minMapHero->setRotation(hero->facing);
    }
    for (size_t i = 0; i < enemies.size() && i < minMapEnemies.size(); ++i) {
        nv::Sprite* dot = minMapEnemies[i];
        if (enemies[i]->checkIsDead()) {
            dot->setVisible(false);
        } else {
            dot->setVisible(true);
            dot->setPosition(scaled(enemies[i]->getPosition()));
        }
    }
}

void LayerKiller::addEffectRewardMode(const nv::Vec2& point) {
    if (ObjEffectExp* e = ObjEffectExp::create(9)) {
        // The bonus banner wears a gem on its top edge: a little lower, so it stays on screen.
        e->setPosition(point - nv::Vec2(0, kRewardGemRoom));
        e->setScale(kStartBannerScale);
        e->setOpacity(kStartBannerOpacity);
        addChild(e, 999);
    }
}

void LayerKiller::addEffectLevelStart(const nv::Vec2& point) {
    if (ObjEffectExp* e = ObjEffectExp::create(11)) {
        e->setPosition(point);
        e->setScale(kStartBannerScale);
        e->setOpacity(kStartBannerOpacity);
        addChild(e, 999);
    }
}
