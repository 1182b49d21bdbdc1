// The reward videos one screen has asked the host for. The host's result reaches the
// screen through the store's mailbox; it is acted on only when this screen asked for that
// video and has not yet been answered for that request, so a result nobody asked for (an
// ad library reporting twice, a stray number) pays nothing: it is logged and dropped.
// Game thread only.
#pragma once

#include <cstdint>

class RewardRequest {
public:
    struct Result {
        int number = -1;  // -1: nothing to act on
        bool watched = false;
    };

    // Marks video `number` as asked for; call it just before the host is asked.
    void asked(int number);
    bool isAsked(int number) const;

    // Takes a result for one of the videos `first`..`last` out of the mailbox (other
    // numbers stay there for the screen they belong to). A result this screen asked for
    // ends the request and is returned; any other in that range is logged and dropped.
    Result take(int first, int last);
    Result take(int number) { return take(number, number); }

private:
    uint32_t asked_ = 0;  // bit n: video n asked for and not yet answered
};
