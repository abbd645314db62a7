/*
 * Answers the app's host-method calls on the desktop. Registration wraps one shared services
 * object in handlers, which unpack the loosely typed arguments and call its methods; results and
 * questions go back through the native callbacks. The profile and the leaderboards are opened on
 * first use and share one data directory. Whatever must be shown is offered to the game or the
 * shell first, and printed on the terminal when neither takes it.
 */
#include "services/DesktopServices.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <variant>
#include <vector>

#include "fw/Files.h"
#include "fw/Log.h"
#include "platform/HostCatalog.h"
#include "platform/HostMethods.h"
#include "platform/NativeCallbacks.h"
#include "services/HostTexts.h"
#include "services/LocalProfile.h"
#include "services/PicturesFolder.h"
#include "services/SdlDesktopShell.h"

#ifndef REVERSI_VERSION
// Stands in when the build defines no version, so getVersionName still has text to return.
#define REVERSI_VERSION "0"
#endif

namespace host {
namespace {

namespace fs = std::filesystem;
using Key = HostTexts::Key;
using Args = std::vector<HostValue>;

// A missing argument, or one of another type, reads as empty text, so handlers need no checks of
// their own.
std::string textAt(const Args& args, size_t i) {
    const std::string* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return text ? *text : std::string();
}

// Unlike textAt, this keeps a missing or mistyped number distinct from a real 0.
std::optional<int> intAt(const Args& args, size_t i) {
    const int* value = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

// An empty directory stays empty: adding a slash would turn a relative file name into one at the
// root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Ads, and the ad kit's icon rows and interstitials: there are none on the desktop.
bool isAdvertisement(const HostMethodName& m) {
    static const char* const activityAds[] = {
        "showAdmobInterstitial", "showAdmobBanner", "hideAdmobBanner", "showAidDemandAd",
        "setAidStyle",           "showAstrskIcon",  "hideAstrskIcon"};
    // Outside the activity, a method counts by its class alone. The activity's class also carries
    // sign-in, sharing and the leaderboards, so there only the listed names count.
    if (m.classPath != HostBridge::kActivityClass) {
        return m.classPath == HostBridge::kNendIconClass ||
               m.classPath == HostBridge::kNendIconABClass ||
               m.classPath == HostBridge::kNendInterstitialClass;
    }
    for (const char* name : activityAds)
        if (m.name == name) return true;
    return false;
}

}  // namespace

void DesktopServices::registerAll(fw::Application& app, Config config) {
    // Handlers hold this pointer by value, so the object is destroyed, and its destructor saves,
    // when the last of them is dropped. It keeps only a reference to app, which must therefore
    // outlive the registrations.
    auto services = std::make_shared<DesktopServices>(app, std::move(config));
    auto add = [&](const char* name, const char* signature, HostMethod method) {
        HostMethods::add(kActivityClass, name, signature, std::move(method));
    };
    const HostValue nothing;
    for (const HostMethodName& m : HostCatalog::all())
        if (isAdvertisement(m))
            HostMethods::add(m.classPath, m.name, m.signature,
                             [services](const Args&) { return HostValue(); });
    // Nor a recommended-apps wall: the game says so in its own dialog.
    add("showAstrskWallMediation", HostBridge::kVoid, [nothing](const Args&) {
        if (!Java_jp_velrune_dralkin_AppActivity_nativeRecommendedAppsMissing())
            fw::logTagged(fw::LogPriority::Info, "host", "there are no recommended apps here");
        return nothing;
    });
    // Registered apart from the advertisements above because the caller expects a boolean, not an
    // empty value.
    add("isAdmobInterstitialLoaded", HostBridge::kBoolean,
        [services](const Args&) { return HostValue(false); });
    add("showAidExitAd", HostBridge::kVoid, [services, nothing](const Args&) {
        services->offerExit();
        return nothing;
    });
    add("openTweetDialog", HostBridge::kTwoTexts, [services, nothing](const Args& args) {
        services->share(textAt(args, 0), textAt(args, 1));
        return nothing;
    });
    add("loginGoogle", HostBridge::kVoid, [services, nothing](const Args&) {
        services->signIn();
        return nothing;
    });
    add("logoutGoogle", HostBridge::kVoid, [services, nothing](const Args&) {
        services->signOut();
        return nothing;
    });
    add("isSignedInGoogle", HostBridge::kBoolean,
        [services](const Args&) { return HostValue(services->isSignedIn()); });
    add("showGoogleLeaderboards", HostBridge::kVoid, [services, nothing](const Args&) {
        services->showLeaderboards();
        return nothing;
    });
    const struct {
        const char* name;
        LocalLeaderboards::Board board;
    } submissions[] = {{"submitLeaderboardLevel", LocalLeaderboards::Board::Level},
                       {"submitLeaderboardStar", LocalLeaderboards::Board::Stars},
                       {"submitLeaderboardGames", LocalLeaderboards::Board::Games}};
    for (const auto& s : submissions) {
        // The board is copied into the handler because the submissions table is gone once
        // registerAll returns. A call without an integer first argument changes no board.
        add(s.name, HostBridge::kInt, [services, nothing, board = s.board](const Args& args) {
            if (std::optional<int> score = intAt(args, 0)) services->submit(board, *score);
            return nothing;
        });
    }
    add("resetLeaderboards", HostBridge::kVoid, [services, nothing](const Args&) {
        services->resetLeaderboards();
        return nothing;
    });
    HostMethods::add(HostBridge::kFrameworkActivityClass, "getVersionName", "()Ljava/lang/String;",
                     [services](const Args&) { return HostValue(REVERSI_VERSION); });
}

DesktopServices::DesktopServices(fw::Application& app, Config config)
    : app_(app), config_(std::move(config)) {
    // The defaults are filled in here, so the other methods use the shell and the clock without
    // testing for null.
    if (!config_.shell) config_.shell = std::make_shared<SdlDesktopShell>();
    if (!config_.clock) config_.clock = [] { return std::time(nullptr); };
}

// Stores that were never opened are still null and are skipped, so a run that did not use them
// writes nothing for them here.
DesktopServices::~DesktopServices() {
    // A save that failed (a full disk) is tried once more at the end, as the settings are.
    if (boards_ && !boards_->saveIfOwed())
        fw::logTagged(fw::LogPriority::Error, "host", "the leaderboards were not saved to %s",
                      boards_->path().c_str());
    if (profile_) profile_->saveIfOwed();
}

std::string DesktopServices::dataDir() const {
    // Looked up when first needed: the host sets the writable directory after registering.
    return withSlash(config_.dataDir.empty() ? fw::Files::getInstance()->getWritableDir()
                                             : config_.dataDir);
}

LocalProfile& DesktopServices::profile() {
    if (!profile_) {
        profile_ = std::make_unique<LocalProfile>(dataDir() + kProfileFile, config_.playerName);
        // A player signed in last time is signed in again when the game first asks, as a
        // phone's game service does by itself.
        if (profile_->isSignedIn()) {
            // By now profile_ is set, so if the game asks about sign-in from within this callback,
            // it gets this profile instead of opening a second one.
            HostString name{profile_->name().c_str(), profile_->name().size()};
            Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(&name);
        }
    }
    return *profile_;
}

LocalLeaderboards& DesktopServices::boards() {
    if (!boards_) boards_ = std::make_unique<LocalLeaderboards>(dataDir() + kLeaderboardsFile);
    return *boards_;
}

// The profile is changed before the game is told, so a question asked during the callback already
// gets the new state; signOut keeps the same order.
void DesktopServices::signIn() {
    LocalProfile& p = profile();
    p.signIn();
    HostString name{p.name().c_str(), p.name().size()};
    Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignIn(&name);
}

void DesktopServices::signOut() {
    profile().signOut();
    Java_jp_velrune_dralkin_GameHelper_nativeSucceedSignOut();
}

bool DesktopServices::isSignedIn() {
    return profile().isSignedIn();
}

void DesktopServices::submit(LocalLeaderboards::Board board, int score) {
    boards().submit(board, score);
}

void DesktopServices::resetLeaderboards() {
    boards().reset();
}

// The player line ends in a newline and each row begins with one, which leaves a blank line
// between them. A board with no score yet shows the NoScore text in place of a number.
std::string DesktopServices::leaderboardsText() {
    const struct {
        LocalLeaderboards::Board board;
        Key label;
    } rows[] = {{LocalLeaderboards::Board::Level, Key::BoardLevel},
                {LocalLeaderboards::Board::Stars, Key::BoardStars},
                {LocalLeaderboards::Board::Games, Key::BoardGames}};
    std::string text = HostTexts::get(Key::BoardsPlayer) + profile().name() + "\n";
    for (const auto& row : rows) {
        std::optional<int> best = boards().best(row.board);
        text += "\n" + HostTexts::get(row.label) + ": " +
                (best ? std::to_string(*best) : HostTexts::get(Key::NoScore));
    }
    return text;
}

void DesktopServices::showLeaderboards() {
    // The callback takes plain integers, so -1 stands for a board with no score.
    auto score = [this](LocalLeaderboards::Board board) {
        return boards().best(board).value_or(-1);
    };
    // The game shows them in its own dialog; with no screen to show them, the terminal does.
    if (Java_jp_velrune_dralkin_AppActivity_nativeShowLeaderboards(
            score(LocalLeaderboards::Board::Level), score(LocalLeaderboards::Board::Stars),
            score(LocalLeaderboards::Board::Games)))
        return;
    std::printf("%s\n%s\n", HostTexts::get(Key::BoardsTitle).c_str(), leaderboardsText().c_str());
    std::fflush(stdout);
}

std::string DesktopServices::checkedPicture(const std::string& picture) const {
    std::error_code error;
    if (picture.empty()) return {};
    // Both paths are made canonical before they are compared, so symbolic links and ".." are
    // resolved first. A path that does not exist gives an error here and counts as no picture.
    fs::path dir = fs::canonical(dataDir(), error);
    if (error) return {};
    fs::path file = fs::canonical(picture, error);
    if (error || !fs::is_regular_file(file, error)) return {};
    // The comparison goes by path components, not characters. With /a/data as the directory,
    // /a/data/shot.png matches up to its end and has a component left over, so it passes;
    // /a/data2/shot.png differs at the second name and is refused. The directory itself leaves
    // nothing over and is refused too.
    auto [d, f] = std::mismatch(dir.begin(), dir.end(), file.begin(), file.end());
    if (d != dir.end() || f == file.end()) return {};
    return file.string();
}

void DesktopServices::share(const std::string& text, const std::string& picture) {
    std::string source = checkedPicture(picture);
    // The share sheet is tried only with an accepted picture; sharing text alone goes straight to
    // the clipboard.
    if (!source.empty() && config_.shell->offerShareSheet(text, source)) {
        fw::logTagged(fw::LogPriority::Info, "host", "shared through the system's share sheet");
        return;
    }
    // The text is appended only when the clipboard refused it, so the player can still read it in
    // the message.
    std::string message = config_.shell->setClipboardText(text)
                              ? HostTexts::get(Key::ShareTextCopied)
                              : HostTexts::get(Key::ShareTextNotCopied) + "\n" + text;
    if (!picture.empty()) {
        std::string saved;
        if (!source.empty()) {
            std::string folder =
                config_.picturesDir.empty() ? PicturesFolder::locate() : config_.picturesDir;
            // Read once, so both attempts to save the copy carry the same time.
            std::time_t now = config_.clock();
            if (!folder.empty()) saved = PicturesFolder::saveCopy(source, folder, now);
            // A pictures folder that cannot be written to still leaves the app's own.
            if (saved.empty()) saved = PicturesFolder::saveCopy(source, dataDir(), now);
        } else {
            fw::logTagged(fw::LogPriority::Warning, "host",
                          "not sharing a picture from outside the app's directory: %s",
                          picture.c_str());
        }
        // An empty path covers both a refused picture and a copy that failed in both folders; the
        // text part of the message stands either way.
        message += "\n" + (saved.empty() ? HostTexts::get(Key::SharePictureNotSaved)
                                         : config_.shell->savedPictureText(saved));
    }
    fw::logTagged(fw::LogPriority::Info, "host", "shared: %s", message.c_str());
    tell(HostTexts::get(Key::ShareTitle), message);
}

void DesktopServices::offerExit() {
    // The game asks in its own dialog and on yes ends itself through nativeEnd. With no
    // screen to ask, the player's request to leave is the answer.
    if (Java_jp_velrune_dralkin_AppActivity_nativeAskExit()) return;
    fw::logTagged(fw::LogPriority::Info, "host", "leaving at the app's request");
    // Reached only when the game did not take the question, so the app is not ended while its
    // dialog is waiting for an answer.
    app_.hostEnd();
}

void DesktopServices::tell(const std::string& title, const std::string& message) {
    // A desktop with notices of its own shows them there; otherwise the game shows it in its
    // own dialog, and with no screen to show it, the terminal does.
    if (config_.shell->inform(title, message)) return;
    // These carry a pointer and a length into title and message, which stay alive throughout the
    // call.
    const HostString heading{title.c_str(), title.size()}, text{message.c_str(), message.size()};
    if (Java_jp_velrune_dralkin_AppActivity_nativeShowMessage(&heading, &text)) return;
    std::printf("%s\n%s\n", title.c_str(), message.c_str());
    std::fflush(stdout);
}

}  // namespace host
