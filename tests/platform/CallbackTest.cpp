// The host's calls into the app: the exported native functions and the events they become.

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "data/GameData.h"
#include "fw/Director.h"
#include "platform/GameKitHelper.h"
#include "platform/HostDialogHelper.h"
#include "platform/NativeCallbacks.h"
#include "platform/NetworkHelper.h"

namespace {

// Writes every event it hears into a shared log, prefixed with its own name.
struct LoggingListener : GameKitDelegate {
    LoggingListener(std::string tag, std::vector<std::string>& log)
        : tag(std::move(tag)), log(log) {}
    void put(const std::string& event) { log.push_back(tag + ":" + event); }
    void onPlayerConnected(const char* id) override { put("connected " + std::string(id)); }
    void onPlayerDisconnected(const char* id) override { put("disconnected " + std::string(id)); }
    void onStartMatch() override { put("start"); }
    // Writes each byte in decimal with a comma after it, so 4, 0, 200 becomes "data 4,0,200, from
    // p7". With no bytes two spaces remain, as in "data  from x", and the tests below expect them.
    void onReceivedData(const uint8_t* data, int size, const char* id) override {
        std::string bytes;
        for (int i = 0; i < size; ++i) bytes += std::to_string(data[i]) + ",";
        put("data " + bytes + " from " + id);
    }
    // Reads the name from the helper at the moment of the event, so the log shows whether the name
    // was already stored when listeners were told.
    void onLocalPlayerAuthenticationChanged(bool signedIn) override {
        put(std::string(signedIn ? "signed in as " : "signed out, name ") +
            GameKitHelper::getInstance()->getLocalPlayerName());
    }
    void onGooglePopupCancel() override { put("cancel"); }
    void onMatchFound() override { put("match"); }
    void onReceivedInvitations() override { put("invitations"); }
    // Logs even when the list is null, so a null list that leaves the log empty was stopped by the
    // helper and not here.
    void onAchievementsLoaded(std::vector<GameAchievement>*) override { put("achievements"); }

    std::string tag;
    // A reference shared by several listeners, which is what shows the order between them. The log
    // has to outlive each listener.
    std::vector<std::string>& log;
};

// The result points at `s` and does not copy it, so the text must outlive it. The length counts
// bytes, not characters, which matters for the Japanese name below.
HostString text(const char* s) {
    return {s, std::strlen(s)};
}

using CallbackTest = PlatformTest;

TEST_F(CallbackTest, EachCallbackBecomesItsEventForEveryListenerInOrder) {
    std::vector<std::string> log;
    LoggingListener first("1", log), second("2", log);
    GameKitHelper* helper = GameKitHelper::getInstance();
    helper->addListener(&first);
    helper->addListener(&second);
    helper->addListener(&first);  // once is enough

    const HostString alice = text("Alice"), p7 = text("p7");
    const uint8_t bytes[] = {4, 0, 200};
    const HostByteArray data{bytes, 3};
    struct Case {
        std::function<void()> call;
        std::string event;  // empty: no event
    };
    // The first two rows depend on their order: signing out keeps the name that the sign-in before
    // it stored, so the second event still says Alice.
    const Case cases[] = {
        {[&] { Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(&alice); },
         "signed in as Alice"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignOut(); },
         "signed out, name Alice"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativePopupCanceled(); }, "cancel"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeMatchFound(); }, "match"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeReceiveInvite(); }, "invitations"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeStartMatch(); }, "start"},
        {[&] { Java_jp_velrune_dralkin_GameHelper_nativePlayerConnected(&p7); }, "connected p7"},
        {[&] { Java_jp_velrune_dralkin_GameHelper_nativePlayerDisconnected(&p7); },
         "disconnected p7"},
        {[&] { Java_jp_velrune_dralkin_GameHelper_nativeReceiveData(&data, &p7); },
         "data 4,0,200, from p7"},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeInvitationReceived(); }, ""},
        {[] { Java_jp_velrune_dralkin_GameHelper_nativeRivalDisconnected(); }, ""},
        {[] { GameKitHelper::getInstance()->onAchievementsLoaded(nullptr); }, ""},
    };
    for (const Case& c : cases) {
        log.clear();
        c.call();
        std::vector<std::string> expected;
        // Listeners hear in the order they were added: a cancel gives "1:cancel", then "2:cancel".
        // A third entry would mean that adding the first listener again had counted.
        if (!c.event.empty()) expected = {"1:" + c.event, "2:" + c.event};
        EXPECT_EQ(log, expected) << c.event;
    }
    EXPECT_TRUE(host_->calls().empty()) << "events go to the app, not back to the host";
}

