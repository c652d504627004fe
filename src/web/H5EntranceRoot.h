#pragma once
// H5EntranceRoot and EnterH5GameRoot: the two cash buttons of the main view and the level screen that open H5
// pages. Each shows the icon and cash of the page a tap would open, hides itself for good when its placement
// rule says no, and books the cash when the page pays. The amount paid is the one shown at the tap. Main thread.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"
#include "web/WaterfallH5Config.h"

#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace plat {
class Image;
class Text;
} // namespace plat

namespace game {

class H5EntranceBase : public plat::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    bool CheckShow();
    void RefreshReward();
    void OnBtn();

    float rewardCount = 0.0f;
    bool hasReward = false;
    plat::Ref<plat::Text> rewardText;
    plat::Ref<plat::Image> Image_Icon;
    plat::SpritePtr defaultIcon;
    plat::Ref<plat::GameObject> adIconMarker;

protected:
    virtual const EnterH5Control* Control() const = 0;
    virtual void Open(std::function<void()> didReward, std::function<void()> didFail) = 0;
    virtual void OnChecked(const std::optional<H5UrlConfig>& url) { (void)url; }
    virtual void OnRewardDrawn() {}

private:
    void OnEvent(const std::vector<std::any>& objs);

public:
    // The same check, as the handler of "WaterfallWebViewShow".
    void CheckShowEvent(const std::vector<std::any>& objs) { OnEvent(objs); }

private:
    bool m_bound = false;
};

class H5EntranceRoot final : public H5EntranceBase {
public:
    static H5EntranceRoot* CreateIcon(plat::GameObject* node);

protected:
    const EnterH5Control* Control() const override;
    void Open(std::function<void()> didReward, std::function<void()> didFail) override;
};

class EnterH5GameRoot final : public H5EntranceBase {
public:
    static EnterH5GameRoot* CreateIcon(plat::GameObject* node);
    void Start() override;

    std::optional<EnterH5GameControl> enterH5GameConfig;

protected:
    const EnterH5Control* Control() const override;
    void Open(std::function<void()> didReward, std::function<void()> didFail) override;
    void OnChecked(const std::optional<H5UrlConfig>& url) override;
    void OnRewardDrawn() override;
};

} // namespace game
