// A host for tests: it offers every method the app can call, records each call with its
// arguments in order, and answers queries with what the test chose (false, or no version,
// until told otherwise). It removes its methods again when it goes.
//     RecordingHost host;
//     ... run the game ...
//     EXPECT_EQ(host.argumentsOf("submitLeaderboardGames"), ...);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/HostMethods.h"

struct HostCall {
    std::string classPath, name, signature;
    std::vector<HostValue> arguments;
};

class RecordingHost {
  public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const std::vector<HostCall>& calls() const { return recorded; }
    // The names of the calls, in order.
    std::vector<std::string> names() const;
    // The calls of one method (any class), in order.
    std::vector<HostCall> callsTo(const std::string& name) const;
    // The integer arguments of every call of one method, in order (the submissions, say).
    std::vector<int> intArguments(const std::string& name) const;
    void clear() { recorded.clear(); }

    // What a method answers from now on (for isSignedInGoogle, isAdmobInterstitialLoaded,
    // getVersionName), and what it does besides recording (a sign-in that calls back, say).
    void setAnswer(const std::string& name, HostValue answer);
    void setAction(const std::string& name, std::function<void(const HostCall&)> action);

  private:
    std::vector<HostCall> recorded;
    std::map<std::string, HostValue> answers;
    std::map<std::string, std::function<void(const HostCall&)>> actions;
};
