/*
 * Deletes an object when its last reference is released; autorelease() leaves one release to the
 * pool's drain.
 */
#include "fw/Ref.h"

#include <cassert>

#include "fw/ReleasePool.h"

namespace fw {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0 && "released more often than retained");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

}  // namespace fw
