// What each bridge asks of the host: which method of which class, with which arguments, and
// what it makes of the answer, or of a host that has no such method.

#include <climits>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Admob.h"
#include "platform/Aid.h"
#include "platform/Astrsk.h"
#include "platform/GameKitHelper.h"
#include "platform/GoogleGameKit.h"
#include "platform/HostBridge.h"
#include "platform/HostMethods.h"
#include "platform/NendIconModule.h"
#include "platform/NendIconModuleAB.h"
#include "platform/NendInterstitialModule.h"
#include "platform/Platform.h"

namespace {

using Values = std::vector<HostValue>;
using Text = std::string;
using Bytes = std::vector<uint8_t>;

// The class paths come from HostBridge's own constants, so these tests check which class a bridge
// picks, not how its path is spelled.
const std::string kActivity = HostBridge::kActivityClass;
const std::string kFramework = HostBridge::kFrameworkActivityClass;

// One row of the table: `call` runs a bridge operation, and the fields after it say what the
// recording host must have noted. `operation` is only the label printed when a check fails, so a
// row may add words to it, as "Platform::tweet with null texts" does.
struct Expected {
    const char* operation;
    // Stored rather than run while the table is built, so that a test can clear or remove the host
    // before each call.
    std::function<void()> call;
    std::string classPath, name, signature;
    // In the order of the host method's parameters. A HostValue has a type as well as a value, so
    // a boolean here does not stand for a number.
    Values arguments;
};

// Builds the table afresh on each call. Two tests walk it, one with the recording host and one
// with no host at all, so a row added here is covered by both. Operations that return the host's
// answer are left out, because they need an answer set up first and have their own tests further
// down.
std::vector<Expected> everyOperation() {
    const std::string icon = HostBridge::kNendIconClass, iconAB = HostBridge::kNendIconABClass,
                      interstitial = HostBridge::kNendInterstitialClass;
    // The lambdas capture the key by value because they run after this function has returned, when
    // a reference to it would dangle.
    const std::string key = "0123456789abcdef0123456789abcdef01234567";
    // Signatures are JNI descriptors: the parameter types stand in the brackets and the return
    // type after them, so this one takes nothing and returns void.
    const char* v = "()V";
    // Two ints, a string, two booleans and an int. Each row that uses it must list six arguments
    // in that order, such as 125, 1127, an empty text, false, true and 0xFFFFFF.
    const char* view = "(IILjava/lang/String;ZZI)V";
    // GoogleGameKit and GameKitHelper reach the same host methods, so their rows differ in the
    // numbers passed: 37 and 12 for the level, for instance. invitePlayers is given three numbers
    // while its host method takes two, so the 9 must not arrive and the row expects 1 and 3.
    return {
        {"Admob::showAdmobInterstitial",
         [] { Admob::showAdmobInterstitial(); },
         kActivity,
         "showAdmobInterstitial",
         v,
         {}},
        {"Admob::showAdmobBanner",
         [] { Admob::showAdmobBanner(); },
         kActivity,
         "showAdmobBanner",
         v,
         {}},
        {"Admob::hideAdmobBanner",
         [] { Admob::hideAdmobBanner(); },
         kActivity,
         "hideAdmobBanner",
         v,
         {}},
        {"Aid::showAidExitAd", [] { Aid::showAidExitAd(); }, kActivity, "showAidExitAd", v, {}},
        {"Aid::showAidDemandAd",
         [] { Aid::showAidDemandAd(); },
         kActivity,
         "showAidDemandAd",
         v,
         {}},
        {"Aid::setAidStyle",
         [] { Aid::setAidStyle(true); },
         kActivity,
         "setAidStyle",
         "(Z)V",
         {true}},
        {"Astrsk::showAstrskWallMediation",
         [] { Astrsk::showAstrskWallMediation(); },
         kActivity,
         "showAstrskWallMediation",
         v,
         {}},
        {"Astrsk::showAstrskIcon",
         [] { Astrsk::showAstrskIcon(); },
         kActivity,
         "showAstrskIcon",
         v,
         {}},
        {"Astrsk::hideAstrskIcon",
         [] { Astrsk::hideAstrskIcon(); },
         kActivity,
         "hideAstrskIcon",
         v,
         {}},
        {"GoogleGameKit::signIn", [] { GoogleGameKit::signIn(); }, kActivity, "loginGoogle", v, {}},
        {"GoogleGameKit::signOut",
         [] { GoogleGameKit::signOut(); },
         kActivity,
         "logoutGoogle",
         v,
         {}},
        {"GoogleGameKit::leaderboards",
         [] { GoogleGameKit::leaderboards(); },
         kActivity,
         "showGoogleLeaderboards",
         v,
         {}},
        {"GoogleGameKit::achievement",
         [] { GoogleGameKit::achievement(); },
         kActivity,
         "showGoogleAchievement",
         v,
         {}},
        {"GoogleGameKit::submitLeaderboardLevel",
         [] { GoogleGameKit::submitLeaderboardLevel(37); },
         kActivity,
         "submitLeaderboardLevel",
         "(I)V",
         {37}},
        {"GoogleGameKit::submitLeaderboardStar",
         [] { GoogleGameKit::submitLeaderboardStar(250); },
         kActivity,
         "submitLeaderboardStar",
         "(I)V",
         {250}},
        {"GoogleGameKit::submitLeaderboardGames",
         [] { GoogleGameKit::submitLeaderboardGames(INT_MAX); },
         kActivity,
         "submitLeaderboardGames",
         "(I)V",
         {INT_MAX}},
        {"GoogleGameKit::resetLeaderboards",
         [] { GoogleGameKit::resetLeaderboards(); },
         kActivity,
         "resetLeaderboards",
         v,
         {}},
        {"GoogleGameKit::invitePlayers",
         [] { GoogleGameKit::invitePlayers(1, 3, 9); },
         kActivity,
         "inviteGooglePlayers",
         "(II)V",
         {1, 3}},
        {"GoogleGameKit::sendMessage",
         [] {
             // The array is one byte longer than the size passed, so the 9 must stay behind. The 0
             // in the middle shows that the data is not cut like a C string, and 255 that bytes
             // stay unsigned.
             const uint8_t data[] = {7, 0, 255, 9};
             GoogleGameKit::sendMessage(data, 3, true);
         },
         kActivity,
         "sendRealTimeMessage",
         "([BIZ)V",
         {Bytes{7, 0, 255}, 3, true}},
        {"GoogleGameKit::showInvitation",
         [] { GoogleGameKit::showInvitation(); },
         kActivity,
         "showInvitationInbox",
         v,
         {}},
        {"GoogleGameKit::leaveRoom",
         [] { GoogleGameKit::leaveRoom(); },
         kActivity,
         "leaveRoom",
         v,
         {}},
        {"GoogleGameKit::declineInvitation",
         [] { GoogleGameKit::declineInvitation(); },
         kActivity,
         "declineInvitation",
         v,
         {}},
        {"GameKitHelper::signIn",
         [] { GameKitHelper::getInstance()->signIn(); },
         kActivity,
         "loginGoogle",
         v,
         {}},
        {"GameKitHelper::leaderboards",
         [] { GameKitHelper::getInstance()->leaderboards(); },
         kActivity,
         "showGoogleLeaderboards",
         v,
         {}},
        {"GameKitHelper::submitLeaderboardLevel",
         [] { GameKitHelper::getInstance()->submitLeaderboardLevel(12); },
         kActivity,
         "submitLeaderboardLevel",
         "(I)V",
         {12}},
        {"GameKitHelper::submitLeaderboardStar",
         [] { GameKitHelper::getInstance()->submitLeaderboardStar(33); },
         kActivity,
         "submitLeaderboardStar",
         "(I)V",
         {33}},
        {"GameKitHelper::submitLeaderboardGames",
         [] { GameKitHelper::getInstance()->submitLeaderboardGames(101); },
         kActivity,
         "submitLeaderboardGames",
         "(I)V",
         {101}},
        {"GameKitHelper::resetLeaderboards",
         [] { GameKitHelper::getInstance()->resetLeaderboards(); },
         kActivity,
         "resetLeaderboards",
         v,
         {}},
        {"Platform::tweet",
         [] { Platform::getInstance()->tweet("Won at level 5", "/data/screenshot.jpg"); },
         kActivity,
         "openTweetDialog",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Text("Won at level 5"), Text("/data/screenshot.jpg")}},
        {"Platform::tweet with null texts",
         [] { Platform::tweet(nullptr, nullptr); },
         kActivity,
         "openTweetDialog",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {Text(), Text()}},
        {"Platform::openMarket",
         [] { Platform::openMarket("jp.velrune.dralkin"); },
         kFramework,
         "openMarket",
         "(Ljava/lang/String;)V",
         {Text("jp.velrune.dralkin")}},
        {"NendIconModule::createNADIconLoader",
         [key] { NendIconModule::createNADIconLoader(key, "123456"); },
         icon,
         "createNADIconLoader",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {key, Text("123456")}},
        {"NendIconModule::createNADIconView",
         [] {
             // The position is rounded to the nearest whole number: 125.4 gives 125 and 1126.6
             // gives 1127, where cutting off the fraction would give 1126. The null text arrives
             // as an empty one, and the colour left as {} arrives as 0xFFFFFF.
             NendIconModule::createNADIconView({125.4f, 1126.6f}, nullptr, false, true, {});
         },
         icon,
         "createNADIconView",
         view,
         {125, 1127, Text(), false, true, 0xFFFFFF}},
        {"NendIconModule::load", [] { NendIconModule::load(); }, icon, "load", v, {}},
        {"NendIconModule::showNADIconView",
         [] { NendIconModule::showNADIconView(); },
         icon,
         "showNADIconView",
         v,
         {}},
        {"NendIconModule::hideNADIconView",
         [] { NendIconModule::hideNADIconView(); },
         icon,
         "hideNADIconView",
         v,
         {}},
        {"NendIconModuleAB::createNADIconLoader",
         [key] { NendIconModuleAB::createNADIconLoader(key, "654321"); },
         iconAB,
         "createNADIconLoader",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {key, Text("654321")}},
        {"NendIconModuleAB::createNADIconView",
         [] {
             // The colour is packed with one byte for each part, the first part highest: 1, 2, 3
             // becomes 0x010203. The two flags are the reverse of those in the NendIconModule row,
             // so a bridge that swapped or fixed them would fail one of the rows.
             NendIconModuleAB::createNADIconView({500, 268}, "77", true, false, {1, 2, 3});
         },
         iconAB,
         "createNADIconView",
         view,
         {500, 268, Text("77"), true, false, 0x010203}},
        {"NendIconModuleAB::createNADIconView, defaults",
         [] {
             // Pins the default arguments: empty text, false, true and colour 0. This colour
             // differs from the 0xFFFFFF that {} gives in the NendIconModule row.
             NendIconModuleAB::createNADIconView({0, 10});
         },
         iconAB,
         "createNADIconView",
         view,
         {0, 10, Text(), false, true, 0}},
        {"NendIconModuleAB::load", [] { NendIconModuleAB::load(); }, iconAB, "load", v, {}},
        {"NendIconModuleAB::showNADIconView",
         [] { NendIconModuleAB::showNADIconView(); },
         iconAB,
         "showNADIconView",
         v,
         {}},
        {"NendIconModuleAB::hideNADIconView",
         [] { NendIconModuleAB::hideNADIconView(); },
         iconAB,
         "hideNADIconView",
         v,
         {}},
        {"NendInterstitialModule::createNADInterstitial",
         [key] {
             NendInterstitialModule::sharedNendInterstitialModule()->createNADInterstitial(key,
                                                                                           "42");
         },
         interstitial,
         "createNADInterstitial",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {key, Text("42")}},
    };
}

