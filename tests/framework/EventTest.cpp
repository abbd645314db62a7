#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Harness.h"

using namespace fw;

namespace {

// A node with a touch listener that writes what it hears into a shared log.
struct Listening {
    Node* node;
    TouchListener* listener;
};

Listening listenOn(Node* node, const std::string& name, std::vector<std::string>& log,
                   bool claim = true, bool swallow = false) {
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.push_back(name + " began");
        return claim;
    };
    l->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + " moved"); };
    l->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + " ended"); };
    l->onTouchCancelled = [&log, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
    node->getEventDispatcher()->addListener(l, node);
    return {node, l};
}

using Log = std::vector<std::string>;

TEST(TouchDispatch, GoesFrontToBackAsTheNodesAreSeen) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* middle = Node::create();
    Node* front = Node::create();   // child of middle, drawn after it
    Node* behind = Node::create();  // child of middle with a negative z-order
    Node* late = Node::create();    // a later sibling of `back`, at the same z-order
    scene->addChild(back);
    scene->addChild(middle, 1);
    middle->addChild(front);
    middle->addChild(behind, -1);
    scene->addChild(late);
    // Registered in an order unrelated to the drawing order.
    listenOn(behind, "behind", log);
    listenOn(back, "back", log);
    listenOn(front, "front", log);
    listenOn(late, "late", log);
    listenOn(middle, "middle", log);
    h.runScene(scene);

    h.touchBegan({10, 10});
    EXPECT_EQ(log,
              (Log{"front began", "middle began", "behind began", "late began", "back began"}));
    log.clear();
    h.touchEnded({10, 10});
    EXPECT_EQ(log,
              (Log{"front ended", "middle ended", "behind ended", "late ended", "back ended"}));
}

TEST(TouchDispatch, NodesAddedOrRemovedBetweenTouchesTakeTheirPlaceInTheOrder) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back);
    scene->addChild(front, 2);
    listenOn(front, "front", log);
    listenOn(back, "back", log);
    h.runScene(scene);
    h.touchBegan({10, 10});
    h.touchEnded({10, 10});
    EXPECT_EQ(log, (Log{"front began", "back began", "front ended", "back ended"}));

    // Between the touches: one node in the middle, one under the back node, one removed,
    // and a listener added to a node that was there before.
    Node* middle = Node::create();
    scene->addChild(middle, 1);
    listenOn(middle, "middle", log);
    Node* under = Node::create();
    back->addChild(under, -1);
    listenOn(under, "under", log);
    Node* gone = Node::create();
    scene->addChild(gone, 3);
    listenOn(gone, "gone", log);
    gone->removeFromParent();
    listenOn(back, "back again", log);
    log.clear();
    h.touchBegan({10, 10});
    EXPECT_EQ(
        log, (Log{"front began", "middle began", "back began", "back again began", "under began"}));
    log.clear();
    // Moved to the front while the touch is down: the end follows the new order.
    back->setZOrder(4);
    h.touchEnded({10, 10});
    EXPECT_EQ(
        log, (Log{"back ended", "back again ended", "under ended", "front ended", "middle ended"}));
}

TEST(TouchDispatch, ASwallowingClaimHidesTheTouchFromWhatIsBehind) {
    struct Case {
        bool frontClaims, frontSwallows;
        Log expected;
    };
    const Case cases[] = {
        {true, true, {"front began", "front moved", "front ended"}},
        {true,
         false,
         {"front began", "back began", "front moved", "back moved", "front ended", "back ended"}},
        // A swallowing listener that does not claim the touch lets it through.
        {false, true, {"front began", "back began", "back moved", "back ended"}},
    };
    for (const Case& c : cases) {
        Log log;  // outlives the harness, whose teardown may still log
        Harness h;
        Scene* scene = Scene::create();
        Node* back = Node::create();
        Node* front = Node::create();
        scene->addChild(back);
        scene->addChild(front);
        listenOn(back, "back", log);
        listenOn(front, "front", log, c.frontClaims, c.frontSwallows);
        h.runScene(scene);
        h.touchBegan({5, 5});
        h.touchMoved({6, 6});
        h.touchEnded({6, 6});
        EXPECT_EQ(log, c.expected) << "claims " << c.frontClaims << " swallows " << c.frontSwallows;
    }
}

TEST(TouchDispatch, StoppingABeganEventKeepsItFromListenersBehind) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back);
    scene->addChild(front);
    listenOn(back, "back", log);
    h.runScene(scene);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event* e) {
        log.push_back("front began");
        e->stopPropagation();
        return false;
    };
    front->getEventDispatcher()->addListener(l, front);
    h.tap({1, 1});
    EXPECT_EQ(log, (Log{"front began"}));
}

TEST(TouchDispatch, EveryClaimantHearsTheEndEvenWhenTheFrontOneStopsIt) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back);
    scene->addChild(front);
    listenOn(back, "back", log);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch*, Event* e) {
        log.push_back("front moved");
        e->stopPropagation();
    };
    l->onTouchEnded = [&](Touch*, Event* e) {
        log.push_back("front ended");
        e->stopPropagation();
    };
    front->getEventDispatcher()->addListener(l, front);
    h.runScene(scene);
    h.touchBegan({1, 1});
    h.touchMoved({2, 2});
    h.touchEnded({2, 2});
    EXPECT_EQ(log, (Log{"back began", "front moved", "front ended", "back ended"}));
}

