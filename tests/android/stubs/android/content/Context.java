// Stand-in for the Android class of the same name (tests only): system services come from
// a table the test fills.
package android.content;

import android.content.res.AssetManager;
import java.io.File;
import java.util.HashMap;
import java.util.Map;

public abstract class Context {
    public static final String VIBRATOR_SERVICE = "vibrator";
    public static final String AUDIO_SERVICE = "audio";
    public final Map<String, Object> services = new HashMap<>();
    public Context getApplicationContext() { return this; }
    public AssetManager getAssets() { throw new RuntimeException("Stub!"); }
    public Object getSystemService(String name) { return services.get(name); }
    public String getPackageName() { throw new RuntimeException("Stub!"); }
    public void startActivity(Intent intent) { throw new RuntimeException("Stub!"); }
    public File getFilesDir() { throw new RuntimeException("Stub!"); }
}
