// Stand-in for the Android class of the same name (tests only): lines go to the output.
package android.util;

public final class Log {
    public static int d(String tag, String msg) { return 0; }
    public static int w(String tag, String msg) {
        System.out.println(tag + ": " + msg);
        return 0;
    }
}
