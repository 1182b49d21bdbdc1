// `nightvane`: the game in a desktop window, or with --headless driven by a script.
#include <cstdio>
#include <string>

#include "DesktopRunner.h"
#include "HeadlessSession.h"
#include "RunnerOptions.h"

#if defined(__SANITIZE_ADDRESS__)
// The session bus library SDL opens keeps a buffer until its own shutdown, which SDL only
// runs when every subsystem is closed; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

#if defined(__SANITIZE_THREAD__)
// Mesa's software rasteriser runs its own worker threads in libraries built without the
// thread checker; what they do among themselves is not ours to check.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:swrast_dri.so\ncalled_from_lib:libgallium\n"
           "called_from_lib:libLLVM\nrace:swrast_dri.so\nrace:libgallium\n"
           "mutex:swrast_dri.so\nmutex:libgallium\n";
}
#endif

int main(int argc, char** argv) {
    nv::runner::RunnerOptions options;
    std::string error;
    options.commandLine.assign(argv + 1, argv + argc);
    if (!nv::runner::parseRunnerOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "nightvane: %s\n%s", error.c_str(), nv::runner::runnerUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(nv::runner::runnerUsage(), stdout);
        return 0;
    }
    if (options.headless) return nv::runner::runHeadless(options, argv[0]);
    return nv::runner::runDesktop(options, argv[0]);
}
