/*
 * Runs the cycle of cash icon waves and the life of each icon in it. ScheduleWave sets a delayed
 * CreateIcons, which sets the shared count createIcon and makes the icons; paying for an icon or
 * destroying it lowers the count, and CheckNextCreatePopIcon schedules the next wave once it is at
 * zero. isStart says that the cycle is running, and a level pass tries to start it when it is not.
 * A tap goes from OnBtn through an ad to Pay, which settles the amount before the icon goes. Each
 * icon must leave the count exactly once, which m_collected ensures.
 */
#include "ads/PopAdIcon.h"

#include "ads/AdManager.h"
#include "cash/FlyReward.h"
#include "cash/WithdrawMgr.h"
#include "framework/DelayCallMgr.h"
#include "framework/EventDispatcher.h"
#include "framework/EventNameDef.h"
#include "framework/ResourceManager.h"
#include "framework/RewardTypes.h"
#include "framework/util/TransformExtension.h"
#include "framework/util/UtilNumbers.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/VelmothManager.h"
#include "sdk/device/SDK.h"
#include "sdk/device/TWBase.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <memory>
#include <string>

namespace game {

namespace {

const AdPopConfig& Config() {
    return GameContext::Current().data.starSettlementConfig.popConfig;
}

// Pauses, icon counts, places, directions and amounts are all drawn from this one named stream.
plat::RandomSource& Chance() { return plat::Random::Shared().Stream("popAdIcon"); }

int CurrentLevel() {
    if (auto* manager = VelmothManager::instance.Get()) return manager->lastSelectedLevel;
    // Without a manager the stored next level stands in for the selected one.
    return GameData::StoredNextLevel();
}

bool IsCashUser() {
    const Tarnwick::UserInfo* user = Tarnwick::TWBase::GetUserInfo();
    // No user info yet counts as not being a cash user.
    return user != nullptr && user->reward();
}

void ScheduleWave() {
    const auto seconds = Config().GetNextCreateCDTime(Chance());
    // No pause could be drawn, so no wave is scheduled.
    if (!seconds) return;
    if (auto* delay = DelayCallMgr::instance())
        delay->Call(PopAdIcon::DelayCallTag, static_cast<float>(*seconds), [] { PopAdIcon::CreateIcons(); });
}

} // namespace

bool PopAdIcon::Conditions() {
    const AdPopConfig& c = Config();
    if (!IsCashUser() || c.popSwitch != 1 || CurrentLevel() < c.beginLevel) return false;
    // Tested last, so that the warning appears only when the user, the switch and the level would
    // allow icons.
    if (!c.Valid()) {
        plat::Log::Warning("star.popConfig: time, count or rewardWeight does not hold its numbers; no ad icons");
        return false;
    }
    return true;
}

void PopAdIcon::Init() {
    StartPopIcon();
    // Listening does not depend on the first attempt: a player below beginLevel now is tried again
    // at each level pass.
    EventDispatcher::instance().Register(EventNameDef::PASS_LEVEL, MyEventHandler(&PopAdIcon::PassLevel));
}

void PopAdIcon::Reset() {
    EventDispatcher::instance().Unregister(EventNameDef::PASS_LEVEL, MyEventHandler(&PopAdIcon::PassLevel));
    parent = {};
    createIcon = 0;
    isStart = false;
}

void PopAdIcon::StartPopIcon() {
    // Looked up before the conditions are tested, and left as it was when there is no Canvas.
    if (auto* canvas = plat::GameObject::Find("Canvas")) parent = plat::Ref<plat::Transform>(canvas->transform());
    if (!Conditions()) return;
    isStart = true;
    ScheduleWave();
}

void PopAdIcon::PassLevel(const std::vector<std::any>&) {
    // While the cycle runs, another start would schedule a second wave beside the first.
    if (!isStart) StartPopIcon();
}

void PopAdIcon::CreateIcons() {
    const auto n = Config().GetCreateIconCount(Chance());
    createIcon = n.value_or(0);
    // The total is copied because CreateIcon lowers createIcon when it fails. Tested against the
    // live count, a wave of 3 whose first icon failed would stop after two tries.
    for (int i = 0, total = createIcon; i < total; ++i) CreateIcon();
    // A wave with nothing to tap would never end: go on to the next one at once.
    if (createIcon <= 0) {
        createIcon = 0;
        CheckNextCreatePopIcon();
    }
}

void PopAdIcon::CreateIcon() {
    auto* obj = ResourceManager::instance().InstantiateGameObject(kResourceId, parent.Get());
    if (obj == nullptr) {
        plat::Log::Error("PopAdIcon: the icon template cannot be made");
        // The icon was counted in advance by CreateIcons, so one that cannot be made is taken off
        // again.
        --createIcon;
        return;
    }
    obj->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    obj->AddComponent<PopAdIcon>();
}

void PopAdIcon::CheckNextCreatePopIcon() {
    // Each finished reward flight asks this, and only with no icon left does it go on.
    if (createIcon > 0) return;
    if (!Conditions()) {
        // Lets PassLevel start the cycle again once the conditions hold.
        isStart = false;
        return;
    }
    isStart = true;
    ScheduleWave();
}

void PopAdIcon::StopPopIcon() {
    parent = {};
    if (IsCashUser())
        if (auto* delay = DelayCallMgr::instance()) delay->Cancel(DelayCallTag);
}

void PopAdIcon::Start() {
    RandomPos();
    // Must come before SetReward, which writes the amount into the text found here.
    InitUI();
    SetReward();
}

void PopAdIcon::OnDestroy() {
    // A paid icon was already taken off the count in Pay, which then destroys it; counting it here
    // again would end the wave early.
    if (m_collected) return;
    // Gone before it was collected: the wave no longer waits for it. When it was the last one the next wave is
    // scheduled from the next frame's start, not from inside the destruction (which may be the engine's end).
    m_collected = true;
    if (--createIcon <= 0) {
        createIcon = 0;
        // After the cycle has been stopped by Reset no further wave is asked for.
        if (isStart) plat::MainThreadQueue::Enqueue([] { CheckNextCreatePopIcon(); });
    }
}

void PopAdIcon::RandomPos() {
    // Used when the parent is gone or has no RectTransform.
    float w = 1080.0f, h = 1920.0f;
    if (auto* rect = dynamic_cast<plat::RectTransform*>(parent.Get())) {
        w = rect->rect().width;
        h = rect->rect().height;
    }
    parentSize = {w, h};
    auto& random = Chance();
    // Positions are measured from the centre: a width of 1080 gives x from -540 to 540.
    posX = random.Range(0.0f, w) - w / 2.0f;
    posY = random.Range(0.0f, h) - h / 2.0f;
    transform()->SetLocalPosition({posX, posY, 0.0f});
    // Each axis draws its own sign, so an icon drifts along one of four diagonals, at about 56.6
    // units a second for 40 on each axis.
    moveX = random.Range(0, 2) == 0 ? kSpeed : -kSpeed;
    moveY = random.Range(0, 2) == 0 ? kSpeed : -kSpeed;
}

void PopAdIcon::InitUI() {
    if (auto* obj = TransformExtension::FindDescendant(transform(), "rewardText"))
        rewardText = plat::Ref<plat::Text>(obj->GetComponent<plat::Text>());
    if (auto* obj = TransformExtension::FindDescendant(transform(), "btn"))
        if (auto* button = obj->GetComponent<plat::Button>()) {
            // The listener holds a Ref and resolves it at each click, so a click after the icon is
            // gone does nothing.
            const plat::Ref<PopAdIcon> self(this);
            button->onClick().AddListener([self] {
                if (auto* me = self.Get()) me->OnBtn();
            });
        }
}

void PopAdIcon::SetReward() {
    // With no amount drawn the icon shows and pays 0.
    const float base = Config().GetReward(Chance()).value_or(0.0f);
    rewardCount = base * Tarnwick::SDK::GetCountryExchange().exchangeRate;
    // The product with the exchange rate is checked, since the same value is later paid. NaN needs
    // the isfinite test because it compares false with 0.
    if (!std::isfinite(rewardCount) || rewardCount < 0.0f) {
        plat::Log::Warning("PopAdIcon: an icon amount that is no number of 0 or more is shown as 0");
        rewardCount = 0.0f;
    }
    if (auto* text = rewardText.Get()) text->SetText(Util::CurrencyFormat(true, rewardCount, 2));
}

void PopAdIcon::Update() {
    const float dt = plat::Time::deltaTime();
    posX += moveX * dt;
    posY += moveY * dt;
    // Tested after the step, so an icon may pass the edge by one step before it turns back.
    if (posX < -parentSize.x / 2.0f || posX > parentSize.x / 2.0f) moveX = -moveX;
    if (posY < -parentSize.y / 2.0f || posY > parentSize.y / 2.0f) moveY = -moveY;
    transform()->SetLocalPosition({posX, posY, 0.0f});
}

void PopAdIcon::OnBtn() {
    if (m_waiting || m_collected) return;
    const int adType = Config().adType;
    // Left before m_waiting is set, since no ad would follow to clear it.
    if (adType != 0 && adType != 1) return;
    m_waiting = true;
    // Copied at the tap: the ad may answer after this icon is gone.
    const float amount = rewardCount;
    const plat::Ref<PopAdIcon> self(this);
    // Shared by all copies of the answer, so that a second success from the same ad pays nothing.
    auto paid = std::make_shared<bool>(false);
    auto answer = [self, amount, paid](bool shown) {
        if (auto* me = self.Get()) me->m_waiting = false;
        if (!shown || *paid) return;
        *paid = true;
        Pay(self, amount);
    };
    // The interstitial reports through one callback with a flag and the video through two; both
    // end in the same answer.
    if (adType == 0) {
        AdManager::ShowAdInterstitialResult(kInsPlacement, answer);
    } else {
        AdManager::ShowAdVideo(
            kVideoPlacement, [answer] { answer(true); }, [answer] { answer(false); });
    }
}

void PopAdIcon::Pay(plat::Ref<PopAdIcon> icon, float amount) {
    // The icon, the flight and the balance change only in the settlement's callback, so until it
    // comes the icon stays in its wave.
    Tarnwick::SDK::Increase(static_cast<int>(RewardType::Cash), 0, static_cast<double>(amount),
                            [icon, amount](const Oriel::SettleResponseBean&) {
                                // Off the wave's count before the flight, whose end may come at once and asks
                                // whether the wave is over.
                                if (auto* me = icon.Get(); me != nullptr && !me->m_collected) {
                                    // Set before Destroy, so that OnDestroy does not lower the
                                    // count a second time.
                                    me->m_collected = true;
                                    // With two icons left the count goes to 1 and the end of this
                                    // flight schedules nothing; the next payment brings it to 0
                                    // and its flight starts the next wave.
                                    --createIcon;
                                    plat::Destroy(me->gameObject());
                                }
                                // Outside the check above, so the amount is paid even when the
                                // icon has gone.
                                FlyReward::Fly(RewardType::Cash, plat::Vector3{0.0f, 0.0f, 0.0f},
                                               static_cast<double>(amount), [] { CheckNextCreatePopIcon(); });
                                // Added before the two events go out, so that their receivers find
                                // the new cash already in.
                                WithdrawMgr::AddCash(static_cast<double>(amount));
                                auto& bus = EventDispatcher::instance();
                                bus.DispatchEvent(EventNameDef::REFRESH_BALANCE);
                                bus.DispatchEvent(EventNameDef::REFRESH_WITHDRAWSTATUS);
                            });
}

} // namespace game
