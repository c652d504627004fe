// The placement rules: when an advertisement is replaced, when the entrances and pop icons show, what they pay.

#include "ads/ports/AdFacadePort.h"
#include "framework/GameLogger.h"
#include "platform/sys/Prefs.h"
#include "web/H5Env.h"
#include "web/WaterFallH5Helper.h"
#include "web/WaterfallH5Config.h"

#include <fmt/format.h>

namespace game {

namespace {

// Counts interstitials when `interstitials` is true, otherwise the facade's showAdCount. With no
// facade installed the count is 1, so a rule whose beginCount is 1 still passes the spacing check.
int AdCount(bool interstitials) {
    const auto* facade = AdFacade::Get();
    if (facade == nullptr) return 1;
    return interstitials ? facade->showInsCount() : facade->showAdCount();
}

// Asks the waterfall for a page first. Only when it has none is the ad type to show instead worked
// out, so `fallback` matters only when `success` is false.
H5UrlChoice Choose(WaterfallType type, const std::vector<UrlsOrderConfig>& orders, int newSwitch, bool isPreGet,
                   int showAd, const std::string& showAdType) {
    H5UrlChoice choice;
    choice.url = WaterFallH5Helper::GetUrl(type, orders, newSwitch, isPreGet);
    choice.success = choice.url.has_value();
    if (!choice.success) choice.fallback = WaterFallH5Helper::GetMaxAdType(showAd, showAdType);
    return choice;
}

} // namespace

// Decides whether an H5 page takes the place of an advertisement. `url` is cleared first, so after
// false it is always empty. The ad type matters only to the first test; the spacing test goes by
// replaceType.
bool MaxReplaceControl::CheckNeedReplace(MaxAdType adType, std::optional<H5UrlConfig>& url) const {
    url.reset();
    if (adType == MaxAdType::Video && replaceType == 0) {
        GameLogger::Log("不满足广告替换类型");
        return false;
    }
    const int day = H5Env::activeDays();
    if (day < beginDay || H5Env::level() < beginLevel) {
        GameLogger::Log("不满足开启的天数或关卡数");
        return false;
    }
    if (todayShowSuccessCount.Read() > dailyLimit) {
        GameLogger::Log("超过每日上限");
        return false;
    }
    // The first active day has its own gap, but only for a rule that starts on day 1.
    const int gap = beginDay == 1 && day == 1 ? firstinterval : interval;
    // The gap is the number of ads left alone between two replacements, hence the 1. With
    // beginCount 3 and a gap of 2 the step is 3, so ads 3, 6 and 9 pass while 4 and 5 do not. The
    // wider type keeps the largest int from overflowing.
    const long long step = static_cast<long long>(gap) + 1;
    // Any other replaceType skips the spacing test.
    if (replaceType == 0 || replaceType == 1) {
        const long long c = AdCount(replaceType == 0);
        // A step of 0 or less (an interval of -1 or below) is outside the format: such a rule replaces nothing.
        if (step <= 0 || c < beginCount || (c - beginCount) % step != 0) {
            GameLogger::Log(fmt::format("不满足第{0}次广告开始展示或{1}展示间隔", beginCount, gap));
            return false;
        }
    }
    // All rules can pass and the waterfall still have no page; the answer is then false and the
    // advertisement stays.
    url = WaterFallH5Helper::GetUrl(WaterfallType::MaxReplace, maxReplaceControlUrlsOrder, newSwitch, false);
    return url.has_value();
}

// The two entrance types count under separate keys, so one does not use up the other's daily
// limit.
DayCounter EnterH5Control::TodayShowSuccessCount() const {
    return {type == WaterfallType::EnterH5Game ? "EnterH5GameShowSuccessCount" : "EnterShowSuccessCount"};
}

const char* EnterH5Control::LastShowLevelKey() const {
    return type == WaterfallType::EnterH5Game ? "EnterH5GameLastShowLevel" : "EnterLastShowLevel";
}

// -1 stands for "never shown", which CheckShow takes as no spacing to keep.
int EnterH5Control::LastShowLevel() const { return plat::Prefs::Current().GetInt(LastShowLevelKey(), -1); }

void EnterH5Control::SetLastShowLevel(int level) const { plat::Prefs::Current().SetInt(LastShowLevelKey(), level); }

// True means the entrance shows, not that a page was found: `url` may still be empty, and the
// caller then presents the entrance as an advertisement. With the last show at level 10 and an
// interval of 2, levels 11 and 12 are refused and 13 passes. The sum is widened so that a large
// interval cannot overflow.
bool EnterH5Control::CheckShow(std::optional<H5UrlConfig>& url) const {
    url.reset();
    const int level = H5Env::level();
    const int last = LastShowLevel();
    const bool shown = H5Env::cashUser() && H5Env::activeDays() >= beginDay && level >= beginLevel &&
                       (last == -1 || static_cast<long long>(level) > static_cast<long long>(last) + interval) &&
                       TodayShowSuccessCount().Read() < dailyLimit;
    GameLogger::Log(std::string(type == WaterfallType::EnterH5Game ? "EnterH5GameCheckShow isShow = "
                                                                   : "EnterCheckShow isShow = ") +
                    (shown ? "True" : "False"));
    if (!shown) return false;
    url = GetUrl(true).url;
    return true;
}

H5UrlChoice EnterH5Control::GetUrl(bool isPreGet) const {
    auto choice = Choose(type, urlsOrder, newSwitch, isPreGet, showAd, showAdType);
    if (!choice.success && type == WaterfallType::EnterH5Game) GameLogger::Log("瀑布流已经用完");
    return choice;
}

float EnterH5Control::GetReward() const { return h5text::DrawReward(reward); }

float OldFunc::GetAddReward() const { return h5text::DrawReward(addRewardNum); }

// Active day 1 uses the new-user limit, day 2 and later the old-user one. GetCreateIconCount
// splits at the same day.
int PopH5Control::dailyLimit() const { return H5Env::activeDays() < 2 ? newDailyLimit : oldDailyLimit; }

// Like the entrance check, but without spacing by level. Here too true can come with an empty
// `url`.
bool PopH5Control::CheckShow(std::optional<H5UrlConfig>& url) const {
    url.reset();
    const bool shown = H5Env::cashUser() && H5Env::activeDays() >= beginDay && H5Env::level() >= beginLevel &&
                       todayShowSuccessCount.Read() < dailyLimit();
    GameLogger::Log(std::string("PopCheckShow isShow = ") + (shown ? "True" : "False"));
    if (!shown) return false;
    url = GetUrl(true).url;
    return true;
}

H5UrlChoice PopH5Control::GetUrl(bool isPreGet) const {
    auto choice = Choose(WaterfallType::Pop, popUrlsOrder, newSwitch, isPreGet, showAd, showAdType);
    GameLogger::Log(std::string("GetUrl ") + (choice.success ? "True" : "False"));
    return choice;
}

float PopH5Control::GetReward() const { return h5text::DrawReward(reward); }

int PopH5Control::GetCreateIconCount() const {
    return h5text::DrawCount(H5Env::activeDays() < 2 ? newCount : oldCount);
}

int PopH5Control::GetNextCreateCDTime() const { return h5text::DrawCount(interval); }

} // namespace game
