// The app's Java shell on the desktop JVM, over the stand-ins of the Android classes it
// uses: the audio class (focus, background preparing of the music, silence while away, the
// effects volume) and the choice of the GL surface's config.
//   java -cp app_classes:android-stubs.jar:shell_test nvtest.AppShellTest
package nvtest;

import android.content.Context;
import android.media.AudioManager;
import android.media.MediaPlayer;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import javax.microedition.khronos.egl.EGL10;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.egl.EGLDisplay;
import org.pylonfw.cpp.AppAudio;
import org.pylonfw.cpp.ConfigChooser;

public class AppShellTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    static final AudioManager focus = new AudioManager();

    static MediaPlayer latest() { return MediaPlayer.made.get(MediaPlayer.made.size() - 1); }

    // The music is prepared off the calling thread and starts when it is ready.
    static void musicPreparedInBackground() throws InterruptedException {
        AppAudio.playMusic("/data/music/home.mp3", true);
        final MediaPlayer m = latest();
        check(!m.preparedOnCaller && m.preparing, "playMusic returns while the player prepares in the background");
        check(!m.playing && m.looping, "nothing plays before it is prepared");
        Thread player = new Thread(new Runnable() {
            @Override
            public void run() { m.finishPreparing(); }
        }, "media-player");
        player.start();
        player.join();
        check(m.playing, "prepared on the player's thread, it starts");
        check(focus.calls.equals(Arrays.asList("request(3,1)")), "the focus is asked for once: " + focus.calls);

        // A change of music while the first is still preparing: the old player is released
        // and its late "prepared" starts nothing.
        AppAudio.playMusic("/data/music/a.mp3", true);
        MediaPlayer a = latest();
        AppAudio.playMusic("/data/music/b.mp3", true);
        MediaPlayer b = latest();
        check(m.released && a.released && !b.released, "replaced players are released");
        b.finishPreparing();
        check(b.playing && !a.playing, "only the latest music plays");
    }

    // Away (pauseAll .. resumeAll): no sound starts, the focus is given back and asked for again.
    static void silentWhileAway() {
        MediaPlayer playing = latest();
        focus.calls.clear();
        AppAudio.pauseAll();
        check(!playing.playing, "the music pauses when the app leaves");
        check(focus.calls.equals(Arrays.asList("abandon")) && focus.holder == null,
                "the focus is given back when the app leaves: " + focus.calls);

        // Music asked for while away, prepared while away, still silent.
        AppAudio.playMusic("/data/music/level.mp3", false);
        MediaPlayer level = latest();
        level.finishPreparing();
        check(!level.playing, "a load that completes while away does not play");
        check(focus.calls.equals(Arrays.asList("abandon")), "no focus is asked for while away: " + focus.calls);

        AppAudio.resumeAll();
        check(level.playing, "the music plays when the app is back");
        check(focus.calls.equals(Arrays.asList("abandon", "request(3,1)")) && focus.holder != null,
                "the focus is asked for again on return: " + focus.calls);

        // The game pausing its music keeps it paused across a trip away.
        AppAudio.pauseMusic();
        AppAudio.pauseAll();
        AppAudio.resumeAll();
        check(!level.playing, "music the game paused stays paused after a return");
        AppAudio.resumeMusic();
        check(level.playing, "and plays when the game resumes it");
    }

    // Other apps taking the focus for a while, or for good.
    static void focusChanges() {
        MediaPlayer m = latest();
        AppAudio.setMusicVolume(0.5f);
        focus.holder.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK);
        check(m.playing && Math.abs(m.volume - 0.1f) < 1e-6, "a duckable loss lowers the music: " + m.volume);
        focus.holder.onAudioFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        check(m.playing && m.volume == 0.5f, "the gain restores its volume");
        focus.holder.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS_TRANSIENT);
        check(!m.playing, "a call pauses the music");
        focus.holder.onAudioFocusChange(AudioManager.AUDIOFOCUS_GAIN);
        check(m.playing, "and it plays again after the call");
        AudioManager.OnAudioFocusChangeListener ours = focus.holder;
        ours.onAudioFocusChange(AudioManager.AUDIOFOCUS_LOSS);
        check(!m.playing, "another app's music stops ours");
        focus.calls.clear();
        AppAudio.pauseAll();
        AppAudio.resumeAll();
        check(m.playing && focus.calls.equals(Arrays.asList("request(3,1)")),
                "back in front, the app asks for the focus again: " + focus.calls);
        // Stopped without release: prepared again, silent until the game resumes it; and a
        // stop while it is still preparing leaves it preparing.
        AppAudio.stopMusic(false);
        check(!m.playing && m.preparing && !m.released, "stopped music is prepared again");
        AppAudio.stopMusic(false);
        m.finishPreparing();
        check(!m.playing, "it does not start by itself");
        AppAudio.resumeMusic();
        check(m.playing, "resumed, it plays");
        AppAudio.stopMusic(true);
        check(m.released && !m.playing, "stopped music is released");
    }

    // Effects: the game's gain already holds its effects volume; a sound that loads while
    // the app is away starts no one-shot, and a loop only on return.
    static void effects(android.media.SoundPool pool) {
        pool.calls.clear();
        AppAudio.setEffectsVolume(0.5f);
        int id = AppAudio.playEffect("/data/sfx/click.mp3", false, 1f, 0f, 0.5f);
        check(id > 0, "a pending effect has an id");
        pool.finishLoad(1);
        check(pool.calls.equals(Arrays.asList("play(1,0.5,0.5,0)")),
                "the effects volume is not applied a second time: " + pool.calls);
        pool.calls.clear();
        AppAudio.playEffect("/data/sfx/alarm.mp3", true, 1f, 0f, 1f);
        AppAudio.playEffect("/data/sfx/shot.mp3", false, 1f, 0f, 1f);
        AppAudio.pauseAll();
        pool.finishLoad(2);
        pool.finishLoad(3);
        check(pool.calls.equals(Arrays.asList("autoPause")), "nothing starts while away: " + pool.calls);
        AppAudio.resumeAll();
        check(pool.calls.equals(Arrays.asList("autoPause", "autoResume", "play(2,1.0,1.0,-1)")),
                "the loop starts on return, the one-shot never: " + pool.calls);
    }

    // A display's configs, as a table of attributes per config.
    static final class FakeEgl implements EGL10 {
        final List<Map<Integer, Integer>> configs = new ArrayList<>();
        final List<EGLConfig> handles = new ArrayList<>();

        void add(int r, int g, int b, int a, int depth, int stencil, int samples) {
            Map<Integer, Integer> c = new HashMap<>();
            c.put(EGL_RED_SIZE, r);
            c.put(EGL_GREEN_SIZE, g);
            c.put(EGL_BLUE_SIZE, b);
            c.put(EGL_ALPHA_SIZE, a);
            c.put(EGL_DEPTH_SIZE, depth);
            c.put(EGL_STENCIL_SIZE, stencil);
            c.put(EGL_SAMPLES, samples);
            configs.add(c);
            handles.add(new EGLConfig() {});
        }

        @Override
        public boolean eglChooseConfig(EGLDisplay d, int[] attribs, EGLConfig[] out, int size, int[] n) {
            n[0] = out == null ? configs.size() : Math.min(size, configs.size());
            for (int i = 0; out != null && i < n[0]; i++) out[i] = handles.get(i);
            return true;
        }

        @Override
        public boolean eglGetConfigAttrib(EGLDisplay d, EGLConfig config, int attribute, int[] value) {
            Integer v = configs.get(handles.indexOf(config)).get(attribute);
            if (v == null) return false;
            value[0] = v;
            return true;
        }
    }

    static int choose(FakeEgl egl) {
        return egl.handles.indexOf(new ConfigChooser().chooseConfig(egl, new EGLDisplay() {}));
    }

    static void configs() {
        // The devices that had no 8888 config with a 24-bit depth (where an exact request
        // fails with "No config chosen").
        FakeEgl a = new FakeEgl();
        a.add(5, 6, 5, 0, 16, 0, 0);
        a.add(8, 8, 8, 8, 16, 8, 4);
        a.add(8, 8, 8, 8, 0, 8, 0);
        a.add(8, 8, 8, 0, 0, 8, 0);
        check(choose(a) == 2, "RGBA8888 with a stencil, no depth and no multisampling is taken");

        FakeEgl b = new FakeEgl();
        b.add(10, 10, 10, 2, 0, 8, 0);
        b.add(5, 6, 5, 0, 16, 8, 0);
        b.add(5, 6, 5, 0, 0, 8, 0);
        check(choose(b) == 2, "a 565-only device gets 565 without depth");

        FakeEgl c = new FakeEgl();
        c.add(5, 6, 5, 0, 0, 0, 0);
        c.add(8, 8, 8, 8, 24, 0, 0);
        check(choose(c) == 1, "without any stencil the better colour wins");

        FakeEgl none = new FakeEgl();
        none.add(10, 10, 10, 2, 0, 8, 0);
        boolean refused = false;
        try {
            choose(none);
        } catch (IllegalArgumentException e) {
            refused = e.getMessage().contains("RGBA8888 or RGB565");
        }
        check(refused, "a display with no usable config is refused with a clear message");
    }

    // A quit leaves the app away (its pause is never followed by a resume); the activity of
    // the next launch starts the audio again.
    static void relaunch(Context app) {
        AppAudio.pauseAll();
        AppAudio.stopMusic(true);
        AppAudio.init(app);
        AppAudio.playMusic("/data/music/home.mp3", true);
        latest().finishPreparing();
        check(latest().playing, "music plays in the activity of a relaunch");
    }

    public static void main(String[] args) throws Exception {
        Context app = new Context() {};
        app.services.put(Context.AUDIO_SERVICE, focus);
        AppAudio.init(app);
        musicPreparedInBackground();
        silentWhileAway();
        focusChanges();
        effects(android.media.SoundPool.built);
        relaunch(app);
        configs();
        if (failures > 0) {
            System.out.println(failures + " check(s) FAILED");
            System.exit(1);
        }
        System.out.println("app shell: all checks passed");
    }
}
