// Stand-in for the class of the same name (tests only).
package javax.microedition.khronos.egl;

public abstract class EGLDisplay {}
