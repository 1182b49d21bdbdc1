// Reward-video requests of a screen and the mailbox reads that honour only them.
#include "screens/RewardRequest.h"

#include "data/uiData.h"
#include "engine/core/Log.h"

namespace {

bool inRange(int number) {
    return number >= 0 && number < 32;
}

}  // namespace

void RewardRequest::asked(int number) {
    if (inRange(number)) asked_ |= uint32_t(1) << number;
}

bool RewardRequest::isAsked(int number) const {
    return inRange(number) && (asked_ >> number & 1u) != 0;
}

RewardRequest::Result RewardRequest::take(int first, int last) {
    // The host stores the result before the number, so the number is read first.
    const int number = uiData::RewardVideID.load();
    if (number < first || number > last || number < 0) return {};
    const bool watched = uiData::RewardResult.load();
    uiData::RewardResult.store(false);
    uiData::RewardVideID.store(-1);
    if (!isAsked(number)) {
        NVLOGW("reward video %d reported as %s with no request from this screen: ignored", number,
               watched ? "watched" : "not watched");
        return {};
    }
    asked_ &= ~(uint32_t(1) << number);
    return {number, watched};
}