TEST_F(CallbackTest, ASignInStoresTheNameBeforeListenersHear) {
    std::vector<std::string> log;
    LoggingListener listener("l", log);
    GameKitHelper::getInstance()->addListener(&listener);
    const HostString name = text("山田 太郎");
    Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(&name);
    EXPECT_EQ(log, std::vector<std::string>{"l:signed in as 山田 太郎"});
    EXPECT_EQ(GameKitHelper::getInstance()->getLocalPlayerName(), "山田 太郎");
}

TEST_F(CallbackTest, HostTextsAreReadByTheirLength) {
    struct Case {
        HostString text;
        // Passes no HostString at all, which is a different case from a HostString whose own
        // pointer is null.
        bool isNull;
        std::string expected;
    };
    // Has no NUL at its end, so reading on past the given length of 3 would bring in the X and
    // whatever follows it.
    const char unterminated[] = {'B', 'o', 'b', 'X'};
    const char withNul[] = {'E', 'v', '\0', 'e'};
    const Case cases[] = {
        {{unterminated, 3}, false, "Bob"}, {{withNul, 4}, false, "Ev"},  // listeners take
                                                                         // NUL-terminated text
        {{nullptr, 5}, false, ""},         {{"", 0}, false, ""},        {{}, true, ""},
    };
    for (const Case& c : cases) {
        // Gives the name a known value first, so an empty result shows that the sign-in replaced
        // the name and did not just leave it alone.
        GameKitHelper::getInstance()->onLocalPlayerUserName("before");
        Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(c.isNull ? nullptr : &c.text);
        EXPECT_EQ(GameKitHelper::getInstance()->getLocalPlayerName(), c.expected);
    }
}

TEST_F(CallbackTest, ReceivedDataWithoutBytesArrivesEmpty) {
    std::vector<std::string> log;
    LoggingListener listener("l", log);
    GameKitHelper::getInstance()->addListener(&listener);
    const uint8_t one[] = {1};
    // A null pointer with a size, a negative size and a zero size. Each still has to reach the
    // listener as an event, but with no bytes.
    const HostByteArray cases[] = {{nullptr, 4}, {one, -3}, {one, 0}};
    const HostString id = text("x");
    for (const HostByteArray& data : cases)
        Java_jp_velrune_dralkin_GameHelper_nativeReceiveData(&data, &id);
    // The missing id must arrive as an empty text, because the listener appends it to a string and
    // a null pointer there would be undefined.
    Java_jp_velrune_dralkin_GameHelper_nativeReceiveData(nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"l:data  from x", "l:data  from x", "l:data  from x",
                                             "l:data  from "}));
}

// One listener leaves during an event, and takes the next one with it: neither hears more.
TEST_F(CallbackTest, AListenerRemovedDuringAnEventHearsNothingMore) {
    std::vector<std::string> log;
    LoggingListener second("2", log), third("3", log);
    struct Leaver : LoggingListener {
        using LoggingListener::LoggingListener;
        GameKitDelegate* alsoRemove = nullptr;
        // Logs first, then removes itself and the other listener while the helper is still
        // delivering this same event.
        void onMatchFound() override {
            LoggingListener::onMatchFound();
            GameKitHelper::getInstance()->removeListener(this);
            GameKitHelper::getInstance()->removeListener(alsoRemove);
        }
    } first("1", log);
    first.alsoRemove = &second;
    GameKitHelper* helper = GameKitHelper::getInstance();
    // The order matters: the second listener must come after the one that removes it, or it would
    // have heard the event before its removal.
    for (GameKitDelegate* l : std::vector<GameKitDelegate*>{&first, &second, &third})
        helper->addListener(l);
    Java_jp_velrune_dralkin_GameHelper_nativeMatchFound();
    Java_jp_velrune_dralkin_GameHelper_nativeMatchFound();
    // In the first event 1 hears and removes itself and 2, then 3 still gets its turn. In the
    // second event only 3 is left.
    EXPECT_EQ(log, (std::vector<std::string>{"1:match", "3:match", "3:match"}));
}

