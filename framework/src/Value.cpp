/*
 * Reads a variant value as whatever type the caller wants. The scalar readers convert between
 * booleans, numbers and strings, while the container readers and find return what is held or an
 * empty result, so a mismatch is answered with a default instead of an exception.
 */
#include "fw/Value.h"

#include <cstdlib>

namespace fw {

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(v_);
        case Type::Integer:
            return std::get<int64_t>(v_) != 0;
        case Type::Real:
            return std::get<double>(v_) != 0;
        case Type::String: {
            const std::string& s = std::get<std::string>(v_);
            // Only these three spellings count as words; other text goes through atoi, so "2x" is
            // true while "TRUE" and "0.5" are false.
            return s == "true" || s == "YES" || s == "yes" || std::atoi(s.c_str()) != 0;
        }
        default:
            return false;
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer:
            // Narrowing to a 32-bit int keeps the low bits: 4294967297 becomes 1.
            return static_cast<int>(std::get<int64_t>(v_));
        case Type::Real:
            // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<int>(std::get<double>(v_));
        case Type::String:
            return std::atoi(std::get<std::string>(v_).c_str());
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer:
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        case Type::String:
            return std::atof(std::get<std::string>(v_).c_str());
        default:
            return 0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(v_) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int64_t>(v_));
        case Type::Real:
            // to_string prints six decimals, so 0.5 becomes "0.500000".
            return std::to_string(std::get<double>(v_));
        case Type::String:
            return std::get<std::string>(v_);
        default:
            return {};
    }
}

const Value::Array& Value::asArray() const {
    // Static, so the reference returned on a mismatch stays valid; otherwise it points into this
    // Value and lasts only as long as its contents.
    static const Array empty;
    const Array* a = std::get_if<Array>(&v_);
    return a ? *a : empty;
}

const Value::Map& Value::asMap() const {
    static const Map empty;
    const Map* m = std::get_if<Map>(&v_);
    return m ? *m : empty;
}

const Value::Bytes& Value::asBytes() const {
    static const Bytes empty;
    const Bytes* b = std::get_if<Bytes>(&v_);
    return b ? *b : empty;
}

// Null covers both a missing key and a Value that is no map.
const Value* Value::find(const std::string& key) const {
    const Map* m = std::get_if<Map>(&v_);
    if (!m) return nullptr;
    auto it = m->find(key);
    return it == m->end() ? nullptr : &it->second;
}

Value* Value::find(const std::string& key) {
    Map* m = std::get_if<Map>(&v_);
    if (!m) return nullptr;
    auto it = m->find(key);
    return it == m->end() ? nullptr : &it->second;
}

}  // namespace fw
