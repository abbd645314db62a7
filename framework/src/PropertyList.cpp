/*
 * Reads an XML property list into a tree of Value objects. load() fetches the file's text and
 * passes it to parse(), which lets pugixml build the document, finds the first element inside
 * plist and hands it to the recursive parseNode(). An error at any depth ends the whole parse: the
 * call that finds it writes the message and its callers return false. The result is assigned only
 * after complete success, so on failure it keeps its former value.
 */
#include "fw/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fw/Files.h"

namespace fw {
namespace {

// Gathers six bits per character and emits a byte as soon as eight are waiting. Whitespace is
// skipped, an equals sign ends the data, and any other foreign character fails the call, with the
// bytes decoded so far left in out.
bool decodeBase64(const char* text, Value::Bytes& out) {
    unsigned accumulator = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        accumulator = (accumulator << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // For "TW" the values 19 and 22 make the 12 bits 1238; shifting by 4 gives the byte
            // 77, and the low 4 bits wait for the next character. Bits already emitted stay above
            // them, and the cast cuts them off.
            out.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
    }
    // Fewer than eight bits can be left over here; they do not form a byte and are dropped.
    return true;
}

bool parseNode(const pugi::xml_node& node, Value& out, std::string& error) {
    std::string name = node.name();
    if (name == "dict") {
        Value::Map map;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Comments and stray text between elements are not entries, so they are passed over.
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) != "key") {
                error = "dictionary entry without a key";
                return false;
            }
            std::string key = child.child_value();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element)
                valueNode = valueNode.next_sibling();
            // Catching a second key here gives a clearer message than the unknown element error
            // that parseNode() would report for it.
            if (!valueNode || std::string(valueNode.name()) == "key") {
                error = "key '" + key + "' has no value";
                return false;
            }
            Value value;
            if (!parseNode(valueNode, value, error)) return false;
            // A key that occurs twice keeps its last value.
            map[key] = std::move(value);
            // Moves on to the value just read, so that the loop's own step goes to the next key.
            child = valueNode;
        }
        out = Value(std::move(map));
    } else if (name == "array") {
        Value::Array array;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (!parseNode(child, value, error)) return false;
            array.push_back(std::move(value));
        }
        out = Value(std::move(array));
    } else if (name == "string" || name == "date") {
        // Dates are kept as their text, with no conversion.
        out = Value(std::string(node.child_value()));
    } else if (name == "integer") {
        const char* text = node.child_value();
        char* end = nullptr;
        // strtoll reports overflow through errno and does not clear it on success, so an old error
        // would be mistaken for a new one.
        errno = 0;
        long long v = std::strtoll(text, &end, 10);
        // end equals text when there are no digits, as in an empty element. Anything left at end
        // is trailing text: "12px" stops at the p and is refused.
        if (end == text || *end != '\0' || errno) {
            error = std::string("bad integer '") + text + "'";
            return false;
        }
        out = Value(static_cast<int64_t>(v));
    } else if (name == "real") {
        const char* text = node.child_value();
        char* end = nullptr;
        double v = std::strtod(text, &end);
        if (end == text || *end != '\0') {
            error = std::string("bad real '") + text + "'";
            return false;
        }
        out = Value(v);
    } else if (name == "true" || name == "false") {
        out = Value(name == "true");
    } else if (name == "data") {
        Value::Bytes bytes;
        if (!decodeBase64(node.child_value(), bytes)) {
            error = "bad data";
            return false;
        }
        out = Value(std::move(bytes));
    } else {
        error = "unknown element <" + name + ">";
        return false;
    }
    return true;
}

}  // namespace

bool PropertyList::parse(const std::string& text, Value& result, std::string* errorOut) {
    std::string error;
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not well-formed XML: ") + parsed.description();
    } else {
        pugi::xml_node root = document.child("plist");
        pugi::xml_node top = root ? root.first_child() : pugi::xml_node();
        while (top && top.type() != pugi::node_element) top = top.next_sibling();
        if (!top) {
            error = "no <plist> element with a value";
        } else {
            Value value;
            if (parseNode(top, value, error)) {
                result = std::move(value);
                return true;
            }
        }
    }
    // The failed paths meet here; a caller that passes null gets only the false result.
    if (errorOut) *errorOut = error;
    return false;
}

bool PropertyList::load(const std::string& filename, Value& result, std::string* error) {
    Files* files = Files::getInstance();
    // Checked first so that a missing file is reported as such and not as malformed XML.
    if (!files->exists(filename)) {
        if (error) *error = "no file " + filename;
        return false;
    }
    return parse(files->readText(filename), result, error);
}

}  // namespace fw
