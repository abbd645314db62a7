// Soak: the headless game played game after game at mixed levels by a scripted player who
// taps random squares (legal and not), takes moves back, leaves games and plays again, with
// the real engine. Prints the games, moves and memory; fails on a stuck screen or an
// illegal position. Usage: game_soak [games] (default 1000). SIGINT or SIGTERM ends it after
// the current step with the summary so far.
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "Harness.h"
#include "HeadlessGame.h"
#include "RecordingHost.h"
#include "data/GameData.h"
#include "engine/Engine.h"
#include "fw/fw.h"
#include "scenes/BoardLayer.h"
#include "scenes/Dialog.h"
#include "scenes/GameScene.h"
#include "scenes/ResultDialog.h"

namespace {

constexpr int DEFAULT_GAMES = 1000;
constexpr int LEVELS[] = {1, 12, 30, 48, 60, 75, 85, 90, 93};
constexpr int FRAME_LIMIT = 20000;  // frames a single game may take before it counts as stuck
constexpr int REPORT_EVERY = 100;
constexpr unsigned SEED = 7;
constexpr int SIGNAL_EXIT_BASE = 128;  // the shell's status for a run ended by a signal

volatile std::sig_atomic_t stopSignal = 0;

void requestStop(int signal) {
    stopSignal = signal;
}

// Installed after the framework has started, which would otherwise keep the signals for
// itself as quit events the headless harness never reads.
void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

// The game count as a whole number from 1 up; 0 when it is not one.
int gameCount(const char* text) {
    const char* end = text + std::strlen(text);
    int games = 0;
    const auto [at, error] = std::from_chars(text, end, games);
    return error == std::errc() && at == end && games >= 1 ? games : 0;
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Counts {
    int games = 0, moves = 0, undos = 0, leaves = 0, illegalTaps = 0, homes = 0;
};

GameScene* runningGame(fw::Harness& h) {
    return fw::Harness::findFirst<GameScene>(h.runningScene());
}

void startGame(fw::Harness& h, int level) {
    GameData::getInstance()->currentLevel = level;
    fw::Director::getInstance()->replaceScene(GameScene::createScene());
    h.step();
}

// One decision of the player in the current frame.
void act(fw::Harness& h, GameScene* scene, std::mt19937& rng, Counts& counts) {
    if (auto* dialog = dynamic_cast<Dialog*>(scene->getChildByTag(Dialog::TAG))) {
        if (dialog->getKind() >= 2 && dialog->getButton(0)) h.tapNode(dialog->getButton(0));
        return;
    }
    const int state = scene->getTurnState();
    if (state == GameScene::RESULT_SHOWN) {
        if (rng() % 5 == 0) {
            scene->onResult(ResultDialog::HOME);
            ++counts.homes;
        } else {
            scene->onResult(ResultDialog::PLAY);
        }
        return;
    }
    if (state != GameScene::USER_TURN) return;
    Engine* engine = Engine::getInstance();
    const unsigned roll = rng() % 100;
    if (roll < 2) {
        scene->onButton(0);  // the leave question; answered yes on the next frame
        ++counts.leaves;
        return;
    }
    if (roll < 10 && scene->isUndoable()) {
        scene->onButton(1);
        ++counts.undos;
        return;
    }
    const bool legalOnly = roll >= 15;
    for (int tries = 0; tries < 64; ++tries) {
        const int cell = static_cast<int>(rng() % 64);
        const bool legal = engine->isCanFlip(cell % 8, cell / 8);
        if (legalOnly && !legal) continue;
        BoardLayer* board = scene->getBoardLayer();
        h.tap(board->toWorld(board->getCellCenter(cell)));
        legal ? ++counts.moves : ++counts.illegalTaps;
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? gameCount(argv[1]) : DEFAULT_GAMES;
    if (argc > 2 || games < 1) {
        std::fprintf(stderr, "usage: %s [games]\n", argv[0]);
        return 2;
    }
    fw::Harness h(
        {320, 568});  // small frames: the engine and the screens, not pixel fill, are soaked
    RecordingHost host;
    h.setFrameDelta(1.0f / 30);
    if (!bench::startHeadlessGame()) return 1;
    stopOnSignals();
    std::fprintf(stderr, "soak started: %d games\n", games);

    std::mt19937 rng(SEED);
    Counts counts;
    long residentAfterFirst = 0;
    const auto start = std::chrono::steady_clock::now();
    startGame(h, LEVELS[0]);
    int framesThisGame = 0;
    auto gameDone = [&] {
        host.clear();  // the recorder's log is the soak's, not the game's, memory
        ++counts.games;
        framesThisGame = 0;
        if (counts.games == REPORT_EVERY / 10) residentAfterFirst = residentKb();
        if (counts.games % REPORT_EVERY == 0) {
            std::fprintf(stderr, "games %d/%d resident %ld kB\n", counts.games, games,
                         residentKb());
        }
    };
    while (counts.games < games && !stopSignal) {
        GameScene* scene = runningGame(h);
        if (!scene) {
            // Home or a left game: the title. Play again from there.
            gameDone();
            startGame(h, LEVELS[counts.games % std::size(LEVELS)]);
            continue;
        }
        GameScene* previous = scene;
        act(h, scene, rng, counts);
        h.step();
        if (++framesThisGame > FRAME_LIMIT) {
            std::fprintf(stderr, "error: game %d stuck in state %d\n", counts.games,
                         scene->getTurnState());
            return 1;
        }
        GameScene* now = runningGame(h);
        if (now && now != previous) {  // played again
            gameDone();
            GameData::getInstance()->currentLevel = LEVELS[counts.games % std::size(LEVELS)];
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string stopped =
        stopSignal ? std::string(" stopped_by=SIG") + sigabbrev_np(stopSignal) : "";
    std::printf(
        "soak games=%d moves=%d illegal_taps=%d undos=%d leaves=%d homes=%d "
        "seconds=%.1f resident_after_10_kb=%ld resident_end_kb=%ld peak_kb=%ld%s\n",
        counts.games, counts.moves, counts.illegalTaps, counts.undos, counts.leaves, counts.homes,
        seconds, residentAfterFirst, residentKb(), peakKb(), stopped.c_str());
    return stopSignal ? SIGNAL_EXIT_BASE + stopSignal : 0;
}
