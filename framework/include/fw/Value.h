#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace fw {

// One value of a property list: nothing, a boolean, an integer, a real, a text, an array,
// a dictionary or raw bytes.
class Value {
  public:
    enum class Type { None, Boolean, Integer, Real, String, Array, Dictionary, Data };
    using Array = std::vector<Value>;
    using Map = std::map<std::string, Value>;
    using Bytes = std::vector<uint8_t>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}
    Value(Bytes b) : v_(std::move(b)) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::None; }

    // Conversions between the scalar kinds, as property lists are often loose about them;
    // anything else gives false, 0 or the empty text.
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    std::string asString() const;

    // The stored array or dictionary; an empty one for values of other kinds.
    const Array& asArray() const;
    const Map& asMap() const;
    const Bytes& asBytes() const;
    // The stored text itself, to change in place; null unless the value is a text.
    std::string* getStringPointer() { return std::get_if<std::string>(&v_); }

    // A dictionary entry, or null when this is no dictionary or has no such key.
    const Value* find(const std::string& key) const;
    Value* find(const std::string& key);

    bool operator==(const Value&) const = default;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Map, Bytes> v_;
};

}  // namespace fw
