// Opens a level straight after launch, as if the home screen had started it.
#include "app/LevelShortcut.h"

#include "data/uiData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/LayerKiller.h"
#include "level/actors/ObjPlayer.h"
#include "level/actors/ObjectBase.h"
#include "screens/LayerMainUI.h"

void openLevelShortcut(int level) {
    if (level == 0) return;
    uiData::getInstance();
    if (level < 0) {
        uiData::teachIndex = 0;
    } else {
        uiData::curMapID = level - 1;
        if (uiData::teachIndex <= 2) uiData::teachIndex = 3;
    }
    // The home screen, skipped here, is what routes reward videos into the mailbox.
    LayerMainUI::installRewardCallback();
    nv::Director::getInstance()->replaceScene(LayerKiller::createScene());
}

void openMapShortcut(const std::string& file, int level) {
    LayerKiller::mapFileOverride = file;
    openLevelShortcut(level);
}

bool rebuildRunningLevel() {
    LayerKiller* old = LayerKiller::instance;
    nv::Scene* running = nv::Director::getInstance()->getRunningScene();
    if (!old || !old->hero || !running || old->getParent() != running) return false;
    // The cell in the old map's tile size: the new map may have another.
    const int row = ObjectBase::rowOf(old->hero->getPosition());
    const int col = ObjectBase::colOf(old->hero->getPosition());
    nv::Scene* scene = LayerKiller::createScene();
    LayerKiller* level = LayerKiller::instance;
    if (level && level != old && level->hero && row >= 0 && col >= 0 &&
        row < int(level->collGrid.size()) && col < int(level->collGrid[size_t(row)].size()) &&
        level->collGrid[size_t(row)][size_t(col)] == 0) {
        level->heroPath.clear();
        level->AddPathPoint();
        level->hero->setMapRowCol(row, col);
        level->hero->setState(0);
        level->updateViewCenter();
    }
    nv::Director::getInstance()->replaceScene(scene);
    return true;
}
