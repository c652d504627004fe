#pragma once
// WaterfallH5Manager: the entry point of the H5 waterfall. Reads "H5adNewControl" once at start-up, loads the
// icon pictures, answers the ad facade's replacement check and opens the page (or its fallback) for the H5
// entrance, the H5-game entrance and the pop icons. Without a readable module no placement shows and nothing is
// replaced. Main thread only.

#include "framework/Manager.h"
#include "platform/engine/Sprite.h"
#include "web/WaterfallH5Config.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace game {

class WaterfallH5Manager final : public Manager {
public:
    static WaterfallH5Manager& Instance();
    static void Reset();

    void Init();
    // Installs a configuration directly (tests, or a module read elsewhere).
    void SetConfig(std::optional<WaterfallH5Config> config) { waterfallH5Cfg = std::move(config); }
    const WaterfallH5Config* config() const { return waterfallH5Cfg ? &*waterfallH5Cfg : nullptr; }

    plat::SpritePtr GetIcon(int pictureId) const;
    bool CheckNeedReplace(MaxAdType adType, std::optional<H5UrlConfig>& url) const;
    std::array<int, 2> GetAdTypeLimit(const std::string& adType) const;

    void ShowEnterWebView(std::function<void()> didReward, std::function<void()> didFail);
    void ShowEnterH5GameWebView(std::function<void()> didReward, std::function<void()> didFail);
    void ShowPopWebView(std::function<void()> didReward, std::function<void()> didFail);

    std::map<int, plat::SpritePtr> IconSprites;

private:
    void ShowEnter(const EnterH5Control& control, const char* scene, bool preload, std::function<void()> didReward,
                   std::function<void()> didFail);

    std::optional<WaterfallH5Config> waterfallH5Cfg;
};

} // namespace game
