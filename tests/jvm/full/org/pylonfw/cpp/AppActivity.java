// The host activity's vibration methods.
package org.pylonfw.cpp;

import com.android.client.Pylon;

public class AppActivity {
    public static void vibrate(long milliseconds) { Pylon.note("vibrate(" + milliseconds + ")"); }
    public static void CloseVibrate() { Pylon.note("CloseVibrate()"); }
}
