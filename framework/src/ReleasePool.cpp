#include "fw/ReleasePool.h"

#include <algorithm>

#include "fw/Ref.h"

namespace fw {

ReleasePool& ReleasePool::instance() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void ReleasePool::drain() {
    // Destructors may autorelease more objects; those are drained in the same call.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
    }
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace fw
