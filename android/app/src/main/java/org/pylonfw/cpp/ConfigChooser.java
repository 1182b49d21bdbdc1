// Picks the GL surface's config among those the device offers: the game draws 2D with a
// stencil for its masks and never uses depth, so it takes the best RGBA8888 or RGB565
// config, preferring a stencil, then no depth buffer, then no multisampling. Devices differ
// in which exact configs they have; asking for one exact set fails on some of them.
package org.pylonfw.cpp;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;

public final class ConfigChooser implements GLSurfaceView.EGLConfigChooser {
    static final int EGL_OPENGL_ES2_BIT = 4;

    // How good a config is for the game, or -1 when it cannot draw it (other colour depths).
    static int score(int red, int green, int blue, int alpha, int depth, int stencil, int samples) {
        int colour;
        if (red == 8 && green == 8 && blue == 8)
            colour = alpha == 8 ? 3 : alpha == 0 ? 2 : -1;
        else if (red == 5 && green == 6 && blue == 5 && alpha == 0)
            colour = 1;
        else
            colour = -1;
        if (colour < 0) return -1;
        return (stencil >= 8 ? 1000 : 0) + colour * 100 + (depth == 0 ? 10 : 0) + (samples == 0 ? 1 : 0);
    }

    @Override
    public EGLConfig chooseConfig(EGL10 egl, EGLDisplay display) {
        int[] wanted = {EGL10.EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL10.EGL_RED_SIZE, 5,
                EGL10.EGL_GREEN_SIZE, 6, EGL10.EGL_BLUE_SIZE, 5, EGL10.EGL_NONE};
        int[] count = new int[1];
        if (!egl.eglChooseConfig(display, wanted, null, 0, count) || count[0] <= 0)
            throw new IllegalArgumentException("no GLES 2 config with at least RGB565 colour");
        EGLConfig[] configs = new EGLConfig[count[0]];
        if (!egl.eglChooseConfig(display, wanted, configs, configs.length, count))
            throw new IllegalArgumentException("the GLES 2 configs cannot be listed");
        EGLConfig best = null;
        int bestScore = -1;
        for (int i = 0; i < count[0] && i < configs.length; i++) {
            EGLConfig c = configs[i];
            if (c == null) continue;
            int s = score(get(egl, display, c, EGL10.EGL_RED_SIZE), get(egl, display, c, EGL10.EGL_GREEN_SIZE),
                    get(egl, display, c, EGL10.EGL_BLUE_SIZE), get(egl, display, c, EGL10.EGL_ALPHA_SIZE),
                    get(egl, display, c, EGL10.EGL_DEPTH_SIZE), get(egl, display, c, EGL10.EGL_STENCIL_SIZE),
                    get(egl, display, c, EGL10.EGL_SAMPLES));
            if (s > bestScore) {
                best = c;
                bestScore = s;
            }
        }
        if (best == null) throw new IllegalArgumentException("no RGBA8888 or RGB565 GLES 2 config");
        return best;
    }

    private static int get(EGL10 egl, EGLDisplay display, EGLConfig config, int attribute) {
        int[] value = new int[1];
        return egl.eglGetConfigAttrib(display, config, attribute, value) ? value[0] : -1;
    }
}
