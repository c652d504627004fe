/*
 * Runs a cash button from its placement rule to the payment. Start finds the child nodes, applies
 * the rule and listens for the web view event, which applies the rule again. CheckShow hides the
 * button or picks its icon and whether it pays; RefreshReward turns that into rewardCount and the
 * label. A tap copies rewardCount and hands Open a success and a failure action. The subclasses
 * supply the rule through Control and the web view through Open.
 */
#include "web/H5EntranceRoot.h"

#include "framework/EventDispatcher.h"
#include "framework/GameLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "web/H5Reward.h"
#include "web/WaterfallH5Manager.h"
#include "web/WaterfallWebView.h"
#include "web/WebConstants.h"

#include <fmt/format.h>

namespace game {

namespace {
constexpr const char* kMarkerName = "adIcon";
}

// Child nodes are optional: one that is not found leaves its Ref empty, and each later use tests
// for that.
void H5EntranceBase::Start() {
    plat::Transform* t = transform();
    if (auto* obj = FindDescendant(t, "rewardText")) rewardText = plat::Ref<plat::Text>(obj->GetComponent<plat::Text>());
    if (auto* obj = FindDescendant(t, "Image_Icon"))
        Image_Icon = plat::Ref<plat::Image>(obj->GetComponent<plat::Image>());
    if (auto* obj = FindDescendant(t, kMarkerName)) adIconMarker = plat::Ref<plat::GameObject>(obj);
    // Must be read before CheckShow, which may put a page's icon on the image; the default would
    // otherwise be lost.
    if (auto* image = Image_Icon.Get()) defaultIcon = image->sprite();
    // The tap is bound only if the rule passes here. CheckShow never sets the object active again,
    // so a button hidden now is not brought back by a later event.
    if (CheckShow()) {
        // Needed although CheckShow can redraw: it does so only when hasReward changes, so a page
        // that pays nothing would leave the label untouched.
        RefreshReward();
        if (auto* btnObj = FindDescendant(t, "btn")) {
            if (auto* button = btnObj->GetComponent<plat::Button>()) {
                plat::Ref<H5EntranceBase> self(this);
                button->onClick().AddListener([self] {
                    if (auto* me = self.Get()) me->OnBtn();
                });
                m_bound = true;
            }
        }
    }
    EventDispatcher::instance().Register(kEvtWaterfallWebViewShow, this, &H5EntranceBase::CheckShowEvent);
}

// Start registers whether or not the button shows, so this must run in both cases, with the same
// event, object and handler.
void H5EntranceBase::OnDestroy() {
    EventDispatcher::instance().Unregister(kEvtWaterfallWebViewShow, this, &H5EntranceBase::CheckShowEvent);
}

void H5EntranceBase::OnEvent(const std::vector<std::any>&) { CheckShow(); }

bool H5EntranceBase::CheckShow() {
    const EnterH5Control* control = Control();
    std::optional<H5UrlConfig> url;
    // No configuration counts as a refusal.
    if (control == nullptr || !control->CheckShow(url)) {
        gameObject()->SetActive(false);
        return false;
    }
    const bool old = hasReward;
    // With a page, its rewardSwitch decides whether the tap pays, and an icon that is not
    // available gives way to the default. Without one the tap leads to an advertisement, which
    // always pays and shows the marker.
    if (url) {
        hasReward = url->rewardSwitch == 1;
        auto icon = WaterfallH5Manager::Instance().GetIcon(url->GetRandomIconType());
        if (auto* image = Image_Icon.Get()) image->SetSprite(icon ? icon : defaultIcon);
        if (auto* marker = adIconMarker.Get()) marker->SetActive(false);
    } else {
        hasReward = true;
        if (auto* image = Image_Icon.Get()) image->SetSprite(defaultIcon);
        if (auto* marker = adIconMarker.Get()) marker->SetActive(true);
    }
    // Comes after hasReward is set, as the subclass logs it.
    OnChecked(url);
    // An unchanged state keeps the amount on screen, so a repeated event does not alter what the
    // player sees.
    if (hasReward != old) RefreshReward();
    return true;
}

void H5EntranceBase::RefreshReward() {
    const EnterH5Control* control = Control();
    // A reward of 0.5 at a rate of 7 gives 3.5; a button without a reward, or without a rule,
    // gives 0.
    rewardCount = hasReward && control ? control->GetReward() * H5ExchangeRate() : 0.0f;
    if (auto* text = rewardText.Get()) text->SetText(H5RewardLabel(rewardCount));
    OnRewardDrawn();
}

void H5EntranceBase::OnBtn() {
    plat::Ref<H5EntranceBase> self(this);
    // The amount shown at the tap is the one paid, whatever the button draws meanwhile.
    const float amount = rewardCount;
    // The success action books the cash even if the button is gone by then; only the redraw needs
    // it alive. The failure action books nothing.
    Open(
        [self, amount] {
            BookH5Cash(amount);
            if (auto* me = self.Get()) me->RefreshReward();
        },
        [self] {
            if (auto* me = self.Get()) me->RefreshReward();
        });
}

// Can be called repeatedly for a node: a component already there is returned, not doubled. A null
// node gives null.
H5EntranceRoot* H5EntranceRoot::CreateIcon(plat::GameObject* node) {
    if (node == nullptr) return nullptr;
    if (auto* existing = node->GetComponent<H5EntranceRoot>()) return existing;
    return node->AddComponent<H5EntranceRoot>();
}

const EnterH5Control* H5EntranceRoot::Control() const {
    const auto* cfg = WaterfallH5Manager::Instance().config();
    return cfg ? &cfg->enterH5Config : nullptr;
}

void H5EntranceRoot::Open(std::function<void()> didReward, std::function<void()> didFail) {
    WaterfallH5Manager::Instance().ShowEnterWebView(std::move(didReward), std::move(didFail));
}

EnterH5GameRoot* EnterH5GameRoot::CreateIcon(plat::GameObject* node) {
    if (node == nullptr) return nullptr;
    if (auto* existing = node->GetComponent<EnterH5GameRoot>()) return existing;
    return node->AddComponent<EnterH5GameRoot>();
}

void EnterH5GameRoot::Start() {
    // The copy must be made before the base Start, whose CheckShow asks Control(); with no copy
    // the rule would be null and the button would hide. Later changes to the manager's
    // configuration do not reach this copy.
    if (const auto* cfg = WaterfallH5Manager::Instance().config()) enterH5GameConfig = cfg->enterH5GameConfig;
    H5EntranceBase::Start();
}

const EnterH5Control* EnterH5GameRoot::Control() const {
    return enterH5GameConfig ? &*enterH5GameConfig : nullptr;
}

void EnterH5GameRoot::Open(std::function<void()> didReward, std::function<void()> didFail) {
    WaterfallH5Manager::Instance().ShowEnterH5GameWebView(std::move(didReward), std::move(didFail));
}

void EnterH5GameRoot::OnChecked(const std::optional<H5UrlConfig>& url) {
    GameLogger::Log(fmt::format("EnterH5Game本次奖励{0}", hasReward ? "True" : "False"));
    // Loads the page ahead of the tap, only when there is one and the rule switches preloading on.
    if (url && enterH5GameConfig && enterH5GameConfig->preLoadSwitch == 1) WebViewPreLoader::Instance().PreLoad(*url);
}

void EnterH5GameRoot::OnRewardDrawn() { GameLogger::Log(fmt::format("EnterH5Game本次奖励{0}", rewardCount)); }

} // namespace game
