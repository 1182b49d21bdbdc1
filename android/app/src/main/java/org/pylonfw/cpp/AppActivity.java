// The app's one activity: loads libnightvane.so, tells it where the content and the
// writable folder are, shows the game's GL surface, and passes on pause and resume and the
// back key. Also the host of the game's vibration calls (static, any thread).
package org.pylonfw.cpp;

import android.app.Activity;
import android.content.Context;
import android.os.Build;
import android.os.Bundle;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.view.KeyEvent;
import android.view.WindowManager;
import com.android.client.Pylon;

public class AppActivity extends Activity {
    private static volatile Context appContext;
    private GameView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        appContext = getApplicationContext();
        System.loadLibrary("nightvane");
        Pylon.attach(this);
        AppAudio.init(this);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        // res/ is read in place from the APK; the save file lives in the files folder.
        GameRenderer.nativeSetPaths("", getFilesDir().getAbsolutePath());
        GameRenderer.nativeSetAssetManager(getAssets());
        view = new GameView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        // Quitting (Pylon.onQuit finishes the activity) ends the native game after its pause
        // has saved it, so the next launch in this process starts a fresh one.
        final boolean quitting = isFinishing();
        view.queueEvent(new Runnable() {
            @Override
            public void run() {
                GameRenderer.nativePause();
                if (quitting) GameRenderer.nativeQuit();
            }
        });
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(new Runnable() {
            @Override
            public void run() { GameRenderer.nativeResume(); }
        });
    }

    @Override
    protected void onDestroy() {
        Pylon.detach(this);
        super.onDestroy();
    }

    // The back key goes to the game, which asks before quitting (Pylon.onQuit).
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0) view.queueBackKey(true);
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) return super.onKeyUp(keyCode, event);
        view.queueBackKey(false);
        return true;
    }

    private static Vibrator vibrator() {
        Context c = appContext;
        if (c == null) return null;
        Vibrator v = (Vibrator) c.getSystemService(Context.VIBRATOR_SERVICE);
        return v != null && v.hasVibrator() ? v : null;
    }

    // Called by the game (the hero is hit).
    @SuppressWarnings("deprecation")
    public static void vibrate(long milliseconds) {
        Vibrator v = vibrator();
        if (v == null || milliseconds <= 0) return;
        if (Build.VERSION.SDK_INT >= 26)
            v.vibrate(VibrationEffect.createOneShot(milliseconds, VibrationEffect.DEFAULT_AMPLITUDE));
        else
            v.vibrate(milliseconds);
    }

    public static void CloseVibrate() {
        Vibrator v = vibrator();
        if (v != null) v.cancel();
    }
}
