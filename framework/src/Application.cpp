/*
 * Tracks the live Application, set by its constructor and cleared by its destructor. The surface
 * attributes live apart from it, so they can be set before it exists.
 */
#include "fw/Application.h"

#include <cassert>

#include "fw/Director.h"

namespace fw {
namespace {

Application*& instance() {
    static Application* p = nullptr;
    return p;
}

SurfaceAttributes& attrs() {
    static SurfaceAttributes a;
    return a;
}

}  // namespace

Application::Application() {
    assert(!instance() && "only one application at a time");
    instance() = this;
}

Application::~Application() {
    // With asserts compiled out, a newer object may have taken the place; destroying the older one
    // then leaves it registered.
    if (instance() == this) instance() = nullptr;
}

Application* Application::getInstance() {
    return instance();
}

void Application::setSurfaceAttributes(const SurfaceAttributes& a) {
    attrs() = a;
}
SurfaceAttributes Application::getSurfaceAttributes() {
    return attrs();
}

void Application::hostEnd() {
    if (hostEnd_) {
        hostEnd_();
    } else {
        Director::getInstance()->end();
    }
}

}  // namespace fw
