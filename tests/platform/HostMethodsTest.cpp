/*
 * Registers callables under a class name, a method name and a JNI-style signature, then looks them
 * up and calls them through the returned pointer with a vector of HostValue arguments. A lookup
 * must match all three parts, otherwise it yields nullptr. The registry is static state shared by
 * the whole process, so the test empties it on entry and again before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/HostMethods.h"

namespace {

TEST(HostMethods, AreFoundByClassNameAndSignature) {
    HostMethods::clear();
    std::vector<std::string> calls;
    HostMethods::add("org/example/AppActivity", "isSignedIn", "()Z",
                     [](const std::vector<HostValue>&) { return HostValue(true); });
    // This callable holds a reference to the local calls vector, so it must not stay registered
    // once the test has returned; the clear() at the end sees to that.
    HostMethods::add("org/example/AppActivity", "share", "(Ljava/lang/String;Ljava/lang/String;)V",
                     [&](const std::vector<HostValue>& args) {
                         calls.push_back(std::get<std::string>(args.at(0)) + "|" +
                                         std::get<std::string>(args.at(1)));
                         return HostValue();
                     });
    // The pointer is used before remove() or clear() runs, while its entry is still registered.
    const HostMethod* signedIn = HostMethods::find("org/example/AppActivity", "isSignedIn", "()Z");
    ASSERT_NE(signedIn, nullptr);
    EXPECT_TRUE(std::get<bool>((*signedIn)({})));
    const HostMethod* share = HostMethods::find("org/example/AppActivity", "share",
                                                "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(share, nullptr);
    (*share)({std::string("won"), std::string("/tmp/s.jpg")});
    EXPECT_EQ(calls, std::vector<std::string>{"won|/tmp/s.jpg"});

    // Anything not registered exactly is not found.
    EXPECT_EQ(HostMethods::find("org/example/AppActivity", "isSignedIn", "()V"), nullptr);
    EXPECT_EQ(HostMethods::find("org/example/Other", "isSignedIn", "()Z"), nullptr);
    EXPECT_EQ(HostMethods::find("org/example/AppActivity", "isSignedOut", "()Z"), nullptr);
    HostMethods::remove("org/example/AppActivity", "isSignedIn", "()Z");
    EXPECT_EQ(HostMethods::find("org/example/AppActivity", "isSignedIn", "()Z"), nullptr);
    HostMethods::clear();
    EXPECT_EQ(HostMethods::find("org/example/AppActivity", "share",
                                "(Ljava/lang/String;Ljava/lang/String;)V"),
              nullptr);
}

}  // namespace
