// A host class from an older or broken app: most methods are missing, some have other
// signatures than the game expects, and two throw. The game must skip what it cannot
// resolve, count failed queries as false and leave no Java exception behind.
package com.android.client;

import java.util.ArrayList;
import java.util.List;

public class Pylon {
    public static final List<String> calls = new ArrayList<>();
    public static boolean rewardAnswer = true;
    public static boolean fullAnswer = true;

    static synchronized void record(String call) { calls.add(call); }

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    // Returns int where the game expects boolean: not the method it asks for.
    public static int hasRewardAd() { record("hasRewardAd()"); return 1; }
    // Only the one-argument form.
    public static void showRewardAd(int number) { record("showRewardAd(" + number + ")"); }
    public static boolean hasFull(String placement) {
        record("hasFull(" + placement + ")");
        throw new IllegalStateException("no ad network");
    }
    public static void closeBanner() {
        record("closeBanner()");
        throw new RuntimeException("banner view gone");
    }
    // One argument fewer than the game passes.
    public static void trackEvent(String event) { record("trackEvent(" + event + ")"); }
    // Not static: a static lookup does not find it.
    public void rate() { record("rate()"); }

    public static native void rr(boolean watched, int number);
}
