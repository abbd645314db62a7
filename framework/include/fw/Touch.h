#pragma once

#include "fw/Geometry.h"
#include "fw/Ref.h"

namespace fw {

// One finger on the screen, in scene coordinates (pixels, origin at the lower left).
class Touch : public Ref {
  public:
    static Touch* create(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

  private:
    Touch() = default;

    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace fw
