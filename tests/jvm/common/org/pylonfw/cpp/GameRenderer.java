// The app's render-thread natives, as the Java app declares them; the test calls them the
// way the app's GL surface view does.
package org.pylonfw.cpp;

public class GameRenderer {
    public static native void nativeSetPaths(String contentRoot, String writableDir);
    public static native void nativeSurfaceCreated(int width, int height);
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame();
    public static native void nativeTouchDown(int id, float x, float y);
    public static native void nativeTouchMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchUp(int id, float x, float y);
    public static native void nativeTouchCancel(int[] ids, float[] xs, float[] ys);
    public static native void nativeBackKey(boolean pressed);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeQuit();
}
