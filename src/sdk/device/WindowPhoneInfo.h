/*
 * Answers the device questions of IPhoneInfo from two sources: constants, wrapped in a new string
 * at each call, and members that change while the program runs. The ids among those members are
 * filled by GetUniqueId and ReadUnique, so gaid() and batid() are worth reading only once the
 * GetUniqueId callback has run. Actions with no desktop counterpart have empty bodies and report
 * nothing to the caller.
 */
#pragma once
// WindowPhoneInfo: the device provider of every platform other than Android and iPhone (Linux among them). It
// answers with fixed values and makes its own unique id at once, so the SDK's login completes without a device.

#include "sdk/device/IPhoneInfo.h"

namespace Tarnwick {

class WindowPhoneInfo final : public IPhoneInfo {
public:
    // The values from here on do not follow the machine: country and language ignore its locale,
    // and the OS name reads "Linux" on whatever platform uses this class.
    static constexpr const char* kCountry = "US";
    static constexpr const char* kNetworkType = "wifi";
    static constexpr const char* kScreen = "1080x1920";
    static constexpr const char* kOperator = "none";
    static constexpr const char* kOsVersionCode = "1";
    static constexpr const char* kOsVersionName = "Linux";
    static constexpr const char* kMac = "02:00:00:00:00:00";
    static constexpr const char* kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) tapblast";
    static constexpr const char* kBrand = "PC";
    static constexpr const char* kDeviceModel = "desktop";
    static constexpr const char* kLanguage = "English";

    // Takes an id text, updates the stored record and releases the callback parked by GetUniqueId;
    // with none parked it only updates the record and ids.
    void ReadUnique(const std::string& s) override;
    // Runs `act` before returning, so the caller must have its own state ready first. An empty
    // `act` is accepted.
    void GetUniqueId(std::function<void()> act) override;
    OptText idfa() override { return m_idfa; }
    OptText gaid() override { return m_gaid; }
    OptText oaid() override { return m_oaid; }
    OptText batid() override { return m_batid; }
    // An explicit empty string, not a default-constructed OptText as the unset members give.
    OptText imei() override { return std::string(); }
    OptText androidId() override { return std::string(); }
    OptText pkgName() override;
    OptText country() override { return std::string(kCountry); }
    OptText brand() override { return std::string(kBrand); }
    OptText deviceModel() override { return std::string(kDeviceModel); }
    OptText language() override { return std::string(kLanguage); }
    bool isIpad() override { return false; }
    OptText getNetworkType() override { return std::string(kNetworkType); }
    OptText getPhoneScreen() override { return std::string(kScreen); }
    OptText getOperator() override { return std::string(kOperator); }
    OptText getOsVersionCode() override { return std::string(kOsVersionCode); }
    OptText getOsVersionName() override { return std::string(kOsVersionName); }
    bool getAppInstall(const std::string&) override { return false; }
    OptText getMac() override { return std::string(kMac); }
    OptText afInstaller() override { return m_afInstaller; }
    // Held in memory only: the value is not written to the unique-id record and is gone after a
    // restart.
    void afInstaller(OptText value) override { m_afInstaller = std::move(value); }
    bool isVpn() override { return false; }
    bool isRoot() override { return false; }
    bool isNetAgency() override { return false; }
    bool isChannelAgency() override { return false; }
    void Toast(const std::string&, float) override {}
    void ShowCenterToast(const std::string&, float) override {}
    OptText VersionCode() override { return std::string(); }
    OptText VersionName() override;
    OptText afInfo() override { return m_afInfo; }
    void afInfo(OptText value) override { m_afInfo = std::move(value); }
    OptText idfv() override { return m_idfv; }
    bool isEmulator() override { return false; }
    OptText userAgent() override { return std::string(kUserAgent); }
    // The mail is dropped without a log line or a result, so a caller cannot tell that nothing was
    // sent.
    void sendMail(const std::string&, const std::string&, const std::string&,
                  const std::optional<std::vector<std::string>>&) override {}
    // There is no store page on the desktop: reported (logged) as not implemented, answered false.
    bool ShowAppReview() override;

private:
    // Filled just before GetUniqueId calls ReadUnique and emptied before it is run, so it is set
    // only while an id is being made.
    std::function<void()> m_pendingIdCallback;
    OptText m_gaid, m_oaid, m_batid, m_afInstaller, m_afInfo, m_idfa, m_idfv;
};

} // namespace Tarnwick
