/*
 * Registers a handler for each catalogued host method, so that calls through HostMethods land in
 * one ordered list the test can query. A handler records the call, runs the action set for that
 * name, then returns the answer set for it or a default. Actions and answers are keyed by name
 * alone, so methods of different classes that share a name share them too.
 */
#include "RecordingHost.h"

#include <variant>

#include "platform/HostCatalog.h"

RecordingHost::RecordingHost() {
    for (const HostMethodName& m : HostCatalog::all()) {
        HostMethods::add(m.classPath, m.name, m.signature,
                         [this, m](const std::vector<HostValue>& arguments) {
                             recorded.push_back({m.classPath, m.name, m.signature, arguments});
                             // Copies: the action may record more calls, or replace itself.
                             auto action = actions.find(m.name);
                             if (action != actions.end()) {
                                 auto run = action->second;
                                 HostCall call = recorded.back();
                                 run(call);
                             }
                             // Looked up after the action has run, so an answer the action sets
                             // already applies to this call.
                             auto answer = answers.find(m.name);
                             if (answer != answers.end()) return answer->second;
                             if (m.signature == "()Z") return HostValue(false);
                             return HostValue();
                         });
    }
}

// The handlers hold this object's address, so they must not outlive it.
RecordingHost::~RecordingHost() {
    for (const HostMethodName& m : HostCatalog::all())
        HostMethods::remove(m.classPath, m.name, m.signature);
}

std::vector<std::string> RecordingHost::names() const {
    std::vector<std::string> names;
    for (const HostCall& call : recorded) names.push_back(call.name);
    return names;
}

std::vector<HostCall> RecordingHost::callsTo(const std::string& name) const {
    std::vector<HostCall> found;
    for (const HostCall& call : recorded)
        if (call.name == name) found.push_back(call);
    return found;
}

// Flattens the calls: arguments (3, text, 5) and then (7) give 3, 5, 7. Values of other types are
// skipped.
std::vector<int> RecordingHost::intArguments(const std::string& name) const {
    std::vector<int> values;
    for (const HostCall& call : recorded)
        if (call.name == name)
            for (const HostValue& argument : call.arguments)
                if (const int* value = std::get_if<int>(&argument)) values.push_back(*value);
    return values;
}

void RecordingHost::setAnswer(const std::string& name, HostValue answer) {
    answers[name] = std::move(answer);
}

// The action must be callable: an empty one is still found and run, which throws
// std::bad_function_call.
void RecordingHost::setAction(const std::string& name,
                              std::function<void(const HostCall&)> action) {
    actions[name] = std::move(action);
}
