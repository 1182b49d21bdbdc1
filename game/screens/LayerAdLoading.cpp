// LayerAdLoading: the cover's scene file, the two interstitial requests and the hand-back.
#include "screens/LayerAdLoading.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/content/SceneReader.h"
#include "engine/content/Timeline.h"
#include "host/HostBridge.h"
#include "screens/uiTools.h"

LayerAdLoading* LayerAdLoading::create() {
    return nv::createWith(&LayerAdLoading::init);
}

bool LayerAdLoading::init() {
    if (!LayerBase::init()) return false;
    rootNode = nv::SceneReader::createNode(kSceneFile);
    if (rootNode) addChild(rootNode);
    // The cover darkens the whole screen: what it covers, darkened, need not be drawn
    // afresh every frame while the spinner turns over it.
    if (nv::Node* cover = rootNode ? rootNode->getChildByName(kCoverNode) : nullptr)
        cover->setBackdrop(true);
    timeline = uiTools::playTimeLineAni(this, kSceneFile, true);
    if (timeline) {
        timeline->setLastFrameCallFunc([this] { EndOffAni(); });
    } else {
        // Without its animation the cover would stay up for ever and hold every touch: it
        // goes straight on to the interstitial on its first frame instead (the reader has
        // logged the fault).
        runAction(nv::Sequence::create(
            {nv::DelayTime::create(0.0f), nv::CallFunc::create([this] { EndOffAni(); })}));
    }
    Pylon::loadFullAd(kPlacement);
    return true;
}

bool LayerAdLoading::onTouchBegan(nv::Touch*, nv::Event*) {
    return true;
}

void LayerAdLoading::setEndAniCallFunc(std::function<void()> callback) {
    endCallback = std::move(callback);
}

void LayerAdLoading::EndOffAni() {
    // The timeline loops on screen during the wait; only its first pass counts.
    if (timeline) timeline->clearLastFrameCallFunc();
    Pylon::showFullAd(kPlacement);
    runAction(nv::Sequence::create({nv::DelayTime::create(kHandBackDelay),
                                    nv::CallFunc::create([this] { RemoveAdLoading(); })}));
}

void LayerAdLoading::RemoveAdLoading() {
    // The callback may remove whoever holds the cover (the settings panel closes itself),
    // which would free the cover while it is still at work here.
    nv::RefPtr<LayerAdLoading> keepAlive(this);
    if (endCallback) {
        auto callback = std::move(endCallback);
        endCallback = nullptr;
        callback();
    }
    if (getParent()) removeFromParent();
}
