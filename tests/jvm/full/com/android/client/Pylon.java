// The host class as the app provides it: every static method the game calls, each
// recording its call as "name(arg,arg)" so the test can compare names and arguments.
package com.android.client;

import java.util.ArrayList;
import java.util.List;

public class Pylon {
    public static final List<String> calls = new ArrayList<>();
    public static boolean rewardAnswer = true;
    public static boolean fullAnswer = true;

    static synchronized void record(String call) { calls.add(call); }

    // Calls on other host classes join the same list, so the order across classes shows.
    public static void note(String call) { record(call); }

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static boolean hasRewardAd() { record("hasRewardAd()"); return rewardAnswer; }
    public static void showRewardAd(String placement, int number) {
        record("showRewardAd(" + placement + "," + number + ")");
    }
    public static void showRewardAd(int number) { record("showRewardAd(" + number + ")"); }
    public static boolean hasFull(String placement) {
        record("hasFull(" + placement + ")");
        return fullAnswer;
    }
    public static void loadFullAd(String placement) { record("loadFullAd(" + placement + ")"); }
    public static void showFullAd(String placement) { record("showFullAd(" + placement + ")"); }
    public static void showBanner(int position) { record("showBanner(" + position + ")"); }
    public static void closeBanner() { record("closeBanner()"); }
    public static void trackEvent(String event, String label) {
        record("trackEvent(" + event + "," + label + ")");
    }
    public static void onQuit() { record("onQuit()"); }
    public static void rate() { record("rate()"); }
    public static void support(String address, String text) {
        record("support(" + address + "," + text + ")");
    }

    // Loads the game library on behalf of this class's loader, as the app's activity does.
    public static void loadLibrary(String path) { System.load(path); }

    // The host's reward-video result, implemented by the game library.
    public static native void rr(boolean watched, int number);
}
