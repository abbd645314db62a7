/*
 * Keeps the node tree and works out the order, place, colour and opacity in which nodes are drawn.
 * A parent holds one reference to each child, while the link back is a plain pointer cleared on
 * removal. Adding and removing children updates what they inherit and tells them when they enter
 * or leave the running tree. Sorting is lazy: changes mark the list unsorted and getChildren()
 * sorts it on demand. Actions, updates and listeners live in the director's services, so a node
 * has to withdraw from them before it dies.
 */
#include "fw/Node.h"

#include <algorithm>
#include <cassert>

#include "fw/Action.h"
#include "fw/ActionManager.h"
#include "fw/Director.h"
#include "fw/EventDispatcher.h"
#include "fw/Renderer.h"
#include "fw/Scheduler.h"

namespace fw {
namespace {

// The number settles the order of siblings with equal z: the later one is drawn on top.
unsigned nextOrderOfArrival() {
    static unsigned counter = 0;
    return ++counter;
}

// 255 stands for 1, so white or full opacity leaves the other factor unchanged. The result is
// rounded down: 128 and 128 give 16384 / 255, stored as 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return finishCreate(node, node->init());
}

Node::Node() = default;

Node::~Node() {
    // Ends the node's updates, actions and listeners, so that the director's services do not call
    // into it once it is gone.
    if (Director* director = Director::existing()) {
        director->getScheduler()->unscheduleUpdate(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeListenersFor(this);
    }
    for (Node* child : children_) {
        // A child retained elsewhere outlives its parent, so its back pointer is cleared before
        // the reference is dropped.
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    addChild(child, child ? child->zOrder_ : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A null child (say, a sprite whose frame is missing) adds nothing, so a screen with a
    // missing image still builds.
    if (!child) return;
    assert(!child->parent_ && "child already has a parent");
    if (child->parent_) return;
    // This reference belongs to the parent; removeChild() or the parent's destructor gives it
    // back.
    child->retain();
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    // A child moved from another parent drops what it inherited there.
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Rgb{255, 255, 255});
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    // Comes last because onEnter() may run code that needs the child fully linked. If this node is
    // not running yet, its own onEnter() will pass the call on.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // onExit() and cleanup() run while the child is still linked to its parent. release() has to
    // come last, since it may destroy the child.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    children_.erase(it);
    child->parent_ = nullptr;
    child->updateDisplayedColor({255, 255, 255});
    child->updateDisplayedOpacity(255);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) removeChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in the list's present order, which may
// be unsorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// The reference is to the live list: adding or removing a child invalidates iterators into it, so
// onEnter() and onExit() walk a copy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (childrenSorted_) return;
    // std::sort does not keep the order of equal elements, so the arrival number breaks ties
    // between equal z values.
    std::sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenSorted_ = true;
}

// The fresh arrival number puts the node in front of siblings with the same z, even if its own z
// has not changed.
void Node::setZOrder(int z) {
    zOrder_ = z;
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_) parent_->childrenSorted_ = false;
}

Transform Node::getLocalTransform() const {
    Vec2 anchor = getAnchorInPoints();
    Transform scale = Transform::scaling(scaleX_, scaleY_);
    if (ignoreAnchor_) {
        // The corner sits at the position; scaling still happens about the anchor point.
        return Transform::translation(position_.x + anchor.x, position_.y + anchor.y) * scale *
               Transform::translation(-anchor.x, -anchor.y);
    }
    // Applied from right to left: with the anchor at (50, 25) in points, scale 2 and position
    // (200, 100), the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50).
    return Transform::translation(position_.x, position_.y) * scale *
           Transform::translation(-anchor.x, -anchor.y);
}

Transform Node::getWorldTransform() const {
    Transform t = getLocalTransform();
    // Each parent is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getLocalTransform() * t;
    return t;
}

Vec2 Node::toLocal(Vec2 worldPoint) const {
    return getWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::toWorld(Vec2 nodePoint) const {
    return getWorldTransform().apply(nodePoint);
}

// The result is in the parent's coordinates. A negative scale swaps opposite edges, so the
// extremes are searched among all four corners.
Rect Node::getBoundingBox() const {
    Transform t = getLocalTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void Node::setColor(Rgb color) {
    color_ = color;
    // White is the neutral factor, used when there is no parent or the parent does not cascade;
    // setOpacity() uses 255 in the same way.
    Rgb parentColor{255, 255, 255};
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

// color_ stays as it was set, and the product is computed from it afresh each time, so rounding
// does not build up over repeated changes. A channel of 200 under a parent's 128 is shown as 100.
void Node::updateDisplayedColor(Rgb parentColor) {
    displayedColor_ = {multiply(color_.r, parentColor.r), multiply(color_.g, parentColor.g),
                       multiply(color_.b, parentColor.b)};
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = multiply(opacity_, parentOpacity);
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    // Switching off hands the children the neutral colour; otherwise they would keep the tint last
    // passed down.
    for (Node* child : children_)
        child->updateDisplayedColor(enabled ? displayedColor_ : Rgb{255, 255, 255});
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// Only this node's running flag is tested, but a pause on any ancestor stops it too.
bool Node::isActive() const {
    if (!running_) return false;
    for (const Node* node = this; node; node = node->parent_) {
        if (node->paused_) return false;
    }
    return true;
}

void Node::onEnter() {
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> children = getChildren();
    // A sibling's onEnter() may remove a child and drop its last other reference, so each one is
    // held until its turn is over.
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // Skips a child that was removed meanwhile, or one that was removed and added again and so
        // has already been entered by addChild().
        if (child->parent_ == this && !child->running_) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    std::vector<Node*> children = getChildren();
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
        child->release();
    }
    // Cleared after the children have left, so they still see a running parent in their onExit(),
    // just as in onEnter().
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    for (Node* child : children_) child->cleanup();
}

Action* Node::runAction(Action* action) {
    assert(action && "running a null action");
    if (!action) return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    if (Director* director = Director::existing())
        director->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (Director* director = Director::existing())
        director->getActionManager()->removeAction(action);
}

size_t Node::getNumberOfRunningActions() const {
    Director* director = Director::existing();
    return director ? director->getActionManager()->getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::scheduleUpdate() {
    scheduled_ = true;
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    // The flag spares the scheduler call for nodes that have not asked for updates.
    if (!scheduled_) return;
    scheduled_ = false;
    if (Director* director = Director::existing()) director->getScheduler()->unscheduleUpdate(this);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

void Node::visit(Renderer& renderer, const Transform& parentTransform) {
    // Returning here hides the whole subtree, not just this node.
    if (!visible_) return;
    Transform transform = parentTransform * getLocalTransform();
    const std::vector<Node*>& children = getChildren();
    size_t i = 0;
    // Children with negative z are drawn behind the node's own content and the others in front of
    // it. The list is sorted by z, so one split point is enough.
    for (; i < children.size() && children[i]->zOrder_ < 0; ++i)
        children[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.size(); ++i) children[i]->visit(renderer, transform);
}

void Node::visit() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) return;
    Transform parent = renderer->getRootTransform();
    // Drawing starts in the middle of the tree here, so the ancestors' transforms are gathered
    // first; the node's own is applied by the other visit().
    if (parent_) parent = parent * parent_->getWorldTransform();
    visit(*renderer, parent);
}

}  // namespace fw
