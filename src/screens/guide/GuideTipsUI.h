#pragma once
// GuideTipsUI: the guide overlay (a darkening background, a text, an arrow and a finger, resource 40) around a
// button or a board piece, and a lone finger on a button (resource 41). An overlay removes itself when the player
// taps its target and then runs the guide's follow-up. Main thread only.

#include "framework/PrefabBinder.h"
#include "match3/ports/GamePorts.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <functional>
#include <string>

namespace plat {
class Button;
}

namespace game {

class GameScene;

// One overlay's description (positions are world positions).
struct GuideTipsData {
    bool showBg = false;
    bool bg2btn = false; // the background is the target: a tap anywhere ends the guide
    std::string textStr;
    plat::Vector2 textPosition;
    bool showArrow = false;
    plat::Vector2 arrowPosition;
    bool showFinger = false;
    plat::Vector2 fingerPosition;
    plat::Button* btn = nullptr;
    std::function<void()> cb;
};

// Fills an overlay through its binder instead of a description.
using SetGuideUI = std::function<void(PrefabBinder& binder)>;

class GuideTipsUI {
public:
    static constexpr int kOverlayId = 40;
    static constexpr int kFingerId = 41;
    static constexpr int kOverlayOrder = 2000;
    static constexpr int kRaisedOrder = 2100;
    static constexpr int kTileOverlayOrder = 900;
    static constexpr int kTileOrder = 1000;
    static constexpr const char* kFingerName = "fingerUI(Clone)";

    // The overlay under `parent` at sorting order 2000, taking taps; `setup` arranges it. Null when the template
    // cannot be made.
    static plat::GameObject* CreateGuideUI(plat::Transform* parent, const SetGuideUI& setup);
    static plat::GameObject* CreateGuideUI(plat::Transform* parent, GuideTipsData data);
    // The overlay around the piece in `cell` of the level scene (order 900, no taps of its own, so the board
    // takes the tap); it goes when that piece explodes. Null when the cell holds no piece.
    static plat::GameObject* CreateTileEntityGuide(plat::Transform* parent, GameScene& scene, int cell,
                                                   GuideTipsData data);
    // A finger on `btn` at its position plus `offset`, unless it already has one; a tap on `btn` removes it.
    static void CreateGuideFinger(plat::Button* btn, plat::Vector3 offset);

    // A board (world) point as the point of the screen's overlay it shows at, through the main camera.
    static plat::Vector3 BoardToOverlay(plat::Vector3 world);
    // Gives `btn` its own canvas above the overlay (order 2100, taking taps), or takes the override off again.
    static void RaiseButton(plat::Button* btn, bool raised);
};

// The overlay as the prop guide of the board reaches it.
class GuideTipsUIAdapter final : public GuideTipsUIPort {
public:
    plat::GameObject* CreateGuideUI(plat::Transform* parent, std::function<void(plat::GameObject*)> setup) override;
};

} // namespace game
