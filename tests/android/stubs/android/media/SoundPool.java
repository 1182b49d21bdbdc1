// Stand-in for the Android class of the same name (tests only): loads complete only when
// the test says so, and what is played is recorded.
package android.media;

import android.content.res.AssetFileDescriptor;
import java.util.ArrayList;
import java.util.List;

public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }
    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { return this; }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return built = new SoundPool(); }
    }

    // The latest pool built.
    public static SoundPool built;
    // "play(sound,left,right,loop)", "autoPause", "autoResume", in order.
    public final List<String> calls = new ArrayList<>();
    private OnLoadCompleteListener listener;
    private int nextSound = 1, nextStream = 100;

    public void setOnLoadCompleteListener(OnLoadCompleteListener listener) { this.listener = listener; }
    public int load(String path, int priority) { return nextSound++; }
    public int load(AssetFileDescriptor afd, int priority) { return nextSound++; }
    // The load of a sound is done (tests call this).
    public void finishLoad(int sound) { listener.onLoadComplete(this, sound, 0); }
    public final boolean unload(int soundID) { return true; }
    public final int play(int soundID, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        calls.add("play(" + soundID + "," + leftVolume + "," + rightVolume + "," + loop + ")");
        return nextStream++;
    }
    public final void stop(int streamID) { calls.add("stop(" + streamID + ")"); }
    public final void autoPause() { calls.add("autoPause"); }
    public final void autoResume() { calls.add("autoResume"); }
}
