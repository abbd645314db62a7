#pragma once

#include <string>

#include "fw/Ref.h"
#include "fw/Value.h"

namespace fw {

// A reference-counted dictionary, typically loaded from a property list.
class Dictionary : public Ref {
  public:
    static Dictionary* create();
    // Null when the file is missing, broken or its root is no dictionary (logged).
    static Dictionary* load(const std::string& filename);

    const Value* find(const std::string& key) const { return root_.find(key); }
    Value* find(const std::string& key) { return root_.find(key); }
    // The text stored under the key, to read or change in place; null when absent.
    std::string* findString(const std::string& key);
    void set(const std::string& key, Value value);
    size_t count() const { return root_.asMap().size(); }
    const Value& getValue() const { return root_; }

  private:
    Dictionary() : root_(Value::Map{}) {}

    Value root_;
};

}  // namespace fw
