#pragma once
// BasePanel: the base of every game screen. A panel is the root object of a screen template that the panel
// manager placed under the root canvas and ordered; screens override the four hooks. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/ui/Canvas.h"

#include <string>

namespace game {

class BasePanel : public plat::Behaviour {
public:
    // The name the manager holds it under.
    std::string panelName;
    // The canvas the panel added to its object; empty when the template brought its own.
    plat::Ref<plat::Canvas> canvas;
    // The screen's root object.
    plat::Ref<plat::GameObject> panelObj;
    // The manager gave this panel its order from the counter, so closing it gives the step back.
    bool ctlSortingOrder = false;
    // The template had its own canvas, whose order is left as authored.
    bool prefabCtlSortingOrder = false;
    // Set to the panel name by Initialize; nothing reads it.
    std::string luaName;

    // Hooks, empty here: OnShow with the panel's object, OnHide, then event registration and its undoing.
    virtual void OnShow(plat::GameObject* obj) { (void)obj; }
    virtual void OnHide() {}
    virtual void RegisterEvent() {}
    virtual void UnregisterEvent() {}

    // Takes the name and object; adds an overriding canvas with a raycaster when the object has no canvas.
    void Initialize(const std::string& name, plat::GameObject* obj);
    void SetSortingOrder(int value);
    // OnShow, then RegisterEvent.
    void Show();
    // Asks for the object's destruction (at the end of the frame), then OnHide, then UnregisterEvent, so both
    // hooks still reach the panel's controls.
    void Hide();
    // Sets the panel object's anchors to the screen's safe area, as fractions of the screen.
    void ApplySafeArea();

    // The safe-area step runs once, when the component comes to life, before Initialize.
    void Awake() override { ApplySafeArea(); }
};

} // namespace game
