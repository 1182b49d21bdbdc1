// Loads the game library into a real Java VM and checks the host bridge end to end: the
// game's host calls arrive with the right names, signatures and arguments; a host class
// with methods missing turns those calls into no-ops (queries false, no crash, no Java
// exception left pending); and reward results sent by Pylon.rr from a Java thread reach
// the game thread with their matching number.
//   java -Dnv.lib=libnightvane.so -Dnv.testlib=libnightvane_jvmtest.so nvtest.HostBridgeTest full|partial
package nvtest;

import com.android.client.Pylon;
import java.util.Arrays;
import java.util.List;

public class HostBridgeTest {
    static native boolean callEveryHostMethod();
    static native int queryRewardAd();
    static native int queryFull(String placement);
    static native void trackFromNativeThread(String event);
    static native void installRewardProbe();
    static native int takeReward();

    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    static void checkCalls(List<String> expected, String what) {
        List<String> got = Pylon.takeCalls();
        check(got.equals(expected), what + "\n  expected " + expected + "\n  got      " + got);
    }

    static void fullHost() {
        check(!callEveryHostMethod(), "a Java exception was left pending");
        checkCalls(Arrays.asList(
                "hasRewardAd()", "showRewardAd(default,3)", "showRewardAd(9)",
                "hasFull(passlevel)", "loadFullAd(passlevel)", "showFullAd(passlevel)",
                "showBanner(4)", "closeBanner()", "trackEvent(upgrade_click,default,default)",
                "trackEvent(Level_failed,Level_7)", "onQuit()", "rate()",
                "support(help@example.org,I want to suggest / complain that:)", "vibrate(100)",
                "CloseVibrate()"),
                "every host call in order");

        boolean[] answers = {true, false};
        for (boolean a : answers) {
            Pylon.rewardAnswer = a;
            Pylon.fullAnswer = !a;
            check(queryRewardAd() == (a ? 1 : 0), "hasRewardAd answers " + a);
            check(queryFull("passlevel") == (a ? 0 : 1), "hasFull answers " + !a);
        }
        checkCalls(Arrays.asList("hasRewardAd()", "hasFull(passlevel)", "hasRewardAd()",
                "hasFull(passlevel)"), "queries reach the host");

        // Text beyond ASCII survives the trip both ways.
        trackFromNativeThread("caf\u00e9 \u2603 \ud83d\ude00");
        checkCalls(Arrays.asList("trackEvent(caf\u00e9 \u2603 \ud83d\ude00,default,default)"),
                "a call from a native thread, with non-ASCII text");
    }

    static void partialHost() {
        // Twice: the second round runs on the cached lookups.
        for (int round = 0; round < 2; round++) {
            check(!callEveryHostMethod(), "a Java exception was left pending (round " + round + ")");
            checkCalls(Arrays.asList("showRewardAd(9)", "hasFull(passlevel)", "closeBanner()"),
                    "only the methods that resolve are called (round " + round + ")");
            check(queryRewardAd() == 0, "hasRewardAd with another return type counts as false");
            check(queryFull("passlevel") == 0, "hasFull that throws counts as false");
            checkCalls(Arrays.asList("hasFull(passlevel)"), "the throwing query was called");
        }
        trackFromNativeThread("x");
        checkCalls(Arrays.asList(), "a call with the wrong arity is skipped on a native thread");
    }

    // rr from a Java thread of the host while the main thread, standing in for the game
    // thread, polls once per frame.
    static void rewardResults() throws InterruptedException {
        installRewardProbe();
        final int[][] sent = {{1, 3}, {0, 5}, {1, 0}};
        final Object lock = new Object();
        final int[] consumed = {0};
        Thread host = new Thread(() -> {
            for (int[] s : sent) {
                Pylon.rr(s[0] == 1, s[1]);
                synchronized (lock) {
                    int want = consumed[0] + 1;
                    long end = System.currentTimeMillis() + 10000;
                    while (consumed[0] < want && System.currentTimeMillis() < end) {
                        try { lock.wait(50); } catch (InterruptedException e) { return; }
                    }
                }
            }
        }, "host-thread");
        host.start();
        int seen = 0;
        long end = System.currentTimeMillis() + 20000;
        while (seen < sent.length && System.currentTimeMillis() < end) {
            int r = takeReward();
            if (r >= 0) {
                int number = r & 0xffff;
                boolean watched = (r & 0x10000) != 0;
                check(number == sent[seen][1] && watched == (sent[seen][0] == 1),
                        "reward " + seen + ": got number " + number + " watched " + watched);
                seen++;
                synchronized (lock) {
                    consumed[0] = seen;
                    lock.notifyAll();
                }
            }
            Thread.sleep(16);
        }
        host.join(10000);
        check(seen == sent.length, "all reward results seen (" + seen + " of " + sent.length + ")");
    }

    public static void main(String[] args) throws Exception {
        System.load(System.getProperty("nv.lib"));
        System.load(System.getProperty("nv.testlib"));
        String mode = args.length > 0 ? args[0] : "full";
        if (mode.equals("full")) fullHost(); else partialHost();
        rewardResults();
        if (failures > 0) {
            System.out.println(failures + " check(s) FAILED");
            System.exit(1);
        }
        System.out.println("jvm host bridge: all checks passed (" + mode + ")");
    }
}