using BridgeTest = PlatformTest;

// Runs the rows one after another against the recording host. The parts of the call are compared
// separately, so one failing row shows everything that is wrong with it.
TEST_F(BridgeTest, EveryOperationCallsItsHostMethodOnceWithItsArguments) {
    for (const Expected& e : everyOperation()) {
        // Calls pile up in the host, so without this the count would be wrong from the second row
        // on and front() would still be the first row's call.
        host_->clear();
        e.call();
        // Must stop the test rather than just note the failure, because front() on an empty list
        // is undefined.
        ASSERT_EQ(host_->calls().size(), 1u) << e.operation;
        const HostCall& call = host_->calls().front();
        EXPECT_EQ(call.classPath, e.classPath) << e.operation;
        EXPECT_EQ(call.name, e.name) << e.operation;
        EXPECT_EQ(call.signature, e.signature) << e.operation;
        EXPECT_EQ(call.arguments, e.arguments) << e.operation;
    }
}

TEST_F(BridgeTest, WithoutAnyHostMethodEveryOperationDoesNothingAndQueriesAnswerNeutrally) {
    // From here on host_ holds nothing and must not be used in this test.
    host_.reset();
    HostMethods::clear();
    // There is nothing to compare here: the rows pass if each call returns without a host to
    // answer it.
    for (const Expected& e : everyOperation()) e.call();
    EXPECT_FALSE(Admob::isAdmobInterstitialLoaded());
    EXPECT_FALSE(GoogleGameKit::isSignedIn());
    EXPECT_FALSE(GameKitHelper::isSignedIn());
    // The neutral text is a null pointer, not an empty string, so callers have to check it before
    // they read it.
    EXPECT_EQ(Platform::getVersionName(), nullptr);
}

