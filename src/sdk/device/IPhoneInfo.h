#pragma once
// IPhoneInfo: one platform's answers to the device questions (ids, flags, versions, messages) behind the device
// information facade PhoneInfoWrapper. A text may be absent (nullopt), which is not the empty text.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

using OptText = std::optional<std::string>;

class IPhoneInfo {
public:
    virtual ~IPhoneInfo() = default;

    // Receives the advertising-id answer and completes the unique-id record.
    virtual void ReadUnique(const std::string& s) = 0;
    // Makes sure the unique-id record exists, then calls `act` (at once or when the answer comes).
    virtual void GetUniqueId(std::function<void()> act) = 0;
    virtual OptText idfa() = 0;
    virtual OptText gaid() = 0;
    virtual OptText oaid() = 0;
    virtual OptText batid() = 0;
    virtual OptText imei() = 0;
    virtual OptText androidId() = 0;
    virtual OptText pkgName() = 0;
    virtual OptText country() = 0;
    virtual OptText brand() = 0;
    virtual OptText deviceModel() = 0;
    virtual OptText language() = 0;
    virtual bool isIpad() = 0;
    virtual OptText getNetworkType() = 0;
    virtual OptText getPhoneScreen() = 0;
    virtual OptText getOperator() = 0;
    virtual OptText getOsVersionCode() = 0;
    virtual OptText getOsVersionName() = 0;
    virtual bool getAppInstall(const std::string& pkgName) = 0;
    virtual OptText getMac() = 0;
    virtual OptText afInstaller() = 0;
    virtual void afInstaller(OptText value) = 0;
    virtual bool isVpn() = 0;
    virtual bool isRoot() = 0;
    virtual bool isNetAgency() = 0;
    virtual bool isChannelAgency() = 0;
    virtual void Toast(const std::string& content, float time) = 0;
    virtual void ShowCenterToast(const std::string& content, float time) = 0;
    virtual OptText VersionCode() = 0;
    virtual OptText VersionName() = 0;
    virtual OptText afInfo() = 0;
    virtual void afInfo(OptText value) = 0;
    virtual OptText idfv() = 0;
    virtual bool isEmulator() = 0;
    virtual OptText userAgent() = 0;
    virtual void sendMail(const std::string& mail, const std::string& subject, const std::string& content,
                          const std::optional<std::vector<std::string>>& ml) = 0;
    // False when the platform has no review page to open (the caller reports it).
    virtual bool ShowAppReview() = 0;
};

} // namespace Tarnwick
