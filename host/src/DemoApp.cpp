/*
 * Runs the test scene through the application callbacks. Launching sets up the view, projection
 * and frame interval before the scene is created and run. Background and foreground callbacks
 * pause and resume the animation and music as a pair. The end handler, installed at construction,
 * looks up the running scene only when it is called.
 */
#include "host/DemoApp.h"

#include "fw/Audio.h"
#include "fw/Director.h"
#include "fw/Log.h"
#include "fw/Scene.h"
#include "fw/Settings.h"
#include "fw/View.h"
#include "host/DemoScene.h"

namespace host {
namespace {

// Searches only the scene's direct children; null when no scene runs or none of them is the demo
// layer.
DemoScene* demoLayer() {
    fw::Scene* scene = fw::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (fw::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<DemoScene*>(child)) return layer;
    return nullptr;
}

}  // namespace

DemoApp::DemoApp() {
    setHostEndHandler([] {
        // With no demo layer nothing is saved, so an earlier count stays, but the director is
        // ended all the same.
        if (DemoScene* layer = demoLayer()) {
            fw::Settings* settings = fw::Settings::getInstance();
            settings->setInteger("demo_taps", layer->getTaps());
            settings->flush();
        }
        fw::Director::getInstance()->end();
    });
}

void DemoApp::initGLContextAttrs() {
    setSurfaceAttributes({8, 8, 8, 8, 24, 8});
}

bool DemoApp::applicationDidFinishLaunching() {
    fw::Director* director = fw::Director::getInstance();
    // A view that is already set is kept, so no second window is made.
    if (!director->getView()) director->setView(fw::View::create("reversi"));
    director->setProjection(fw::Director::Projection::TwoD);
    director->setAnimationInterval(1.0 / 60);
    fw::Audio::getInstance()->preloadEffect("sound/decide.ogg");
    director->runScene(DemoScene::createScene());
    fw::logTagged(fw::LogPriority::Debug, "host", "test scene at %.0fx%.0f",
                  director->getWindowSize().width, director->getWindowSize().height);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    fw::Director::getInstance()->stopAnimation();
    fw::Audio::getInstance()->pauseBackgroundMusic();
}

void DemoApp::applicationWillEnterForeground() {
    fw::Director::getInstance()->startAnimation();
    fw::Audio::getInstance()->resumeBackgroundMusic();
}

}  // namespace host