TEST_F(CallbackTest, ServerTimeIsValidOnlyAboveZero) {
    struct Recorder : NetworkDelegate {
        std::vector<std::pair<bool, int>> heard;
        void onReceiveServerTime(bool ok, int time) override { heard.push_back({ok, time}); }
    } first, second;
    NetworkHelper::getInstance()->addListener(&first);
    NetworkHelper::getInstance()->addListener(&second);
    // Serves as input and as expected result: each time is sent to the callback, and the flag
    // beside it is what listeners must hear with it.
    const std::vector<std::pair<bool, int>> expected = {
        {false, 0}, {false, -1}, {false, INT_MIN}, {true, 1}, {true, 1700000000}, {true, INT_MAX}};
    for (const auto& [ok, time] : expected)
        Java_jp_velrune_fw_FrameworkActivity_nativeOnServerTime(time);
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
    // The removed listener must stay at the six times it heard, while the other one still gets the
    // 5.
    NetworkHelper::getInstance()->removeListener(&first);
    Java_jp_velrune_fw_FrameworkActivity_nativeOnServerTime(5);
    EXPECT_EQ(first.heard.size(), expected.size());
    EXPECT_EQ(second.heard.back(), std::make_pair(true, 5));
}

TEST_F(CallbackTest, TheEndSavesTheProgressThenEndsTheDirector) {
    GameData* data = GameData::getInstance();
    data->load();
    data->highestLevel = 17;
    data->setDisk(4, 40, 24);
    data->setGames(31);
    // The test calls no save of its own before this, as the callback is what has to store the
    // progress.
    Java_jp_velrune_dralkin_AppActivity_nativeEnd();
    harness_->step();
    EXPECT_TRUE(fw::Director::getInstance()->hasEnded());

    restartApp();
    // Fetched again after the restart; the pointer taken before it belongs to the app that has
    // gone.
    GameData* again = GameData::getInstance();
    again->load();
    EXPECT_EQ(again->highestLevel, 17);
    // Compares with calcStar instead of a fixed number, so a change to the star rule does not
    // break this test.
    EXPECT_EQ(again->getStar(4), GameData::calcStar(40, 24));
    EXPECT_EQ(again->getGames(), 31);
}

// A screen that keeps what it was asked to show, under its own name.
struct DialogScreen : HostDialogDelegate {
    DialogScreen(std::string tag, std::vector<std::string>& log) : tag(std::move(tag)), log(log) {}
    bool onShowLeaderboards(const LeaderboardScores& s) override {
        // An absent score is written as "none", which keeps it apart from a real score of 0.
        auto put = [](const std::optional<int>& v) { return v ? std::to_string(*v) : "none"; };
        log.push_back(tag + ":boards " + put(s.level) + " " + put(s.stars) + " " + put(s.games));
        // The answer goes back to the host as the native function's result: true means that a
        // screen showed the request.
        return true;
    }
    bool onAskExit() override {
        log.push_back(tag + ":quit?");
        return true;
    }
    bool onShowMessage(const std::string& title, const std::string& text) override {
        log.push_back(tag + ":" + title + "|" + text);
        return true;
    }
    std::string tag;
    std::vector<std::string>& log;
};

TEST_F(CallbackTest, TheHostsDialogRequestsReachTheScreenInFrontOnly) {
    std::vector<std::string> log;
    // The lengths are written by hand and must match the texts: 6 and 16 bytes.
    const HostString heading{"Shared", 6}, words{"On the clipboard", 16};
    // A braced list is evaluated from left to right, so the requests reach the screen in the order
    // written and the log can be compared in order.
    auto ask = [&] {
        return std::vector<bool>{
            Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(12, 0, -1),
            Java_jp_velrune_dralkin_AppActivity_nativeAskExit(),
            Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing(),
            Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(&heading, &words)};
    };
    EXPECT_EQ(ask(), (std::vector<bool>{false, false, false, false})) << "no screen shows anything";

    DialogScreen title("title", log), result("result", log);
    HostDialogHelper::setScreen(&title);
    HostDialogHelper::setScreen(&result);  // the last one to come is in front
    // The title going after the result came leaves the result in front.
    HostDialogHelper::removeScreen(&title);
    // A screen without a missing-apps message says it showed nothing.
    EXPECT_EQ(ask(), (std::vector<bool>{true, true, false, true}));
    // The score of -1 arrives as "none" while 0 stays a score. Only the result screen logged
    // anything, and the missing-apps request left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"result:boards 12 0 none", "result:quit?",
                                             "result:Shared|On the clipboard"}));

    // The title was removed earlier, so it does not come back to the front: no screen is left, the
    // answers are false again and the log stays at three entries.
    HostDialogHelper::removeScreen(&result);
    EXPECT_EQ(ask(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
