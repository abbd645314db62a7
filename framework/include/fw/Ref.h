#pragma once

#include <utility>

namespace fw {

// Intrusive reference count. A new object holds one reference owned by its creator;
// autorelease() hands that reference to the release pool, which drops it at the end of
// the current frame, so an object nobody retained lives exactly until then.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();
    Ref* autorelease();
    int getRefCount() const { return refCount_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    int refCount_ = 1;
};

// Ends the two-phase construction of a create function: hands the object to the release
// pool when its initialisation succeeded, or destroys it and returns null.
//     auto* label = new Label();
//     return finishCreate(label, label->initWithText(text, font, size));
template <class T>
T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds one reference for as long as it lives.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) p_->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

}  // namespace fw
