// Loads the game library into a real Java VM and checks the host bridge end to end: the
// game's host calls arrive with the right names, signatures and arguments; a host class
// with methods missing turns those calls into no-ops (queries false, no crash, no Java
// exception left pending); and reward results sent by Pylon.rr from a Java thread reach
// the game thread with their matching number.
//   java -Dnv.lib=libnightvane.so -Dnv.testlib=libnightvane_jvmtest.so nvtest.HostBridgeTest full|partial
package nvtest;

import com.android.client.Pylon;
import java.io.File;
import java.nio.file.Files;
import org.pylonfw.cpp.GameRenderer;
import java.util.Arrays;
import java.util.List;

public class HostBridgeTest {
    static native boolean callEveryHostMethod();
    static native int queryRewardAd();
    static native int queryFull(String placement);
    static native void trackFromNativeThread(String event);
    static native void installRewardProbe();
    static native int takeReward();
    static native boolean openOffscreenSurface(int width, int height);
    static native long totalFrames();
    static native boolean hasApplication();
    static native boolean showsFirstScene();

    // Set once the game library runs frames on an off-screen surface.
    static boolean drawing = false;

    static void frame() {
        if (drawing) GameRenderer.nativeDrawFrame();
    }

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

    // rr from a Java thread of the host while the main thread, standing in for the app's
    // render thread (the game thread), draws frames and polls once per frame.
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
            frame();
            Thread.sleep(4);
        }
        host.join(10000);
        check(seen == sent.length, "all reward results seen (" + seen + " of " + sent.length + ")");
    }

    static void removeTree(File f) {
        File[] inside = f.listFiles();
        if (inside != null)
            for (File g : inside) removeTree(g);
        if (!f.delete()) System.out.println("note: " + f + " could not be removed");
    }

    // The app's surface: content and writable paths, then the surface, as the app does it.
    static void openSurface() throws Exception {
        final File data = Files.createTempDirectory("nv_jvm_data").toFile();
        // deleteOnExit leaves a folder that still holds the save file: the tree goes.
        Runtime.getRuntime().addShutdownHook(new Thread(() -> removeTree(data)));
        GameRenderer.nativeSetPaths(System.getProperty("nv.content", ""), data.getPath());
        if (!openOffscreenSurface(720, 1280)) {
            System.out.println("note: no off-screen GL context; frames are not drawn");
            return;
        }
        GameRenderer.nativeSurfaceCreated(720, 1280);
        GameRenderer.nativeSurfaceChanged(720, 1280);
        drawing = hasApplication();
        if (!drawing) System.out.println("note: the library holds no game application yet");
    }

    // Input and lifecycle arrive between frames without harm, in any order, including
    // malformed ones (a move with arrays of different lengths, an up with no down).
    static void inputAndLifecycle() {
        long before = totalFrames();
        GameRenderer.nativeTouchDown(0, 360f, 640f);
        frame();
        GameRenderer.nativeTouchMove(new int[] {0}, new float[] {370f}, new float[] {650f});
        GameRenderer.nativeTouchMove(new int[] {0, 1}, new float[] {1f}, new float[] {});
        GameRenderer.nativeTouchUp(0, 370f, 650f);
        GameRenderer.nativeTouchUp(5, 10f, 10f);
        GameRenderer.nativeTouchCancel(new int[] {1}, new float[] {2f}, new float[] {3f});
        GameRenderer.nativeBackKey(true);
        GameRenderer.nativeBackKey(false);
        frame();
        GameRenderer.nativePause();
        GameRenderer.nativePause();
        GameRenderer.nativeResume();
        GameRenderer.nativeResume();
        for (int i = 0; i < 5; i++) frame();
        if (drawing) check(totalFrames() > before, "frames advance: " + before + " -> " + totalFrames());
        Pylon.takeCalls();
    }

    // The player quits (the activity finishes: its pause, then the quit) and launches the
    // app again in the same process: a fresh game opens at its first scene, not the old one.
    static void quitAndRelaunch() {
        if (!drawing) return;
        for (int i = 0; i < 3; i++) frame();
        check(!showsFirstScene(), "the game has left its first scene before the quit");
        GameRenderer.nativePause();
        GameRenderer.nativeQuit();
        check(!hasApplication(), "quitting ends the game's application");
        GameRenderer.nativeDrawFrame();
        GameRenderer.nativeTouchDown(0, 10f, 10f);
        GameRenderer.nativeResume();
        // The relaunched activity: its paths, a new surface, frames.
        GameRenderer.nativeSetPaths(System.getProperty("nv.content", ""), "");
        GameRenderer.nativeSurfaceCreated(720, 1280);
        GameRenderer.nativeSurfaceChanged(720, 1280);
        frame();
        check(hasApplication() && showsFirstScene(), "a relaunch starts a fresh game at its first scene");
        GameRenderer.nativeQuit();
        GameRenderer.nativeQuit();
        check(!hasApplication(), "a second quit is harmless");
    }

    public static void main(String[] args) throws Exception {
        System.load(System.getProperty("nv.lib"));
        System.load(System.getProperty("nv.testlib"));
        String mode = args.length > 0 ? args[0] : "full";
        if (mode.equals("full")) fullHost(); else partialHost();
        openSurface();
        if (drawing) SoundTest.run(mode.equals("full"));
        if (drawing) SurfaceLossTest.run();
        rewardResults();
        inputAndLifecycle();
        quitAndRelaunch();
        if (failures > 0) {
            System.out.println(failures + " check(s) FAILED");
            System.exit(1);
        }
        System.out.println("jvm host bridge: all checks passed (" + mode + ")");
    }
}
