#pragma once

#include <string>
#include <vector>

#include "fw/Color.h"
#include "fw/Geometry.h"
#include "fw/Ref.h"

namespace fw {

class Action;
class EventDispatcher;
class Renderer;

// A node of the scene graph. Position is in the parent's coordinates; the anchor point, in
// fractions of the content size, is the point that sits at the position and around which the
// node scales. Children are drawn in order of z-order, then of insertion; negative z-orders go
// behind the parent.
class Node : public Ref {
  public:
    Node();
    ~Node() override;

    static Node* create();
    virtual bool init() { return true; }

    // Tree. A child is retained by its parent; removing it with clean-up also stops its
    // actions and its per-frame update.
    // Without a z-order or tag the child keeps its own.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    // Geometry.
    void setPosition(Vec2 position) { position_ = position; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    // When set, the position places the node's lower-left corner, not its anchor point.
    void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX, scaleY_ = scaleY; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The common scale; meaningful when both are equal.
    float getScale() const { return scaleX_; }
    void setZOrder(int z);
    int getZOrder() const { return zOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    Transform getLocalTransform() const;
    Transform getWorldTransform() const;
    Vec2 toLocal(Vec2 worldPoint) const;
    Vec2 toWorld(Vec2 nodePoint) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // Colour and opacity. The displayed values are the node's own multiplied by its parent's
    // displayed values when the parent cascades them.
    virtual void setColor(Rgb color);
    Rgb getColor() const { return color_; }
    Rgb getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void updateDisplayedColor(Rgb parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // Life in the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // A paused node and its descendants keep their place in the scene and are drawn, but
    // their actions and updates wait until it is resumed (a scene fading out is paused).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Running, and neither the node nor an ancestor is paused: its actions and update step.
    bool isActive() const;
    // Stops actions and the update of this node and all its descendants.
    virtual void cleanup();

    // Actions run while the node is active (in the running scene and not paused).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t getNumberOfRunningActions() const;

    // Per-frame update, called with the frame's delta time while the node is active.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Whether the next update may change something. A node that only waits for input says
    // no, so a host may stop drawing until something happens; input that ends the wait
    // asks for frames again by changing what this answers.
    virtual bool wantsUpdate() const { return true; }

    EventDispatcher* getEventDispatcher() const;

    // Drawing: visit() draws the node and its subtree; draw() draws the node itself with the
    // transform from its own coordinates to the target's pixels.
    virtual void visit(Renderer& renderer, const Transform& parentTransform);
    // Visits with the current renderer's root transform, as when capturing a scene.
    void visit();
    virtual void draw(Renderer& /*renderer*/, const Transform& /*transform*/) {}

  protected:
    void sortChildren() const;

  private:
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    unsigned orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    bool ignoreAnchor_ = false;
    int zOrder_ = 0;
    int tag_ = -1;
    std::string name_;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool scheduled_ = false;

    Rgb color_, displayedColor_;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    bool cascadeColor_ = false, cascadeOpacity_ = false;
};

}  // namespace fw
