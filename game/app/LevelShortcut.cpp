// Opens a level straight after launch, as if the home screen had started it.
#include "app/LevelShortcut.h"

#include "data/uiData.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"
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
