// A headless stage for the game's screens: a harness of the chosen frame size over the built
// resources, fresh progress and texts in the chosen language, a host that records what the
// scenes ask of it, and the effect sounds they play. Tests hold one as a local or derive
// their fixture from it.
#pragma once

#include <string>
#include <vector>

#include "Harness.h"
#include "RecordingHost.h"
#include "SoundRecorder.h"

class SceneStage {
  public:
    explicit SceneStage(fw::Size frame = {640, 1136}, const std::string& language = "en");
    ~SceneStage();
    SceneStage(const SceneStage&) = delete;
    SceneStage& operator=(const SceneStage&) = delete;

    float u() const { return h.frameSize().width / 640; }
    fw::Vec2 centre() const { return {h.frameSize().width / 2, h.frameSize().height / 2}; }
    // Hands the archive key over and loads the sheet, as the title does first.
    void loadSheet();
    // Replaces the running scene (or starts the first) without a frame.
    void show(fw::Scene* scene);
    // The layer that a scene built by createScene() holds, or null.
    template <class T>
    T* front() const {
        fw::Scene* scene = h.runningScene();
        if (auto* fading = dynamic_cast<fw::FadeTransition*>(scene))
            scene = fading->getIncomingScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }
    // Writes a file over the built resources (they are searched after the harness's own).
    void writeAsset(const std::string& name, const std::string& text) const;
    // The names of the sounds played so far, in order.
    std::vector<std::string> soundNames() const;

    fw::Harness h;
    RecordingHost host;  // after the harness, which empties the host's methods
    std::vector<PlayedSound> sounds;

  private:
    SoundRecorder recorder_{sounds};
};

// Whether a sprite shows the sheet's frame of that name.
bool showsFrame(const fw::Sprite* sprite, const std::string& frameName);
// Sprites under root that show the frame.
std::vector<fw::Sprite*> spritesOf(fw::Node* root, const std::string& frameName);
