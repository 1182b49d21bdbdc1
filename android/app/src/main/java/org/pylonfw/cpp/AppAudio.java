// The game's sound on the phone: effects through a SoundPool, the music through a
// MediaPlayer. libnightvane.so calls these static methods on its GL thread; file names are
// full paths, either plain files or under SoundBook.ASSET_MOUNT for sounds inside the APK.
// Every failure is logged and ends in silence, never in an exception to the game.
//
// The music is prepared in the background (a prepare on the GL thread stalls frames each
// time the music changes) and plays only while the game wants it, the app is in front and
// the app holds the audio focus: the focus is asked for while the app is in front and
// given back when it leaves, so other apps' sound and calls are not played over. A short
// loss that allows it lowers the music instead of stopping it.
package org.pylonfw.cpp;

import android.content.Context;
import android.content.res.AssetFileDescriptor;
import android.media.AudioAttributes;
import android.media.AudioManager;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.util.List;

public final class AppAudio {
    private static final String TAG = "nightvane";
    private static final int MAX_STREAMS = 8;

    private static Context context;
    private static SoundPool pool;
    private static final SoundBook book = new SoundBook();
    // The music volume while another app's short sound has the focus.
    static final float DUCKED = 0.2f;

    private static MediaPlayer music;
    private static boolean musicPrepared = false;  // music may be started
    private static boolean musicWanted = false;  // the game asked for it and did not pause it
    private static float musicVolume = 1.0f;
    private static boolean away = false;  // the app is not in front (pauseAll .. resumeAll)
    private static boolean focused = false;  // the app holds the audio focus
    private static boolean lostForNow = false;  // a short loss: silent until it comes back
    private static boolean ducked = false;  // a short loss that allows lowered sound

    private AppAudio() {}

    private static final AudioManager.OnAudioFocusChangeListener focusListener =
            new AudioManager.OnAudioFocusChangeListener() {
                @Override
                public void onAudioFocusChange(int change) { focusChanged(change); }
            };

    // Called by the activity before the game starts. A new activity is coming to the front:
    // after a quit, the old one's pauseAll is never followed by a resumeAll.
    public static synchronized void init(Context appContext) {
        context = appContext.getApplicationContext();
        away = false;
        if (pool != null) return;
        AudioAttributes attributes = new AudioAttributes.Builder()
                .setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
                .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(attributes).build();
        pool.setOnLoadCompleteListener(new SoundPool.OnLoadCompleteListener() {
            @Override
            public void onLoadComplete(SoundPool soundPool, int sound, int status) {
                loaded(soundPool, sound, status == 0);
            }
        });
    }

    // A sound finished loading (on the app's main thread): the effects waiting for it start,
    // unless the app has left meanwhile. Then a one-shot effect's moment has passed, and a
    // loop starts when the app is back.
    static synchronized void loaded(SoundPool soundPool, int sound, boolean ok) {
        for (SoundBook.Pending p : book.loadDone(sound, ok)) {
            if (!away)
                book.started(p.id, soundPool.play(p.sound, p.left, p.right, 1, p.loop ? -1 : 0, p.rate));
            else if (p.loop)
                book.hold(p);
        }
    }

    private static int load(String path) {
        Integer known = book.sound(path);
        if (known != null) return known;
        if (pool == null) return 0;
        int sound = 0;
        try {
            String asset = SoundBook.assetName(path);
            if (asset != null) {
                AssetFileDescriptor fd = context.getAssets().openFd(asset);
                sound = pool.load(fd, 1);
                fd.close();
            } else {
                sound = pool.load(path, 1);
            }
        } catch (Exception e) {
            Log.w(TAG, "sound " + path + " cannot be loaded: " + e);
            return 0;
        }
        if (sound != 0) book.added(path, sound);
        return sound;
    }

    public static synchronized void preloadEffect(String path) { load(path); }

    public static synchronized void unloadEffect(String path) {
        Integer sound = book.removed(path);
        if (sound != null && pool != null) pool.unload(sound);
    }

