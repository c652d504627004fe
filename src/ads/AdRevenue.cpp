// Ad: revenue and funnel reporting of paid impressions, the daily lifetime-value ladder, the accumulated-revenue
// event and the show counters kept in the preferences.

#include "ads/Ad.h"
#include "ads/ports/AdReportPort.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/Events.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "sdk/device/TWBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace Tarnwick {

namespace {

constexpr const char* kBaseCount = "BASE_AD_COUNT";
// This key and the two LTV keys are prefixes that DayKey completes with the active day; the base
// count and the TROAS cache are used as they stand and run on across days.
constexpr const char* kDailyCount = "DAILY_AD_COUNT";
constexpr const char* kCurrentLtv = "CURRENT_ADS_LTV";
constexpr const char* kPreviousLtv = "PREVIOUS_ADS_LTV";
constexpr const char* kTroasCache = "TAICHI_TROAS_CACHE";
constexpr const char* kKwaiChannel = "kwaiforbusiness_int";
constexpr double kTroasMin = 0.01;
constexpr double kTroasMax = 1.0;

// Indexed by the position of a threshold in the list, so the order of the list decides which name
// a step reports.
const char* const kLadderNames[] = {"AdLTV_OneDay_Top10Percent", "AdLTV_OneDay_Top20Percent",
                                    "AdLTV_OneDay_Top30Percent", "AdLTV_OneDay_Top40Percent",
                                    "AdLTV_OneDay_Top50Percent"};

// The threshold list, read once at the first report that needs it.
std::optional<std::vector<double>>& Thresholds() {
    // The optional tells a list not yet read from one that was read and is empty.
    static std::optional<std::vector<double>> thresholds;
    return thresholds;
}

// An empty list is kept as well, so TWBase is not asked again until ResetRevenueState. The
// reference refers to the stored list and must not be held across UseLTVThresholds or
// ResetRevenueState.
const std::vector<double>& AdsLTVThresholds() {
    auto& t = Thresholds();
    if (!t) t = TWBase::GetLTVThresholds();
    return *t;
}

// Active day 3 gives "DAILY_AD_COUNT3", and a missing user counts as day 0. A new day therefore
// reads a key not yet written and starts from the default, with no reset step needed.
std::string DayKey(const char* prefix) {
    const UserInfo* user = TWBase::GetUserInfo();
    return std::string(prefix) + std::to_string(user ? user->activeDays : 0);
}

// Decimal texts: written shortest-exact, read back the same way; a text that does not read counts as 0.
std::string DecimalText(double v) {
    // The shortest form of a double needs far fewer than 64 characters, so the "0" below is only a
    // fallback.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

double ReadDecimal(const std::string& key) {
    const std::string text = plat::Prefs::Current().GetString(key, "0");
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a finite number: "0.5x", an empty text, "inf" and "nan" all read as
    // 0, so a damaged entry cannot spoil the sums built on it.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return 0.0;
    return v;
}

void WriteDecimal(const std::string& key, double v) {
    plat::Prefs::Current().SetString(key, DecimalText(v));
}

AdReportPort* Report() {
    return AdReportSlot::Get();
}

// Callers that passed this test use Report() without checking it for null again.
bool FirebaseReady() {
    auto* report = Report();
    return report != nullptr && report->FirebaseInitialized();
}

std::string Invariant(double v) {
    return DecimalText(v);
}

} // namespace

// Puts a list in place of the one from TWBase; it stays until ResetRevenueState drops it.
void Ad::UseLTVThresholds(std::vector<double> thresholds) {
    Thresholds() = std::move(thresholds);
}

void Ad::ResetRevenueState() {
    Thresholds().reset();
}

// ---- MAX revenue notices ------------------------------------------------------------------------------------

void Ad::OnInsRevenuePaidEvent(const std::string&, const plat::MaxAdInfo& info) {
    AdInfoExtra ad = AdInfoExtra::FromMax(info);
    // FromMax leaves the request code empty, so it is taken from the current unit; with no unit it
    // stays absent and is written as null. The video and banner handlers do the same with theirs.
    if (_interstitialAd) ad.requestCode = _interstitialAd->GetRequestCode();
    ReportImpressionRevenue(ad, info.Revenue);
}

void Ad::OnVideoRevenuePaidEvent(const std::string&, const plat::MaxAdInfo& info) {
    AdInfoExtra ad = AdInfoExtra::FromMax(info);
    if (_rewardVideoAd) ad.requestCode = _rewardVideoAd->GetRequestCode();
    ReportImpressionRevenue(ad, info.Revenue);
}

void Ad::OnBannerRevenuePaidEvent(const std::string&, const plat::MaxAdInfo& info) {
    AdInfoExtra ad = AdInfoExtra::FromMax(info);
    if (_bannerAd) ad.requestCode = _bannerAd->GetRequestCode();
    ReportImpressionRevenue(ad, info.Revenue);
}

// ---- The report ---------------------------------------------------------------------------------------------

void Ad::ReportImpressionRevenue(const AdInfoExtra& ad, double revenue) {
    // The BI event needs only the port, while the next three steps also wait for Firebase. Each
    // step tests its own conditions, so one that returns early does not stop those after it.
    if (auto* report = Report()) report->TrackImmediatelyJson("max_impression_revenue", ad.ToJson());
    SendMaxRevenueToFirebase(ad);
    CheckTaiChiTcpaAdRevenueEvent(revenue);
    CheckTaichiTroasFirebaseAdRevenueEvent(revenue);
    Events::OnRevenuePaid(revenue);
    TrackKwaiValueToAF(revenue);
}

void Ad::SendMaxRevenueToFirebase(const AdInfoExtra& ad) {
    if (!FirebaseReady()) return;
    // An empty threshold list turns off this event as well as the ladder, but not the
    // accumulated-revenue event.
    if (AdsLTVThresholds().empty()) return;
    // Absent fields are sent as 0 or an empty text, so the event keeps the same four parameters.
    Report()->FirebaseLogEvent("Ad_Impression_Revenue", {{kFirebaseValue, ad.Revenue.value_or(0.0)},
                                                         {kFirebaseCurrency, std::string("USD")},
                                                         {"adNetwork", ad.NetworkName.value_or("")},
                                                         {"adFormat", ad.AdFormat.value_or("")}});
    plat::Log::Info("TaiChi_Revenue:" + DecimalText(ad.Revenue.value_or(0.0)));
}

// Adds the impression to the day's total and reports each list step for which the last reported
// step lies below it and the total has reached it. Both values are stored per active day, so the
// ladder starts anew each day and survives a restart within it.
void Ad::CheckTaiChiTcpaAdRevenueEvent(double currentRevenue) {
    if (!FirebaseReady()) return;
    const auto& thresholds = AdsLTVThresholds();
    if (thresholds.empty()) return;
    SetCurrentAdsLTV(CurrentAdsLTV() + currentRevenue);
    plat::Log::Info("TaiChi_cpa_info:" + DecimalText(CurrentAdsLTV()) + "__" + DecimalText(PreviousAdsLTV()));
    // In list order, both values read afresh at every step: a list from the highest step down reports only the
    // highest step an impression crosses, since the lower ones are then no longer above the reported one.
    for (size_t i = 0; i < thresholds.size(); ++i) {
        const double t = thresholds[i];
        // With the list 0.5, 0.3, 0.1, a reported step of 0.1 and a total going from 0.2 to 0.4,
        // 0.5 is not reached, 0.3 is reported and stored, and 0.1 is skipped because 0.3 is not
        // below it. A rising list would report each step crossed.
        if (!(PreviousAdsLTV() < t && CurrentAdsLTV() >= t)) continue;
        SetPreviousAdsLTV(t);
        // Steps after the fifth share the last name: index 6 becomes 4.
        const char* name = kLadderNames[std::min<size_t>(i, 4)];
        Report()->FirebaseLogEvent(name, {{kFirebaseValue, t}, {kFirebaseCurrency, std::string("USD")}});
        Report()->AFTrack(name, std::nullopt);
        plat::Log::Info(std::string("TaiChi_CPA:") + name + "_" + DecimalText(t));
    }
}

// Gathers small revenues until they are worth one event. Three impressions of 0.004 give 0.004,
// 0.008 and then 0.012, which reaches 0.01, is reported as one event and sets the sum back to 0.
void Ad::CheckTaichiTroasFirebaseAdRevenueEvent(double currentRevenue) {
    if (!FirebaseReady()) return;
    // Kept in the preferences without a day, so a sum below the minimum carries over to the next
    // day and the next start.
    SetRoasCache(tRoasCache() + currentRevenue);
    const double v = tRoasCache();
    if (v < kTroasMin) return; // keeps accumulating
    // Up to 1.0 the sum is reported; an accumulated sum above it is dropped unreported. Either way it starts again.
    if (v <= kTroasMax) {
        Report()->FirebaseLogEvent("Total_Ads_Revenue_001",
                                   {{kFirebaseValue, v}, {kFirebaseCurrency, std::string("USD")}});
        // The same event also goes out through Track, with the value as text where Firebase gets a
        // number.
        Report()->Track("Total_Ads_Revenue_001", {{"result", DecimalText(v)}});
        plat::Log::Info("TaiChi_ROAS:Total_Ads_Revenue_001_" + DecimalText(v));
    }
    SetRoasCache(0.0);
}

void Ad::TrackKwaiValueToAF(double currentRevenue) {
    // Only users whose conversion data names this channel are reported; Firebase need not be ready
    // for it.
    if (PhoneInfoWrapper::conversionData().channel != kKwaiChannel) return;
    if (auto* report = Report())
        report->AFTrack("Ad_Impression_Revenue", AdEventInfo{{"af_currency", "USD"},
                                                             {"af_revenue", Invariant(currentRevenue)}});
}

// ---- Counters -----------------------------------------------------------------------------------------------

int Ad::ShowCount() {
    return plat::Prefs::Current().GetInt(kBaseCount, 0);
}

// Stores the count and tracks the values up to 5 and then every fifth one: 5 and 10 send
// "ad_show_5" and "ad_show_10", while 6 to 9 send nothing.
void Ad::SetShowCount(int n) {
    plat::Prefs::Current().SetInt(kBaseCount, n);
    if (n <= 5 || n % 5 == 0)
        if (auto* report = Report()) report->AFTrack(fmt::format("ad_show_{0}", n), std::nullopt);
}

int Ad::DailyShowCount() {
    return plat::Prefs::Current().GetInt(DayKey(kDailyCount), 0);
}

void Ad::SetDailyShowCount(int n) {
    plat::Prefs::Current().SetInt(DayKey(kDailyCount), n);
}

double Ad::CurrentAdsLTV() {
    return ReadDecimal(DayKey(kCurrentLtv));
}

void Ad::SetCurrentAdsLTV(double v) {
    WriteDecimal(DayKey(kCurrentLtv), v);
}

// The last ladder step reported on this active day, not the total of the day before; 0 until a
// step is reported.
double Ad::PreviousAdsLTV() {
    return ReadDecimal(DayKey(kPreviousLtv));
}

void Ad::SetPreviousAdsLTV(double v) {
    WriteDecimal(DayKey(kPreviousLtv), v);
}

double Ad::tRoasCache() {
    return ReadDecimal(kTroasCache);
}

void Ad::SetRoasCache(double v) {
    WriteDecimal(kTroasCache, v);
}

} // namespace Tarnwick
