// The game's GL surface: a GLES 2 context on the best colour config the device has, with a
// stencil for the game's masked drawing where there is one (ConfigChooser), kept over a
// pause where the device allows. Touches and the back key are queued onto the GL thread, where the game runs.
package org.pylonfw.cpp;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

public class GameView extends GLSurfaceView {
    public GameView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(new ConfigChooser());
        setPreserveEGLContextOnPause(true);
        setRenderer(new GameRenderer());
    }

    public void queueBackKey(final boolean pressed) {
        queueEvent(new Runnable() {
            @Override
            public void run() { GameRenderer.nativeBackKey(pressed); }
        });
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: {
                int index = event.getActionIndex();
                final int id = event.getPointerId(index);
                final float x = event.getX(index), y = event.getY(index);
                final boolean down = action == MotionEvent.ACTION_DOWN
                        || action == MotionEvent.ACTION_POINTER_DOWN;
                queueEvent(new Runnable() {
                    @Override
                    public void run() {
                        if (down)
                            GameRenderer.nativeTouchDown(id, x, y);
                        else
                            GameRenderer.nativeTouchUp(id, x, y);
                    }
                });
                return true;
            }
            case MotionEvent.ACTION_MOVE:
            case MotionEvent.ACTION_CANCEL: {
                int n = event.getPointerCount();
                final int[] ids = new int[n];
                final float[] xs = new float[n], ys = new float[n];
                for (int i = 0; i < n; i++) {
                    ids[i] = event.getPointerId(i);
                    xs[i] = event.getX(i);
                    ys[i] = event.getY(i);
                }
                final boolean cancel = action == MotionEvent.ACTION_CANCEL;
                queueEvent(new Runnable() {
                    @Override
                    public void run() {
                        if (cancel)
                            GameRenderer.nativeTouchCancel(ids, xs, ys);
                        else
                            GameRenderer.nativeTouchMove(ids, xs, ys);
                    }
                });
                return true;
            }
            default:
                return super.onTouchEvent(event);
        }
    }
}