// The two queries find no method, so nothing else may reach the host.
TEST_F(BridgeTest, QueriesTheHostLacksAnswerFalseAndCallNothingElse) {
    // A method is named by class, name and signature together; "()Z" takes nothing and returns a
    // boolean.
    HostMethods::remove(kActivity, "isAdmobInterstitialLoaded", "()Z");
    HostMethods::remove(kActivity, "isSignedInGoogle", "()Z");
    EXPECT_FALSE(Admob::isAdmobInterstitialLoaded());
    EXPECT_FALSE(GoogleGameKit::isSignedIn());
    EXPECT_FALSE(GameKitHelper::getInstance()->isSignedIn());
    // The streamed text is evaluated only when the check fails, so front() is not reached while
    // the list is empty.
    EXPECT_TRUE(host_->calls().empty()) << host_->names().front();
}

TEST_F(BridgeTest, QueriesPassOnTheHostsAnswer) {
    struct Case {
        HostValue answer;
        bool expected;
    };
    // The 7 matters because C++ would turn it into true: the bridge has to look at the type of the
    // answer, not convert it. A HostValue() stands for a host that answers nothing.
    const Case cases[] = {
        {true, true},
        {false, false},
        {7, false},  // not a boolean: the neutral answer
        {HostValue(), false},
    };
    for (const Case& c : cases) {
        // Answers are set by method name, and each round replaces the ones before, so a bridge
        // that kept an old answer would fail at the second case.
        host_->setAnswer("isAdmobInterstitialLoaded", c.answer);
        host_->setAnswer("isSignedInGoogle", c.answer);
        EXPECT_EQ(Admob::isAdmobInterstitialLoaded(), c.expected) << c.answer.index();
        EXPECT_EQ(GameKitHelper::isSignedIn(), c.expected) << c.answer.index();
    }
    // The host is not cleared between rounds, so four cases with two queries each must leave eight
    // calls: each query asks the host once, every time.
    EXPECT_EQ(host_->calls().size(), 2 * std::size(cases));
}

