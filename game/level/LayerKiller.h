// The level scene: the layer on which one level is played. It builds the collision grid
// and the actors from the level's map, runs the per-frame rules (taps, hero path, kills,
// alarm, diamonds, HUD), moves the camera and draws the path arrows, and hands a won or
// lost level to the end flows. Actors and result panels reach it through `instance`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "level/path/PathNode.h"
#include "screens/LayerBase.h"
#include "screens/LevelFlow.h"

namespace nv {
class LoadingBar;
class Scene;
class Sprite;
class TextAtlas;
class TileMap;
class TileMapLayer;
class TileMapObjectGroup;
}  // namespace nv

class ObjPlayer;
class ObjectEnemy;
class ObjectZuan;

// The screens reach it as a LevelFlow (isInPauseGame is LevelFlow's).
class LayerKiller : public LayerBase, public LevelFlow {
public:
    // The level being played; cleared by its destructor only if it still points at it.
    static LayerKiller* instance;
    // The world node's position: the camera offset. A screen point = map point + offset.
    static int MapLeftX, MapLeftY;

    // A scene whose only child is a new level for uiData::curMapID.
    static nv::Scene* createScene();
    static LayerKiller* create();

    LayerKiller();
    ~LayerKiller() override;
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(nv::Touch* touch, nv::Event* event) override;

    // --- Build steps, in the order init runs them ------------------------------------
    void LoadMapCollData();
    void addHeroToMap();
    void addDoorsToMap();
    void addEnemysToMap();
    void setClipLightAll();
    // The HUD file's labels, life bar and mini map, raised on tall screens.
    void addHud();
    void initMinMap();
    void modifyMinMap();
    void addEffectRewardMode(const nv::Vec2& point);
    void addEffectLevelStart(const nv::Vec2& point);

    // --- Play ------------------------------------------------------------------------
    void movePlayer();
    // Starts or restarts the alarm's 1000 frames (a sighting or a kill).
    void raiseAlarm();
    bool autoAttEnemy(ObjPlayer* hero, ObjectEnemy* guard);
    // How near (pixels) a standing hero must be for autoAttEnemy to lock onto a guard.
    static int autoLockReach();
    void followLockEnemy();
    void addZuan(int count, int x, int y, bool held);
    static void getZuanBorns(int row, int col, std::vector<_NODE>& cells);
    void addShowNum(nv::Node* parent, int value, const nv::Vec2& point, int kind);
    void EndOfAddNumActDelay(nv::Node* node, int value);
    void updateShowScore();
    void SoundPickupZuan();
    void addTeachClickEnemy2();

    // --- Camera and path arrows ------------------------------------------------------
    void updateViewCenter();
    nv::Vec2 getViewPointCenter(const nv::Vec2& point);
    void AddPathPoint();
    void updatePathPoint();
    // The screen rectangles (design units, origin bottom-left, as the camera offset) that
    // hide the map now: the HUD's pills, life bar and mini-map, and each banner while it
    // is drawn. A guard inside one is out of the player's sight.
    std::vector<nv::Rect> coveredRects() const;

    // --- End flows (LevelEndFlows.cpp) ------------------------------------------------
    void DelayGameWinLogic();
    void SelectGameWinLogic();
    // Settles the win and opens the win panel; the argument is not used.
    void GameWinLogic(bool fromGift = false);
    void DelayGameFailLogic();
    void ShowLayerContinue();
    void ShowLayerFail();
    void ShowFullAdPreFail();
    void gotoSceneMain();
    void ContinueLiveSuccess() override;
    void ContinueLiveFail() override;
    void finishWinWithGift(int bonus) override;

    // --- Level state (the fields, in declaration order) ------------------------------
    nv::TileMap* tileMap = nullptr;
    nv::TileMapLayer* backgroundLayer = nullptr;
    nv::TileMapLayer* collisionLayer = nullptr;
    nv::TileMapObjectGroup* playerGroup = nullptr;
    nv::Node* hudRoot = nullptr;
    ObjPlayer* hero = nullptr;
    std::vector<ObjectEnemy*> enemies;  // map order; dead guards stay
    std::vector<ObjectZuan*> diamonds;
    CollisionGrid collGrid;  // grid[row][col]
    int pathStartRow = 0, pathStartCol = 0, pathEndRow = 0, pathEndCol = 0;
    std::vector<_NODE> heroPath;  // destination first, the next cell to enter last
    std::vector<nv::Node*> pathArrows;
    ObjectEnemy* lockEnemy = nullptr;
    nv::Node* arrowContainer = nullptr;
    nv::TextAtlas* levelLabel = nullptr;
    nv::TextAtlas* killLabel = nullptr;
    int killCount = 0;
    int enemyTotal = 1;
    bool won = false;
    bool lost = false;
    bool alarmFlag = false;
    int alarmFrames = 0;
    int giftBonus = 0;
    bool reviveOffered = false;
    int teachTaps = 1;
    int winAmount = 0;
    nv::RefPtr<nv::Node> lightLayer;  // every guard's light cone, masked by the walls
    nv::Node* minMapPanel = nullptr;
    nv::Node* minMapHero = nullptr;
    std::vector<nv::RefPtr<nv::Sprite>> minMapEnemies;
    // The map's walls on the mini-map, one sprite painted at the level's start.
    nv::Sprite* minMapWalls = nullptr;
    nv::LoadingBar* lifeBar = nullptr;   // HUD "LoadingBar_life": the hero's life
    nv::Node* alarmMark = nullptr;       // HUD "Sprite_alarm": shown while the alarm runs
    nv::LoadingBar* alarmBar = nullptr;  // its "LoadingBar_alarm": the time the alarm has left

    // Where a level with broken content sends the player (the home screen once it
    // exists); the default is a plain scene that says what went wrong.
    using SceneFactory = nv::Scene* (*)();
    static SceneFactory homeSceneFactory;
    // A map file played instead of the level's own (the runners' `--map FILE.tmx`): every
    // level built while it is set loads it, with the rules of uiData::curMapID. Empty = off.
    static std::string mapFileOverride;

    // The world node (the base's rootNode): map, arrows, actors, mask, popups.
    nv::Node* worldNode() const { return rootNode; }
    // The map file this level loaded.
    const std::string& mapFile() const { return mapFile_; }

private:
    bool loadMap();
    // One line naming the map and what it lacks, then the home screen next frame.
    // Nothing of the level runs; the home screen follows at the next frame.
    void leaveForHome();
    void reportContentError(const std::string& what);
    void addTeachOverlay(int id);
    void addMinMapWalls();
    void updateLifeBar();
    void updateAlarmMark();
    std::string mapFile_;
};
