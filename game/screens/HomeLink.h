// Where the level's end flows and the win panel reach the home screen: the scene they go
// home to and the two counters the home screen owns, the diamonds waiting to fly in
// (RewardZuan) and the failures since the roles screen was last offered (failCount).
// While the home screen is not in the tree the counters are kept here; once it is, these
// functions forward to LayerMainUI and nothing else changes. Game thread only.
#pragma once

namespace nv {
class Scene;
}

struct HomeLink {
    // A new home screen (LayerKiller::homeSceneFactory until the home screen exists).
    static nv::Scene* createHomeScene();
    // LayerMainUI::RewardZuan and LayerMainUI::failCount.
    static int& RewardZuan();
    static int& failCount();
    static void addFailure() { failCount() += 1; }
};

// Routes the host's reward-video results into the data store's mailbox, as the home screen
// does when it is first built: the absence timer restarts, then the result, then the video
// number, in that order. For runs that open a level without passing the home screen.
void installRewardMailbox();
