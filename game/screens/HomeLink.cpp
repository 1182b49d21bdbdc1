// HomeLink: the interim home of the home screen's counters.
#include "screens/HomeLink.h"

#include "level/LayerKiller.h"

nv::Scene* HomeLink::createHomeScene() {
    return LayerKiller::homeSceneFactory();
}

int& HomeLink::RewardZuan() {
    static int waiting = 0;
    return waiting;
}

int& HomeLink::failCount() {
    static int failures = 0;
    return failures;
}
