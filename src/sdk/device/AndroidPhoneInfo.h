#pragma once
// AndroidPhoneInfo: the device provider on Android. Device values come from the native helper class through the
// Java bridge (a fresh call each time); the advertising id is asked once and answered later as the engine message
// that reaches TWBase::UniqueIdBack; it also opens the e-mail chooser and the review page. Every failure of the
// Java side is caught and logged: a text reader then answers absent, a flag false, an action does nothing. A
// unique-id request that gets no answer within uniqueIdTimeoutSeconds goes on without an advertising id (logged),
// so the login never waits for ever. Main thread only.

#include "sdk/device/IPhoneInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Tarnwick {

class AndroidPhoneInfo final : public IPhoneInfo {
public:
    static constexpr std::string_view kMailFormat = "App version: {0}\nDevice: {1}\n\n{2}";
    static constexpr std::string_view kMailType = "message/rfc822";
    static constexpr std::string_view kChooserTitle = "Send e-mail";
    static constexpr std::string_view kReviewPrefix = "market://details?id=";
    static double uniqueIdTimeoutSeconds;

    AndroidPhoneInfo();
    ~AndroidPhoneInfo() override;

    void ReadUnique(const std::string& s) override;
    void GetUniqueId(std::function<void()> act) override;
    OptText idfa() override { return std::nullopt; }
    OptText gaid() override { return m_gaid; }
    OptText oaid() override { return std::nullopt; }
    OptText batid() override { return m_batid; }
    OptText imei() override { return std::string(); }
    OptText androidId() override { return Text("androidId"); }
    OptText pkgName() override;
    OptText country() override { return Text("country"); }
    OptText brand() override;
    OptText deviceModel() override;
    OptText language() override;
    bool isIpad() override { return Flag("isIpad"); }
    OptText getNetworkType() override { return Text("getNetworkType"); }
    OptText getPhoneScreen() override { return Text("getPhoneScreen"); }
    OptText getOperator() override { return Text("getOperator"); }
    OptText getOsVersionCode() override { return Text("getOsVersionCode"); }
    OptText getOsVersionName() override { return Text("getOsVersionName"); }
    bool getAppInstall(const std::string& pkgName) override;
    OptText getMac() override { return Text("getMac"); }
    OptText afInstaller() override { return m_afInstaller; }
    void afInstaller(OptText value) override { m_afInstaller = std::move(value); }
    bool isVpn() override { return Flag("isVpn"); }
    bool isRoot() override { return Flag("isRoot"); }
    bool isNetAgency() override { return Flag("isNetAgency"); }
    bool isChannelAgency() override { return false; }
    void Toast(const std::string& content, float time) override;
    void ShowCenterToast(const std::string& content, float time) override;
    OptText VersionCode() override { return Text("VersionCode"); }
    OptText VersionName() override;
    OptText afInfo() override { return m_afInfo; }
    void afInfo(OptText value) override { m_afInfo = std::move(value); }
    OptText idfv() override { return std::nullopt; }
    bool isEmulator() override { return Flag("isEmulator"); }
    OptText userAgent() override { return Text("userAgent"); }
    void sendMail(const std::string& mail, const std::string& subject, const std::string& content,
                  const std::optional<std::vector<std::string>>& ml) override;
    bool ShowAppReview() override;

    bool waiting() const { return static_cast<bool>(m_pendingIdCallback); }

private:
    OptText Text(const char* method);
    bool Flag(const char* method);

    std::string m_nativeClass;
    std::function<void()> m_pendingIdCallback;
    uint64_t m_request = 0; // the unique-id request the time-out belongs to
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    OptText m_gaid, m_batid, m_afInstaller, m_afInfo;
};

} // namespace Tarnwick
