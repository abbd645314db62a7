/*
 * Keeps the host's methods in one map keyed by class path, name and signature; there is no
 * locking.
 */
#include "platform/HostMethods.h"

#include <map>
#include <tuple>

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// Built on first use, so registration works even during static initialisation.
std::map<Key, HostMethod>& methods() {
    static std::map<Key, HostMethod> m;
    return m;
}

}  // namespace

void HostMethods::add(const std::string& classPath, const std::string& name,
                      const std::string& signature, HostMethod method) {
    // A second registration under the same key replaces the first.
    methods()[{classPath, name, signature}] = std::move(method);
}

const HostMethod* HostMethods::find(const std::string& classPath, const std::string& name,
                                    const std::string& signature) {
    auto it = methods().find({classPath, name, signature});
    // The pointer stays valid until its entry is erased; adding others does not move it.
    return it == methods().end() ? nullptr : &it->second;
}

void HostMethods::remove(const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    methods().erase({classPath, name, signature});
}

void HostMethods::clear() {
    methods().clear();
}
