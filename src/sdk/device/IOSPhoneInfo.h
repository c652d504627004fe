#pragma once
// IOSPhoneInfo: the device provider of the iPhone build, a component on the scene object "IOSPhoneInfo". It
// answers nearly everything with empty values and waits for the native iOS side's messages: the advertising id
// (OnGetIDFA), sharing results and local notifications. Main thread only (native messages are engine messages).

#include "platform/engine/Behaviour.h"
#include "sdk/device/IPhoneInfo.h"

namespace Tarnwick {

class IOSPhoneInfo final : public plat::Behaviour, public IPhoneInfo {
public:
    using ShareComplete = std::function<void(bool completed, const std::string& type)>;
    using LocalNotification = std::function<void(const std::string& identifier)>;

    void ReadUnique(const std::string&) override {}
    // Keeps `act`; only OnGetIDFA calls it (every time).
    void GetUniqueId(std::function<void()> act) override { OnGetIdfaComplete = std::move(act); }
    OptText idfa() override { return _idfa; }
    OptText gaid() override { return std::string(); }
    OptText oaid() override { return std::string(); }
    // What "iosbid" holds; nothing here makes one, so it is empty until something stores it.
    OptText batid() override;
    OptText imei() override { return std::string(); }
    OptText androidId() override { return std::string(); }
    OptText pkgName() override;
    OptText country() override { return std::string(); }
    OptText brand() override { return std::string(); }
    OptText deviceModel() override { return std::string(); }
    OptText language() override { return std::string(); }
    bool isIpad() override { return false; }
    OptText getNetworkType() override { return std::string(); }
    OptText getPhoneScreen() override { return std::string(); }
    OptText getOperator() override { return std::string(); }
    OptText getOsVersionCode() override { return std::string(); }
    OptText getOsVersionName() override { return std::string(); }
    bool getAppInstall(const std::string&) override { return false; }
    OptText getMac() override { return std::string(); }
    OptText afInstaller() override { return m_afInstaller; }
    void afInstaller(OptText value) override { m_afInstaller = std::move(value); }
    bool isVpn() override { return false; }
    bool isRoot() override { return false; }
    bool isNetAgency() override { return false; }
    bool isChannelAgency() override { return m_isChannelAgency; }
    void isChannelAgency(bool value) { m_isChannelAgency = value; }
    void Toast(const std::string&, float) override {}
    void ShowCenterToast(const std::string&, float) override {}
    OptText VersionCode() override { return std::string(); }
    OptText VersionName() override { return std::string(); }
    OptText afInfo() override { return m_afInfo; }
    void afInfo(OptText value) override { m_afInfo = std::move(value); }
    OptText idfv() override { return std::string(); }
    bool isEmulator() override { return false; }
    OptText userAgent() override { return std::string("iphone"); }
    void sendMail(const std::string&, const std::string&, const std::string&,
                  const std::optional<std::vector<std::string>>&) override {}
    bool ShowAppReview() override { return true; }

    // ---- Messages of the native side ----
    void OnGetIDFA(const std::string& idfa);
    void OnShareComplete(const std::string& type);
    void OnShareCancel(const std::string& type);
    void OnLocalNotification(const std::string& identifier);

    // ---- Static operations (no native call is made in this build) ----
    static void Share(const std::string& subject, const std::string& content, const std::string& imagePath,
                      ShareComplete completeDelegate);
    static void InitLocalPush(LocalNotification callback);
    static void AddLocalPush(const std::string&, const std::string&, const std::string&, int) {}
    static void ClearBadgeNumber() {}
    static void RemoveAllPendingNotificationRequests() {}
    // Forgets the two process-wide callbacks (tests).
    static void ResetStatics();

    std::string _idfa;
    std::function<void()> OnGetIdfaComplete;

private:
    OptText m_afInstaller, m_afInfo;
    bool m_isChannelAgency = false;
};

} // namespace Tarnwick
