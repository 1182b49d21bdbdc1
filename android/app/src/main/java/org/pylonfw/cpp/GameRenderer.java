// The GL thread's side of the game: the surface, the frames, and the natives of
// libnightvane.so. Every native below runs on the GL thread (the game thread) except
// nativeSetPaths and nativeSetAssetManager, which the activity calls once before the
// surface exists; input and the lifecycle are queued onto the GL thread by the activity.
package org.pylonfw.cpp;

import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public class GameRenderer implements GLSurfaceView.Renderer {
    public static native void nativeSetPaths(String contentRoot, String writableDir);
    public static native void nativeSetAssetManager(AssetManager assets);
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

    // A new surface (and GL context) whose size is not known yet: onSurfaceChanged follows
    // with it, and creates the game's GL state then.
    private final SurfaceState state = new SurfaceState();

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        state.created();
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (state.changed(width, height)) nativeSurfaceCreated(width, height);
        nativeSurfaceChanged(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (state.ready()) nativeDrawFrame();
    }
}
