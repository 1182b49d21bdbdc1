// What follows a won or lost level. This plain flow keeps levels following one another
// until the result panels take over: a win saves the next level and starts it after the
// 2.0 s wait; a loss goes home.
#include <algorithm>

#include "data/uiData.h"
#include "data/uiRms.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "level/LayerKiller.h"

void LayerKiller::DelayGameWinLogic() {
    runAction(nv::Sequence::create({nv::DelayTime::create(2.0f), nv::CallFunc::create([] {
                                        uiData::curMapID = std::min(uiData::curMapID + 1, 499);
                                        uiRms::writeRMS();
                                        nv::Director::getInstance()->replaceScene(
                                            LayerKiller::createScene());
                                    })}));
}

void LayerKiller::DelayGameFailLogic() {
    nv::Director::getInstance()->replaceScene(homeSceneFactory());
}
