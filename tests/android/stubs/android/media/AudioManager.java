// Stand-in for the Android class of the same name (tests only): it records focus requests
// and gives the focus to whoever asked last, as the system does.
package android.media;

import java.util.ArrayList;
import java.util.List;

public class AudioManager {
    public static final int STREAM_MUSIC = 3;
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT = -2;
    public static final int AUDIOFOCUS_LOSS_TRANSIENT_CAN_DUCK = -3;
    public static final int AUDIOFOCUS_REQUEST_FAILED = 0;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;

    public interface OnAudioFocusChangeListener {
        void onAudioFocusChange(int focusChange);
    }

    public final List<String> calls = new ArrayList<>();
    public OnAudioFocusChangeListener holder;  // who holds the focus, or null

    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) {
        calls.add("request(" + streamType + "," + durationHint + ")");
        holder = l;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }

    public int abandonAudioFocus(OnAudioFocusChangeListener l) {
        calls.add("abandon");
        if (holder == l) holder = null;
        return AUDIOFOCUS_REQUEST_GRANTED;
    }
}
