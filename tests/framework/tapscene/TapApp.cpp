/*
 * Launching gives the director a view and starts the tap scene; going to the background and back
 * stops and restarts animation and music together. The tap count is held by the scene's layer, so
 * the end handler looks that layer up through the director and flushes the count before ending the
 * director.
 */
#include "TapApp.h"

#include "fw/Audio.h"
#include "fw/Director.h"
#include "fw/Log.h"
#include "fw/Scene.h"
#include "fw/Settings.h"
#include "fw/View.h"
#include "TapScene.h"

namespace tapscene {
namespace {

// Searches the running scene's direct children, not deeper; on null the end handler leaves the
// stored count alone but still ends the director.
TapScene* tapLayer() {
    fw::Scene* scene = fw::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (fw::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<TapScene*>(child)) return layer;
    return nullptr;
}

}  // namespace

TapApp::TapApp() {
    setHostEndHandler([] {
        if (TapScene* layer = tapLayer()) {
            fw::Settings* settings = fw::Settings::getInstance();
            settings->setInteger("taps", layer->getTaps());
            settings->flush();
        }
        fw::Director::getInstance()->end();
    });
}

void TapApp::initGLContextAttrs() {
    setSurfaceAttributes({8, 8, 8, 8, 24, 8});
}

bool TapApp::applicationDidFinishLaunching() {
    fw::Director* director = fw::Director::getInstance();
    // A view set before launch is kept, so one is created here just when the director has none.
    if (!director->getView()) director->setView(fw::View::create("reversi"));
    director->setAnimationInterval(1.0 / 60);
    fw::Audio::getInstance()->preloadEffect("sound/decide.ogg");
    director->runScene(TapScene::createScene());
    fw::logTagged(fw::LogPriority::Debug, "host", "test scene at %.0fx%.0f",
                  director->getWindowSize().width, director->getWindowSize().height);
    return true;
}

void TapApp::applicationDidEnterBackground() {
    fw::Director::getInstance()->stopAnimation();
    fw::Audio::getInstance()->pauseBackgroundMusic();
}

void TapApp::applicationWillEnterForeground() {
    fw::Director::getInstance()->startAnimation();
    fw::Audio::getInstance()->resumeBackgroundMusic();
}

}  // namespace tapscene
