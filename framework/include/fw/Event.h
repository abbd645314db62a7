#pragma once

namespace fw {

// Passed to listeners; a listener stops the event from reaching listeners behind it.
class Event {
  public:
    enum class Type { Touch, Key };

    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    Type type_;
    bool stopped_ = false;
};

}  // namespace fw
