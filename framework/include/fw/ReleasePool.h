#pragma once

#include <cstddef>
#include <vector>

namespace fw {

class Ref;

// Objects handed over with autorelease(); the director drains it once per frame.
class ReleasePool {
  public:
    static ReleasePool& instance();

    void add(Ref* object);
    // Releases every object added so far, including those added while draining.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

}  // namespace fw
