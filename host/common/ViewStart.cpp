/*
 * Opens the app's window, sets its letterbox and hands it to the director, in the order that a GL
 * context needs.
 */
#include "common/ViewStart.h"

#include <SDL.h>

#include "fw/Director.h"
#include "fw/ReleasePool.h"
#include "fw/View.h"

namespace host {
namespace {

// SDL reads these values when it creates a GL context, so setting them after the window is made
// would not change it.
void applySurfaceAttributes() {
    fw::SurfaceAttributes a = fw::Application::getSurfaceAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
}

}  // namespace

fw::View* ViewStart::open(fw::Application& app, fw::Size size, const Letterbox& letterbox,
                          bool surfaceAttributes) {
    // Comes before the attributes are read, so that what the app sets here can take effect.
    app.initGLContextAttrs();
    if (surfaceAttributes) applySurfaceAttributes();
    fw::View* view = fw::View::createWindow("reversi", size);
    // On failure the director has not been touched and keeps whatever view it had.
    if (!view) return nullptr;
    view->setAspectLimits(letterbox.minAspect, letterbox.maxAspect);
    view->setBarColor(letterbox.barColor);
    fw::Director::getInstance()->setView(view);
    // What the view made on the way is released before the app's first frame.
    fw::ReleasePool::instance().drain();
    return view;
}

}  // namespace host