TEST_F(BridgeTest, TheVersionIsTheHostsTextAndStaysAsItWasForTheFrame) {
    // The host has the method here but has been given no answer yet, which must look the same to
    // the caller as a host without the method.
    EXPECT_EQ(Platform::getVersionName(), nullptr) << "the host answers no text";
    host_->setAnswer("getVersionName", std::string("2.4.1"));
    const char* version = Platform::getVersionName();
    ASSERT_NE(version, nullptr);
    EXPECT_STREQ(version, "2.4.1");
    // Changes only what the host would say next. The text already handed out must not follow it,
    // but that is checked within one frame, so code that needs the version for longer should copy
    // it.
    host_->setAnswer("getVersionName", std::string("changed"));
    EXPECT_STREQ(version, "2.4.1") << "an earlier answer stays as it was for the frame";
}

TEST_F(BridgeTest, TheBytesToSendAreCopiedAndImpossibleSizesSendNothing) {
    std::vector<uint8_t> data = {1, 2, 3};
    GoogleGameKit::sendMessage(data.data(), 3, false);
    // Overwrites the caller's buffer after the call. The host must still hold 1 as the first byte,
    // so a caller may reuse its buffer at once.
    data[0] = 99;
    ASSERT_EQ(host_->calls().size(), 1u);
    // The brackets around Values{...} are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(host_->calls()[0].arguments, (Values{Bytes{1, 2, 3}, 3, false}));

    host_->clear();
    // A negative size, or a size above zero with no data, is dropped before it reaches the host.
    GoogleGameKit::sendMessage(data.data(), -1, true);
    GoogleGameKit::sendMessage(nullptr, 4, true);
    EXPECT_TRUE(host_->calls().empty());
    // No data with size 0 is consistent, so it counts as an empty message and is still sent.
    GoogleGameKit::sendMessage(nullptr, 0, true);
    ASSERT_EQ(host_->calls().size(), 1u);
    EXPECT_EQ(host_->calls()[0].arguments, (Values{Bytes{}, 0, true}));
}

TEST_F(BridgeTest, ThePackageNameIsTheApplications) {
    // Has to come before the App below is constructed, since the name is taken from the
    // application object and not from the host.
    EXPECT_EQ(Platform::getPackageName(), "") << "no application yet";
    struct App : fw::Application {
        bool applicationDidFinishLaunching() override { return true; }
    } app;
    app.setPackageName("jp.velrune.dralkin");
    EXPECT_EQ(Platform::getInstance()->getPackageName(), "jp.velrune.dralkin");
    EXPECT_TRUE(host_->calls().empty());
}

}  // namespace
