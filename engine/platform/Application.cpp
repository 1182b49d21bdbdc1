// Application instance bookkeeping: the newest application is the current one.
#include "engine/platform/Application.h"

namespace nv {

Application* Application::instance_ = nullptr;

namespace {
GLContextAttrs gAttrs;
}

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() {
    return instance_;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    gAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return gAttrs;
}

}  // namespace nv