    // The id the game holds for this effect, or 0 when nothing can be played.
    public static synchronized int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        int sound = load(path);
        if (sound == 0) return 0;
        // The game has already applied its effects volume to the gain.
        float volume = gain;
        float left = pan > 0 ? volume * (1 - pan) : volume;
        float right = pan < 0 ? volume * (1 + pan) : volume;
        if (!book.isLoaded(sound)) return book.waitForLoad(sound, loop, pitch, left, right);
        int id = book.newId();
        book.started(id, pool.play(sound, left, right, 1, loop ? -1 : 0, pitch));
        return id;
    }

    public static synchronized void stopEffect(int id) {
        int stream = book.stop(id);
        if (stream != 0 && pool != null) pool.stop(stream);
    }

    public static synchronized void stopAllEffects() {
        List<Integer> streams = book.stopAll();
        if (pool == null) return;
        for (int stream : streams) pool.stop(stream);
    }

    // The game applies the effects volume to each effect's gain itself (see playEffect).
    public static synchronized void setEffectsVolume(float volume) {}

    // A player being prepared in the background for this file, or null.
    private static MediaPlayer open(String path) {
        final MediaPlayer player = new MediaPlayer();
        try {
            String asset = SoundBook.assetName(path);
            if (asset != null) {
                AssetFileDescriptor fd = context.getAssets().openFd(asset);
                player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
                fd.close();
            } else {
                player.setDataSource(path);
            }
            player.setOnPreparedListener(new MediaPlayer.OnPreparedListener() {
                @Override
                public void onPrepared(MediaPlayer mp) { prepared(mp); }
            });
            player.setOnErrorListener(new MediaPlayer.OnErrorListener() {
                @Override
                public boolean onError(MediaPlayer mp, int what, int extra) { return failed(mp, what, extra); }
            });
            player.prepareAsync();
            return player;
        } catch (Exception e) {
            Log.w(TAG, "music " + path + " cannot be opened: " + e);
            player.release();
            return null;
        }
    }

    // The player's own thread: the music is ready. A player replaced or stopped meanwhile
    // was already released and is ignored.
    static synchronized void prepared(MediaPlayer player) {
        if (player != music) return;
        musicPrepared = true;
        applyMusic();
    }

    static synchronized boolean failed(MediaPlayer player, int what, int extra) {
        Log.w(TAG, "music player error " + what + " (" + extra + ")");
        if (player == music) stopMusic(true);
        return true;
    }

    // Starts, pauses and sets the volume of the music from what the game wants, whether the
    // app is in front and whether it holds the focus.
    private static void applyMusic() {
        if (music == null || !musicPrepared) return;
        boolean play = musicWanted && !away && focused && !lostForNow;
        float volume = ducked ? musicVolume * DUCKED : musicVolume;
        try {
            music.setVolume(volume, volume);
            if (play && !music.isPlaying())
                music.start();
            else if (!play && music.isPlaying())
                music.pause();
        } catch (IllegalStateException e) {
            Log.w(TAG, "music player refused: " + e);
        }
    }

    @SuppressWarnings("deprecation")
    private static void takeFocus() {
        if (focused || context == null) return;
        AudioManager manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
        if (manager == null) return;
        focused = manager.requestAudioFocus(focusListener, AudioManager.STREAM_MUSIC,
                AudioManager.AUDIOFOCUS_GAIN) == AudioManager.AUDIOFOCUS_REQUEST_GRANTED;
        lostForNow = ducked = false;
    }

    @SuppressWarnings("deprecation")
    private static void giveBackFocus() {
        if (!focused || context == null) return;
        AudioManager manager = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
        if (manager != null) manager.abandonAudioFocus(focusListener);
        focused = lostForNow = ducked = false;
    }

    // The system's focus changes, on the app's main thread.
    static synchronized void focusChanged(int change) {
        switch (change) {
            case AudioManager.AUDIOFOCUS_GAIN:
                focused = true;
                lostForNow = ducked = false;
                break;
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT:
                lostForNow = true;
                break;
            case AudioManager.AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK:
                ducked = true;
                break;
            case AudioManager.AUDIOFOCUS_LOSS:
                // For good (another app plays music): asked for again when the app returns.
                focused = false;
                break;
            default:
                return;
        }
        applyMusic();
    }

    public static synchronized void preloadMusic(String path) {
        // The player is prepared when the music is played; nothing is gained by two.
    }

    public static synchronized void playMusic(String path, boolean loop) {
        stopMusic(true);
        if (context == null) return;
        music = open(path);
        if (music == null) return;
        music.setLooping(loop);
        musicWanted = true;
        if (!away) takeFocus();
    }

    public static synchronized void stopMusic(boolean release) {
        musicWanted = false;
        if (music == null) return;
        boolean wasPrepared = musicPrepared;
        if (wasPrepared) {
            try {
                music.stop();
            } catch (IllegalStateException e) {
                Log.w(TAG, "music cannot be stopped: " + e);
            }
        }
        if (release) {
            music.release();
            music = null;
            musicPrepared = false;
        } else if (wasPrepared) {
            // A stopped player must be prepared again before it can start; one still
            // preparing goes on, and stays silent until the game wants it.
            musicPrepared = false;
            try {
                music.prepareAsync();
            } catch (IllegalStateException e) {
                Log.w(TAG, "music cannot be prepared again: " + e);
            }
        }
    }

    public static synchronized void pauseMusic() {
        musicWanted = false;
        applyMusic();
    }

    public static synchronized void resumeMusic() {
        if (music == null) return;
        musicWanted = true;
        if (!away) takeFocus();
        applyMusic();
    }

    public static synchronized void setMusicVolume(float volume) {
        musicVolume = volume;
        applyMusic();
    }

    // The app leaves: silence until it comes back, and the focus given back.
    public static synchronized void pauseAll() {
        away = true;
        applyMusic();
        giveBackFocus();
        if (pool != null) pool.autoPause();
    }

    public static synchronized void resumeAll() {
        away = false;
        if (musicWanted) takeFocus();
        applyMusic();
        if (pool == null) return;
        pool.autoResume();
        for (SoundBook.Pending p : book.takeHeld())
            book.started(p.id, pool.play(p.sound, p.left, p.right, 1, -1, p.rate));
    }
}