TEST(TouchDispatch, OnlyRunningEnabledListenersHearAndTouchesAreTrackedById) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* shown = Node::create();
    Node* off = Node::create();
    Node* loose = Node::create();  // never added to the scene
    scene->addChild(shown);
    scene->addChild(off);
    listenOn(shown, "shown", log);
    listenOn(off, "off", log).listener->setEnabled(false);
    listenOn(loose, "loose", log);
    h.runScene(scene);
    h.touchBegan({1, 1}, 1);
    h.touchBegan({9, 9}, 2);
    h.touchEnded({1, 1}, 1);
    h.touchMoved({8, 8}, 2);
    h.touchEnded({8, 8}, 2);
    h.touchEnded({8, 8}, 3);  // never began: nobody hears it
    EXPECT_EQ(log,
              (Log{"shown began", "shown began", "shown ended", "shown moved", "shown ended"}));
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getActiveTouchCount(), 0u);
}

TEST(TouchDispatch, TouchLocationsAreSceneCoordinates) {
    Harness h;
    Scene* scene = Scene::create();
    std::vector<Vec2> seen;
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { seen.push_back(t->getDelta()); };
    scene->getEventDispatcher()->addListener(l, scene);
    h.runScene(scene);
    // The view takes window pixels, y downwards, as the platform reports them.
    Director::getInstance()->getView()->handleTouchBegan(0, 100, 36);
    Director::getInstance()->getView()->handleTouchMoved(0, 110, 30);
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 1100}, {10, 6}}));
}

TEST(TouchDispatch, ASceneChangeCancelsTheTouchesInProgress) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* first = Scene::create();
    listenOn(first, "first", log);
    h.runScene(first);
    h.touchBegan({3, 3});
    Director::getInstance()->replaceScene(Scene::create());
    h.step();
    h.touchEnded({3, 3});
    EXPECT_EQ(log, (Log{"first began", "first cancelled"}));
}

TEST(TouchDispatch, ListenersGoWithTheirNode) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    size_t before = dispatcher->getListenerCount();
    {
        Node* node = Node::create();
        scene->addChild(node);
        listenOn(node, "node", log);
        EXPECT_EQ(dispatcher->getListenerCount(), before + 1);
        node->removeFromParent();
        h.step();  // the release pool lets go of the node
    }
    EXPECT_EQ(dispatcher->getListenerCount(), before);
    h.tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST(TouchDispatch, AListenerMayRemoveItsNodeWhileHearing) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [node, &log](Touch*, Event*) {
        node->removeFromParent();
        log.push_back("removed");
    };
    node->getEventDispatcher()->addListener(l, node);
    h.runScene(scene);
    h.tap({1, 1});
    h.step();
    h.tap({1, 1});
    EXPECT_EQ(log, (Log{"removed"}));
}

// Keys: registered like touches, heard front to back until one stops the event.
TEST(KeyDispatch, TheBackKeyGoesFrontToBackUntilStopped) {
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
    struct Case {
        bool frontStops;
        Log expected;
    };
    const Case cases[] = {
        {false, {"front 6", "back 6"}},
        {true, {"front 6"}},
    };
    for (const Case& c : cases) {
        Log log;  // outlives the harness, whose teardown may still log
        Harness h;
        Scene* scene = Scene::create();
        Node* dialog = Node::create();
        scene->addChild(dialog, 1000);
        auto listen = [&](Node* node, const std::string& name, bool stop) {
            KeyListener* l = KeyListener::create();
            l->onKeyReleased = [&log, name, stop](KeyCode key, Event* e) {
                log.push_back(name + " " + std::to_string(static_cast<int>(key)));
                if (stop) e->stopPropagation();
            };
            node->getEventDispatcher()->addListener(l, node);
        };
        listen(scene, "back", false);
        listen(dialog, "front", c.frontStops);
        h.runScene(scene);
        h.keyPressed(KeyCode::Back);
        EXPECT_TRUE(log.empty()) << "only releases are listened to";
        h.keyReleased(KeyCode::Back);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(ListenerSlot, HoldsOneListenerFromListenToStopAndListeningAgainReplacesIt) {
    Log log;  // outlives the harness, whose teardown may still log
    Harness h;
    Scene* scene = Scene::create();
    h.runScene(scene);
    ListenerSlot keys;
    auto hear = [&log](const std::string& name) {
        return [&log, name](KeyCode key, Event*) {
            log.push_back(name + " " + std::to_string(static_cast<int>(key)));
        };
    };
    keys.listen(scene, KeyListener::create(hear("first")));
    keys.listen(scene, KeyListener::create(hear("second")));
    EXPECT_TRUE(keys.isListening());
    h.keyReleased(KeyCode::Back);
    EXPECT_EQ(log, Log{"second 6"});
    keys.stop();
    EXPECT_FALSE(keys.isListening());
    h.keyReleased(KeyCode::Back);
    EXPECT_EQ(log, Log{"second 6"});
}

}  // namespace
