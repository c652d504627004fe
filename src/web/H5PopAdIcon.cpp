/*
 * Runs a cycle of icon batches through class-wide state, while each component instance moves one
 * icon and holds its amount. StartPopIcon checks the rule and schedules CreateIcons; OnBtn removes
 * an icon, and CheckNextCreatePopIcon schedules the next batch once createIcon is back to 0.
 * isStart tells PassLevel whether a restart is needed. UpdatePop changes the shared sprite and
 * reward flag, then tells the live icons by event.
 */
#include "web/H5PopAdIcon.h"

#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "web/H5Env.h"
#include "web/H5Reward.h"
#include "web/WaterfallH5Manager.h"
#include "web/WebConstants.h"

#include <algorithm>

namespace game {

namespace {

// Fetched anew at each use instead of being kept, since it points into the manager's config; null
// while there is none.
const PopH5Control* Rule() {
    const auto* cfg = WaterfallH5Manager::Instance().config();
    return cfg ? &cfg->popH5Config : nullptr;
}

// Callers also handle a pass that leaves `url` empty: the icon is then the default one and the
// reward stays on.
bool RulePasses(std::optional<H5UrlConfig>& url) {
    const auto* rule = Rule();
    return rule != nullptr && rule->CheckShow(url);
}

void Schedule() {
    const auto* rule = Rule();
    const int seconds = rule ? std::max(rule->GetNextCreateCDTime(), 0) : 0;
    if (auto* delay = DelayCallMgr::instance())
        delay->Call(H5PopAdIcon::DelayCallTag, static_cast<float>(seconds), [] { H5PopAdIcon::CreateIcons(); });
}

} // namespace

void H5PopAdIcon::Init() {
    StartPopIcon();
    EventDispatcher::instance().Register(kEvtPassLevel, MyEventHandler(&H5PopAdIcon::PassLevel));
    EventDispatcher::instance().Register(kEvtWaterfallWebViewShow, MyEventHandler(&H5PopAdIcon::UpdatePop));
}

void H5PopAdIcon::Reset() {
    EventDispatcher::instance().Unregister(kEvtPassLevel, MyEventHandler(&H5PopAdIcon::PassLevel));
    EventDispatcher::instance().Unregister(kEvtWaterfallWebViewShow, MyEventHandler(&H5PopAdIcon::UpdatePop));
    parent = {};
    createIcon = 0;
    isStart = false;
    curShowIcon = nullptr;
    hasReward = false;
}

void H5PopAdIcon::StartPopIcon() {
    // Refreshed before the createIcon check, so the canvas is picked up even while a batch is
    // still live.
    if (auto* canvas = plat::GameObject::Find("Canvas")) parent = plat::Ref<plat::Transform>(canvas->transform());
    if (createIcon > 0) return;
    std::optional<H5UrlConfig> url;
    if (!RulePasses(url)) return;
    // Set only after the rule passes, so a refused start is tried again at the next passed level.
    isStart = true;
    curShowIcon = url ? WaterfallH5Manager::Instance().GetIcon(url->GetRandomIconType()) : nullptr;
    hasReward = !url || url->rewardSwitch == 1;
    Schedule();
}

void H5PopAdIcon::CreateIcons() {
    const auto* rule = Rule();
    if (rule == nullptr) {
        isStart = false;
        return;
    }
    int n = rule->GetCreateIconCount();
    // The batch is capped by what is left of the day: with a limit of 5, 3 already shown and 4
    // wanted, min(max(0, 2), 4) gives 2.
    n = std::min(std::max(0, rule->dailyLimit() - PopH5Control::todayShowSuccessCount.Read()), n);
    createIcon = n;
    if (n <= 0) {
        // An empty batch has nothing to tap: decide at once whether the cycle goes on, so it never stalls.
        createIcon = 0;
        isStart = false;
        return;
    }
    for (int i = 0; i < n; ++i) {
        auto* obj = ResourceManager::instance().InstantiateGameObject(kResourceId, parent.Get());
        if (obj == nullptr) {
            // An icon that was not created cannot be tapped, so it must leave the count or the
            // batch would not get back to 0.
            --createIcon;
            continue;
        }
        obj->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        obj->AddComponent<H5PopAdIcon>();
    }
    if (createIcon <= 0) isStart = false;
}

// With icons left, isStart goes false as well; a passed level then calls StartPopIcon, whose
// createIcon check holds back a second batch.
void H5PopAdIcon::CheckNextCreatePopIcon() {
    std::optional<H5UrlConfig> url;
    if (createIcon < 1 && RulePasses(url)) {
        Schedule();
        return;
    }
    isStart = false;
}

void H5PopAdIcon::PassLevel(const std::vector<std::any>&) {
    if (!isStart) StartPopIcon();
}

void H5PopAdIcon::UpdatePop(const std::vector<std::any>&) {
    std::optional<H5UrlConfig> url;
    if (!RulePasses(url)) return;
    hasReward = !url || url->rewardSwitch == 1;
    curShowIcon = url ? WaterfallH5Manager::Instance().GetIcon(url->GetRandomIconType()) : nullptr;
    EventDispatcher::instance().DispatchEvent(kEvtUpdatePopSprite);
}

// InitUI must run before UpdatePopSprite: it finds the controls and saves the icon's own sprite
// before that can be replaced.
void H5PopAdIcon::Start() {
    RandomPos();
    InitUI();
    UpdatePopSprite({});
    EventDispatcher::instance().Register(kEvtUpdatePopSprite, this, &H5PopAdIcon::UpdatePopSprite);
}

void H5PopAdIcon::OnDestroy() {
    EventDispatcher::instance().Unregister(kEvtUpdatePopSprite, this, &H5PopAdIcon::UpdatePopSprite);
}

void H5PopAdIcon::RandomPos() {
    float w = 1080.0f, h = 1920.0f;
    if (auto* p = parent.Get())
        if (auto* rect = dynamic_cast<plat::RectTransform*>(p)) {
            w = rect->rect().width;
            h = rect->rect().height;
        }
    parentSize = {w - 100.0f, h - 100.0f};
    auto& random = plat::Random::Shared();
    // Positions are centred on the parent: for a width of 1080 the draw runs from 0 to 980, less
    // 490, so x lies between -490 and 490.
    posX = random.Range(0.0f, w - 100.0f) - (w - 100.0f) / 2.0f;
    posY = random.Range(0.0f, h - 100.0f) - (h - 100.0f) / 2.0f;
    transform()->SetLocalPosition({posX, posY, 0.0f});
    moveX = random.Range(0, 2) == 0 ? kSpeed : -kSpeed;
    moveY = random.Range(0, 2) == 0 ? kSpeed : -kSpeed;
}

void H5PopAdIcon::InitUI() {
    if (auto* obj = FindDescendant(transform(), "rewardText")) rewardText = plat::Ref<plat::Text>(obj->GetComponent<plat::Text>());
    if (auto* obj = FindDescendant(transform(), "Image_coin")) {
        Image_coin = plat::Ref<plat::Image>(obj->GetComponent<plat::Image>());
        if (auto* image = Image_coin.Get()) defaultIcon = image->sprite();
    }
    if (auto* obj = FindDescendant(transform(), "btn"))
        if (auto* button = obj->GetComponent<plat::Button>()) {
            plat::Ref<H5PopAdIcon> self(this);
            button->onClick().AddListener([self] {
                if (auto* me = self.Get()) me->OnBtn();
            });
        }
}

void H5PopAdIcon::UpdatePopSprite(const std::vector<std::any>&) {
    if (auto* image = Image_coin.Get()) image->SetSprite(curShowIcon ? curShowIcon : defaultIcon);
    SetReward();
}

void H5PopAdIcon::SetReward() {
    const auto* rule = Rule();
    // Starts over from the rule, so amounts added by bounces are dropped when a sprite update
    // arrives. An exchange rate of 0 makes the amount 0, and the label then shows its "Open" term.
    rewardCount = hasReward && rule ? rule->GetReward() * H5ExchangeRate() : 0.0f;
    if (auto* text = rewardText.Get()) text->SetText(H5RewardLabel(rewardCount));
}

void H5PopAdIcon::Update() {
    const float dt = plat::Time::deltaTime();
    posX += moveX * dt;
    posY += moveY * dt;
    // Each axis turns by itself; in a corner both tests hit and Collide runs twice in one frame.
    if (posX < -parentSize.x / 2.0f || posX > parentSize.x / 2.0f) {
        Collide();
        moveX = -moveX;
    }
    if (posY < -parentSize.y / 2.0f || posY > parentSize.y / 2.0f) {
        Collide();
        moveY = -moveY;
    }
    transform()->SetLocalPosition({posX, posY, 0.0f});
}

void H5PopAdIcon::Collide() {
    const auto* rule = Rule();
    if (rule == nullptr || H5Env::activeDays() < 2 || !hasReward) return;
    ++CollideTimes;
    // The counter rises first, so a collideTimes of 3 lets two bounces add to the amount and the
    // third not.
    if (CollideTimes >= rule->oldFunc.collideTimes) return;
    const plat::Vector3 s = transform()->localScale();
    plat::Transform* t = transform();
    // Both steps start from the size before the bounce: 1.0 swells to 1.2 and settles at 1.1, so
    // the icon ends 0.1 larger.
    plat::Tween::Scale(t, {s.x + 0.2f, s.y + 0.2f, s.z}, 0.1f).OnComplete([t, s] {
        plat::Tween::Scale(t, {s.x + 0.1f, s.y + 0.1f, s.z}, 0.1f);
    });
    rewardCount += rule->oldFunc.GetAddReward() * H5ExchangeRate();
    if (auto* text = rewardText.Get()) text->SetText(H5RewardLabel(rewardCount));
}

void H5PopAdIcon::OnBtn() {
    // A second click would open the page again and lower createIcon twice for one icon.
    if (m_tapped) return;
    m_tapped = true;
    // Copied at the tap: the page may close after this icon is gone.
    const float amount = rewardCount;
    WaterfallH5Manager::Instance().ShowPopWebView([amount] { BookH5Cash(amount); }, nullptr);
    // Lowered before CheckNextCreatePopIcon, which schedules a batch only when the count is below
    // 1.
    --createIcon;
    plat::Destroy(gameObject());
    CheckNextCreatePopIcon();
}

} // namespace game
