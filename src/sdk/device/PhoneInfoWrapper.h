#pragma once
// PhoneInfoWrapper: the one door to device identifiers, device flags and the install's attribution record. It
// picks one platform provider on first use (the iPhone one, or the desktop one for every other platform) and
// forwards to it; it owns the stored attribution record and three values no provider answers for it. Main thread
// only.

#include "sdk/backend/ConversionData.h"
#include "sdk/device/IPhoneInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

class PhoneInfoWrapper {
public:
    // The platform the build runs as; the provider is chosen from it.
    enum class Platform { Desktop, DesktopEditor, IPhone, Android };
    static Platform platform();
    // Tests pretend to be another platform; set before the first facade call.
    static void SetPlatform(Platform platform);

    static IPhoneInfo& GetProvider();
    // Reads gaid (which makes the provider) and answers the provider.
    static IPhoneInfo& GetInfo();

    static OptText idfa() { return GetProvider().idfa(); }
    static OptText gaid() { return GetProvider().gaid(); }
    static OptText oaid() { return GetProvider().oaid(); }
    static OptText batid() { return GetProvider().batid(); }
    static OptText imei() { return GetProvider().imei(); }
    static OptText androidId() { return GetProvider().androidId(); }
    static OptText pkgName() { return GetProvider().pkgName(); }
    static OptText country() { return GetProvider().country(); }
    static OptText brand() { return GetProvider().brand(); }
    static OptText deviceModel() { return GetProvider().deviceModel(); }
    static OptText language() { return GetProvider().language(); }
    static bool isIpad() { return GetProvider().isIpad(); }
    static OptText getNetworkType() { return GetProvider().getNetworkType(); }
    static OptText getPhoneScreen() { return GetProvider().getPhoneScreen(); }
    static OptText getOperator() { return GetProvider().getOperator(); }
    static OptText getOsVersionCode() { return GetProvider().getOsVersionCode(); }
    static OptText getOsVersionName() { return GetProvider().getOsVersionName(); }
    static OptText getMac() { return GetProvider().getMac(); }
    static bool isVpn() { return GetProvider().isVpn(); }
    static bool isRoot() { return GetProvider().isRoot(); }
    static bool isNetAgency() { return GetProvider().isNetAgency(); }
    static OptText VersionCode() { return GetProvider().VersionCode(); }
    static OptText VersionName() { return GetProvider().VersionName(); }
    static OptText idfv() { return GetProvider().idfv(); }
    static OptText userAgent() { return GetProvider().userAgent(); }
    static bool IsEmulator() { return GetProvider().isEmulator(); }

    static bool getAppInstall(const std::string& pkgName) { return GetProvider().getAppInstall(pkgName); }
    static void Toast(const std::string& content, float time) { GetProvider().Toast(content, time); }
    static void ShowCenterToast(const std::string& content, float time) {
        GetProvider().ShowCenterToast(content, time);
    }
    // Calls back once the install's unique id is known (at once when it is stored).
    static void GetUniqueId(std::function<void()> act) { GetProvider().GetUniqueId(std::move(act)); }
    static void ReadUnique(const std::string& s) { GetProvider().ReadUnique(s); }

    // These two use the provider already made and never make one; before it exists they do nothing.
    static void ShowAppReview();
    static void sendMail(const std::string& mail, const std::string& subject, const std::string& content,
                         const std::optional<std::vector<std::string>>& ml);

    // The facade's own values (nothing in the game writes them).
    static OptText afInstaller();
    static void afInstaller(OptText value);
    static OptText afInfo();
    static void afInfo(OptText value);
    static bool isChannelAgency();
    static void isChannelAgency(bool value);

    // The attribution record, never absent: the cached one, else the stored one, else a default record with the
    // default channel (cached for the run, not stored).
    static ConversionData& conversionData();
    // Caches `value` and stores its channel and its whole record at once.
    static void conversionData(const ConversionData& value);

    // Installs the backend library's device, attribution and device-facts ports, answered by this facade.
    static void InstallPorts();
    // Forgets the provider, the cached record and the own values; the platform goes back to Desktop (tests).
    static void Reset();
};

} // namespace Tarnwick
