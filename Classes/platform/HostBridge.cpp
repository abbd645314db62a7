/*
 * Looks up a host method in the HostMethods registry on each call and runs it; the typed variants
 * go through call() and turn a missing method or an unexpected result type into a neutral answer.
 */
#include "platform/HostBridge.h"

#include <variant>

std::optional<HostValue> HostBridge::call(const char* classPath, const char* name,
                                          const char* signature, std::vector<HostValue> arguments) {
    const HostMethod* method = HostMethods::find(classPath, name, signature);
    // An entry can hold an empty function, and invoking that would throw, so it counts as missing.
    if (!method || !*method) return std::nullopt;
    return (*method)(arguments);
}

void HostBridge::callVoid(const char* classPath, const char* name, const char* signature,
                          std::vector<HostValue> arguments) {
    call(classPath, name, signature, std::move(arguments));
}

bool HostBridge::callBoolean(const char* classPath, const char* name) {
    std::optional<HostValue> result = call(classPath, name, kBoolean);
    // The variant must hold exactly a bool: an int 1 reads as false.
    const bool* answer = result ? std::get_if<bool>(&*result) : nullptr;
    return answer && *answer;
}

std::optional<std::string> HostBridge::callText(const char* classPath, const char* name,
                                                const char* signature) {
    std::optional<HostValue> result = call(classPath, name, signature);
    const std::string* answer = result ? std::get_if<std::string>(&*result) : nullptr;
    if (!answer) return std::nullopt;
    return *answer;
}
