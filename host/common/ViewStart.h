// The view every host starts an app on: a window of the given size, its frame letterboxed
// as the app's screens want, made the director's.
#pragma once

#include "common/Letterbox.h"
#include "fw/Application.h"
#include "fw/Geometry.h"

namespace fw {
class View;
}

namespace host {

class ViewStart {
  public:
    // The view, or null (SDL's error says why). surfaceAttributes: the window's GL context
    // takes the app's colour, depth and stencil bits (a browser's canvas keeps its own).
    static fw::View* open(fw::Application& app, fw::Size size, const Letterbox& letterbox,
                          bool surfaceAttributes);
};

}  // namespace host
