// Stand-in for the Android class of the same name (tests only): it keeps the state the
// app's code drives, refuses what the real player refuses in that state, and finishes a
// background prepare only when the test says so.
package android.media;

import java.io.FileDescriptor;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

public class MediaPlayer {
    public interface OnPreparedListener {
        void onPrepared(MediaPlayer mp);
    }
    public interface OnErrorListener {
        boolean onError(MediaPlayer mp, int what, int extra);
    }

    // Every player made, oldest first.
    public static final List<MediaPlayer> made = new ArrayList<>();

    public String source;
    public boolean preparing, prepared, playing, released, looping;
    public boolean preparedOnCaller;  // prepare() was called: the caller's thread waited
    public float volume = 1f;
    private OnPreparedListener onPrepared;

    public MediaPlayer() { made.add(this); }

    public void setDataSource(String path) throws IOException { source = path; }
    public void setDataSource(FileDescriptor fd, long offset, long length) throws IOException { source = "fd"; }
    public void setOnPreparedListener(OnPreparedListener listener) { onPrepared = listener; }
    public void setOnErrorListener(OnErrorListener listener) {}

    public void prepare() throws IOException {
        preparedOnCaller = true;
        prepared = true;
    }

    public void prepareAsync() {
        if (released || preparing || prepared) throw new IllegalStateException("prepareAsync");
        preparing = true;
    }

    // The player's own thread is done preparing (tests call this).
    public void finishPreparing() {
        if (!preparing) throw new IllegalStateException("not preparing");
        preparing = false;
        prepared = true;
        if (onPrepared != null) onPrepared.onPrepared(this);
    }

    public void start() {
        if (!prepared || released) throw new IllegalStateException("start");
        playing = true;
    }

    public void stop() {
        if (!prepared || released) throw new IllegalStateException("stop");
        playing = false;
        prepared = false;
    }

    public void pause() {
        if (!prepared || released) throw new IllegalStateException("pause");
        playing = false;
    }

    public void release() {
        released = true;
        playing = preparing = prepared = false;
    }

    public boolean isPlaying() { return playing; }
    public void setLooping(boolean looping) { this.looping = looping; }
    public void setVolume(float leftVolume, float rightVolume) { volume = leftVolume; }
}
