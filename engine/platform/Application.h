// The application base the game's delegate derives from. The platform glue (desktop,
// headless or Android runner) creates the one application through createApplication(),
// asks it for the surface attributes, then calls the lifecycle hooks on the game thread.
#pragma once

namespace nv {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    Application();
    virtual ~Application();

    // Before the render surface is created.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Once, when the runner ends the game on purpose (a closed window, the end of a
    // script), while the scene and the data are still in place.
    virtual void applicationWillTerminate() {}

    static Application* getInstance();
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    static Application* instance_;
};

}  // namespace nv

// Defined by the game: makes its application delegate. The runners call it once.
nv::Application* createApplication();
