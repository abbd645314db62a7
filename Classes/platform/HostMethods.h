#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// An argument or result of a host method: nothing, a boolean, an int, a text or bytes.
using HostValue = std::variant<std::monostate, bool, int, std::string, std::vector<uint8_t>>;
using HostMethod = std::function<HostValue(const std::vector<HostValue>& arguments)>;

// The methods the host offers the app, found by class path, method name and signature
// (e.g. "org/example/AppActivity", "isSignedIn", "()Z"), as a phone's Java side is.
// The desktop and web hosts and tests register them; a lookup that fails returns null, so
// callers fall back to their neutral result.
class HostMethods {
  public:
    static void add(const std::string& classPath, const std::string& name,
                    const std::string& signature, HostMethod method);
    static const HostMethod* find(const std::string& classPath, const std::string& name,
                                  const std::string& signature);
    static void remove(const std::string& classPath, const std::string& name,
                       const std::string& signature);
    static void clear();
};
