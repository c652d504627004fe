#pragma once
// The orientation adapters: scene objects and screen templates carry a layout for landscape and one for
// portrait; one watcher (AdaptManager) checks the screen's shape every frame and, when it turns, makes every
// registered adapter write its configuration for the new orientation into its component. Main thread only.
//
// Sections: 1. Interfaces and the watcher  2. AdaptBase

#include "platform/engine/Behaviour.h"
#include "platform/engine/Screen.h"

#include <optional>
#include <vector>

namespace game {

// ---- 1. Interfaces and the watcher --------------------------------------------------------------------------------

class IAdaptBase {
public:
    virtual ~IAdaptBase() = default;
    virtual void OnChange() = 0;
    virtual void OnLandscape() = 0;
    virtual void OnPortrait() = 0;
};

// The base of every adapter.
class AdaptBehaviour : public plat::Behaviour, public IAdaptBase {
public:
    // Apply that orientation's configuration whatever the screen's shape (authoring previews).
    virtual void ApplyLandscapeConfig() {}
    virtual void ApplyPortraitConfig() {}
};

class AdaptManager final : public plat::Behaviour {
public:
    // The watcher that woke last, or null.
    static AdaptManager* Instance() { return s_instance.Get(); }
    // Landscape exactly when the screen is wider than high; a square screen is portrait.
    static bool IsLandscape() { return plat::Screen::width() > plat::Screen::height(); }

    // Appends the adapter (once) and applies its configuration at once; a second call does nothing.
    void Register(AdaptBehaviour* adapter);
    void Remove(AdaptBehaviour* adapter);
    // The change sequence for one adapter, or for all (null): every OnChange first, then every OnLandscape or
    // OnPortrait, in registration order.
    void CallFunction(AdaptBehaviour* adapter);

    bool currentIsLandscape() const { return m_currentIsLandscape; }
    int registeredCount() const { return static_cast<int>(adaptBases.size()); }

    void Awake() override;
    void Update() override;

private:
    std::vector<plat::Ref<AdaptBehaviour>> adaptBases;
    bool m_currentIsLandscape = false;
    static inline plat::Ref<AdaptManager> s_instance;
};

// ---- 2. AdaptBase -------------------------------------------------------------------------------------------------

// An adapter of one component kind T with one configuration record C per orientation.
template <class C, class T> class AdaptBase : public AdaptBehaviour {
public:
    // The authored layouts; a missing one leaves the component unchanged in that orientation.
    std::optional<C> LandscapeConfig;
    std::optional<C> PortraitConfig;

    // The configuration of the screen's orientation now, or null.
    const C* CurrentConfig() const {
        const auto& c = AdaptManager::IsLandscape() ? LandscapeConfig : PortraitConfig;
        return c ? &*c : nullptr;
    }

    void OnChange() override {
        if (const C* c = CurrentConfig()) ApplyConfig(*c);
    }
    void OnLandscape() override {}
    void OnPortrait() override {}
    void ApplyLandscapeConfig() override {
        if (LandscapeConfig) ApplyConfig(*LandscapeConfig);
    }
    void ApplyPortraitConfig() override {
        if (PortraitConfig) ApplyConfig(*PortraitConfig);
    }
    // The authoring tool's reset: both records made when missing and filled from the component's state.
    void Reset() {
        Copy2LandscapeConfig();
        Copy2PortraitConfig();
    }
    void Copy2LandscapeConfig() {
        if (!LandscapeConfig) LandscapeConfig.emplace();
        CopyProperty(*LandscapeConfig);
    }
    void Copy2PortraitConfig() {
        if (!PortraitConfig) PortraitConfig.emplace();
        CopyProperty(*PortraitConfig);
    }

    // Registers with the watcher, which applies the present orientation at once.
    void Awake() override {
        if (AdaptManager* watcher = AdaptManager::Instance()) watcher->Register(this);
    }
    void OnDestroy() override {
        if (AdaptManager* watcher = AdaptManager::Instance()) watcher->Remove(this);
    }

protected:
    virtual void ApplyConfig(const C& config) { (void)config; }
    virtual void CopyProperty(C& config) { (void)config; }
    // The adapted component on the same object, looked up once and again after it was destroyed.
    T* Component() {
        if (!_mComponent) _mComponent = plat::Ref<T>(GetComponent<T>());
        return _mComponent.Get();
    }

private:
    plat::Ref<T> _mComponent;
};

} // namespace game
