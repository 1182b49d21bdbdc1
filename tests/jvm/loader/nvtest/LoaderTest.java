// The host classes live in the app's own class loader, not the system one, as on a phone.
// Host calls made from a native method of a system-loader class, and from a native thread
// the VM has never seen, must still find them: through the loader kept at library load.
//   java -Dnv.lib=... -Dnv.testlib=... -Dnv.hostclasses=DIR nvtest.LoaderTest
package nvtest;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.Arrays;
import java.util.List;

public class LoaderTest {
    static native void trackEvent(String event);
    static native void trackEventFromNativeThread(String event);

    public static void main(String[] args) throws Exception {
        URL hostDir = new File(System.getProperty("nv.hostclasses")).toURI().toURL();
        try (URLClassLoader appLoader = new URLClassLoader(new URL[] {hostDir},
                     ClassLoader.getSystemClassLoader())) {
            boolean visible = true;
            try {
                Class.forName("com.android.client.Pylon");
            } catch (ClassNotFoundException e) {
                visible = false;
            }
            if (visible) throw new AssertionError("host classes must not be on the class path");

            // The library belongs to the app's loader, which is the loading thread's
            // context loader, as when an activity loads it.
            Thread.currentThread().setContextClassLoader(appLoader);
            Class<?> pylon = appLoader.loadClass("com.android.client.Pylon");
            pylon.getMethod("loadLibrary", String.class).invoke(null, System.getProperty("nv.lib"));
            System.load(System.getProperty("nv.testlib"));
            Thread.currentThread().setContextClassLoader(ClassLoader.getSystemClassLoader());

            trackEvent("from_game_thread");
            trackEventFromNativeThread("from_native_thread");
            Method take = pylon.getMethod("takeCalls");
            Object got = take.invoke(null);
            List<String> expected = Arrays.asList("trackEvent(from_game_thread,default,default)",
                    "trackEvent(from_native_thread,default,default)");
            if (!expected.equals(got)) {
                System.out.println("FAILED: expected " + expected + "\n  got " + got);
                System.exit(1);
            }
            System.out.println("jvm host bridge: host classes found through the app's loader");
        }
    }
}
