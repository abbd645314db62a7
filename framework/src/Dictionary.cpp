/*
 * Holds one Value tree with a map at its root, read from a property list or filled key by key. A
 * load that fails, or whose root is another type, is logged and gives null.
 */
#include "fw/Dictionary.h"

#include "fw/Log.h"
#include "fw/PropertyList.h"

namespace fw {

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary* Dictionary::load(const std::string& filename) {
    Value value;
    std::string error;
    if (!PropertyList::load(filename, value, &error)) {
        log("property list %s: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    if (value.getType() != Value::Type::Dictionary) {
        log("property list %s: the root is no dictionary", filename.c_str());
        return nullptr;
    }
    Dictionary* dictionary = create();
    dictionary->root_ = std::move(value);
    return dictionary;
}

std::string* Dictionary::findString(const std::string& key) {
    Value* value = root_.find(key);
    return value ? value->getStringPointer() : nullptr;
}

void Dictionary::set(const std::string& key, Value value) {
    // Works on a copy of the whole map, so the cost grows with the entries; don't keep pointers
    // from findString across a call.
    Value::Map map = root_.asMap();
    map[key] = std::move(value);
    root_ = Value(std::move(map));
}

}  // namespace fw
