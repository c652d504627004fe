/*
 * Makes up the cash-out announcements at random and plays them on two text lines. Creating the
 * view for a cash user loads the module text, parses it into the settings and starts a coroutine,
 * which waits, shows a burst of lines, triggers the closing animation and pauses before the next
 * burst. The animation reports its end through an event, and that event hides the ticker. The
 * loaded text is shared by all views, while the parsed settings belong to each view.
 */
#include "cash/views/BroadcastView.h"

#include "cash/TWCurrencyConfig.h"
#include "cash/views/CashViewUtil.h"
#include "framework/PrefabBinder.h"
#include "framework/TimeUtil.h"
#include "framework/fx/AnimationEventTrigger.h"
#include "framework/util/TextExtension.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"

#include "sdk/device/SDK.h"

#include "platform/engine/Animator.h"
#include "platform/sys/Culture.h"
#include "platform/sys/Log.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>

namespace game {

plat::RandomSource& BroadcastData::Random() {
    return plat::Random::Shared().Stream("ticker");
}

bool BroadcastData::ShowBroadcast() const {
    return CashLevelCounter() >= beginLevel;
}

float BroadcastData::GetWaitTime() const {
    return Random().Range(waitTimeMin, waitTimeMax);
}

float BroadcastData::GetBroadcastInterval() const {
    return Random().Range(timeIntervalMin, timeIntervalMax);
}

int BroadcastData::GetShowBroadcastCount() const {
    // The upper end of an integer range is exclusive, hence the + 1: with 3 and 5 the burst has 3,
    // 4 or 5 lines.
    return Random().Range(showBroadcastCountMin, showBroadcastCountMax + 1);
}

// Picks a row by weight, then turns its amount into the player's currency. The config switch
// decides between the table of ranges and the table of single amounts.
double BroadcastData::GetCash() const {
    const double rate = static_cast<double>(CashCountryExchange().exchangeRate);
    const bool ranges = GameContext::Current().data.withdrawConfig.newWithdrawextraRewardSwitch == 1;
    // Summed in 64 bits so that large weights cannot overflow; negative weights count as 0 here
    // and in the walks below.
    int64_t sum = 0;
    if (ranges) {
        for (const auto& row : withdrawNextDayNum) sum += std::max(0, row.usWeight);
    } else {
        for (const auto& row : withdrawNum) sum += std::max(0, row.usWeight);
    }
    // Draws from 0 to the sum, both included, and the walk subtracts weights until it reaches 0 or
    // less. With weights 800, 200 and 0, a draw of 800 ends on the first row; 801 leaves 1 and
    // ends on the second. The cap keeps the + 1 within int.
    int64_t r = Random().Range(0, static_cast<int>(std::min<int64_t>(sum, INT32_MAX - 1)) + 1);
    if (ranges) {
        for (const auto& row : withdrawNextDayNum) {
            r -= std::max(0, row.usWeight);
            if (r <= 0) return static_cast<double>(row.GetUsNum(Random())) * rate;
        }
        // Reached only with an empty table, since the draw never exceeds the sum of the weights.
        return 65.23;
    }
    for (const auto& row : withdrawNum) {
        r -= std::max(0, row.usWeight);
        if (r > 0) continue;
        try {
            return std::stod(row.usNum) * rate;
        } catch (...) {
            plat::Log::Error("withdrawTips: an amount is no number; 0 shown");
            return 0.0;
        }
    }
    return 100.0;
}

std::string BroadcastData::GetBroadcastText() const {
    // The masked id is two random numbers around fixed stars and belongs to no player.
    const std::string id =
        std::to_string(Random().Range(100, 999)) + "*****" + std::to_string(Random().Range(100, 999));
    const int secondsAgo = Random().Range(10, 600);
    plat::DateTime when = TimeUtil::GetRealDateTime();
    when.ticks -= static_cast<int64_t>(secondsAgo) * plat::DateTime::kTicksPerSecond;
    std::string time = when.ToString("yyyy-MM-dd HH:mm:ss", plat::Culture::Current());
    // A culture that separates time with dots would give 14.05.09; this makes it 14:05:09. The
    // date part uses dashes and is not affected.
    std::replace(time.begin(), time.end(), '.', ':');
    std::string service;
    const TWCurrencyConfig* config = TWCurrencyConfig::Instance();
    // The service name stays empty when there is no currency config, no localization or an empty
    // payout list.
    if (const CurrencyLocalization* loc = config ? config->GetCurrencyLocalization() : nullptr;
        loc && !loc->redeemInfos.empty())
        service = loc->redeemInfos[static_cast<size_t>(Random().Range(0, static_cast<int>(loc->redeemInfos.size())))]
                      .redeemTypeName;
    const std::string amount = CashCountryExchange().symbol + TextExtension::NumberToUnit(GetCash());
    return FormatTerm("ID:{0} cashed out {1} by PayPal at {2}", {id, amount, time, service});
}

// ---- Ticker ---------------------------------------------------------------------------------------------------

BroadcastView* BroadcastView::CreateView(plat::Transform* transform, bool isCashUser) {
    if (transform == nullptr) return nullptr;
    plat::GameObject* obj = transform->gameObject();
    obj->SetActive(isCashUser);
    if (!isCashUser) return nullptr;
    // An existing component is reused, so calling this again on the same object restarts its
    // ticker and adds no second one.
    auto* view = obj->GetComponent<BroadcastView>();
    if (view == nullptr) view = obj->AddComponent<BroadcastView>();
    view->Init();
    return view;
}

void BroadcastView::Reset() {
    cfgStr.clear();
    fetchModule = nullptr;
}

void BroadcastView::LoadCfg() {
    // A non-empty text means loaded. Defaults stored after a failed fetch count too, so the fetch
    // is not tried again until Reset.
    if (!cfgStr.empty()) return;
    std::optional<std::string> text;
    if (fetchModule) {
        text = fetchModule();
    } else {
        // The callback writes to a local that is read right after this call, so only an answer
        // given before ModuleBegin returns is used.
        Tarnwick::SDK::ModuleBegin(kModule, [&text](const Oriel::FetchResponseBean& r) {
            if (r.success && r.moduleInfo && !r.moduleInfo->extraJson.empty()) text = r.moduleInfo->extraJson;
        });
    }
    cfgStr = text && !text->empty() ? *text : BroadcastData::DefaultText();
}

void BroadcastView::Init() {
    LoadCfg();
    data = BroadcastData::Read(cfgStr);
    InitUI();
}

void BroadcastView::InitUI() {
    auto* binder = GetComponent<PrefabBinder>();
    if (binder == nullptr) binder = GetComponentInChildren<PrefabBinder>(true);
    if (binder != nullptr) {
        ani = plat::Ref<plat::Animator>(binder->GetAnimator("ani"));
        text1 = plat::Ref<plat::Text>(dynamic_cast<plat::Text*>(binder->GetObj("text1")));
        text2 = plat::Ref<plat::Text>(dynamic_cast<plat::Text*>(binder->GetObj("text2")));
        if (auto* relay = dynamic_cast<AnimationEventTrigger*>(binder->GetObj("aniEvent"))) {
            // The relay may fire after the view is gone, so the handler holds a Ref and tests it
            // before use.
            const plat::Ref<BroadcastView> self(this);
            relay->aniEvent = [self](const std::string& msg) {
                if (self) self->AniEvent(msg);
            };
        }
    } else {
        plat::Log::Error("BroadcastView: the ticker has no PrefabBinder");
    }
    // The animator's object is what gets shown and hidden. It starts hidden and appears with the
    // first burst.
    root = plat::Ref<plat::GameObject>(ani ? ani->gameObject() : nullptr);
    if (root) root->SetActive(false);
    // Stops the loop of an earlier Init; otherwise two loops would write to the same lines.
    if (m_routine.IsRunning()) StopCoroutine(m_routine);
    m_routine = StartCoroutine(UpdateWithdrawTips());
}

void BroadcastView::AniEvent(const std::string& msg) {
    if (msg == "disappear_finish" && root) root->SetActive(false);
}

plat::Routine BroadcastView::UpdateWithdrawTips() {
    // Checked once per Init: a player who reaches the level later sees no ticker until the view is
    // initialised again.
    if (!data.ShowBroadcast()) co_return;
    // Each line tells a time by the server's clock: unsynced (a failed login) the ticker stays hidden.
    if (!TimeUtil::IsSynced()) co_return;
    co_await plat::WaitForSeconds(data.GetWaitTime());
    while (true) {
        const int count = data.GetShowBroadcastCount();
        if (root) root->SetActive(true);
        for (int i = 0; i < count; ++i) {
            const std::string line = data.GetBroadcastText();
            // The first line goes into both texts, as there is no earlier line to switch from.
            if (i == 0) {
                if (text1) text1->SetText(line);
                if (text2) text2->SetText(line);
            } else {
                // The old line must move to text1 before text2 is overwritten. After lines A and
                // B, text1 holds A and text2 holds B, and the animation switches between them.
                if (text1 && text2) text1->SetText(text2->text());
                if (text2) text2->SetText(line);
                if (ani) ani->SetTrigger("switch");
            }
            ++shown;
            co_await plat::WaitForSeconds(data.withdrawShowTime);
        }
        // Puts the last line in both texts before the closing animation starts.
        if (text1 && text2) text1->SetText(text2->text());
        // The object stays active while the animation plays; AniEvent hides it on
        // "disappear_finish".
        if (ani) {
            ani->SetTrigger("disappear");
        } else if (root) {
            root->SetActive(false);
        }
        // Counted from the closing trigger, not from the end of the animation. With the defaults,
        // a burst of 3 to 5 lines at 3 seconds each lasts 9 to 15 seconds, followed by a pause of
        // 10 to 20.
        co_await plat::WaitForSeconds(data.GetBroadcastInterval());
    }
}

} // namespace game
