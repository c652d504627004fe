#include "sdk/device/PhoneInfoWrapper.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "sdk/backend/ports/AttributionPort.h"
#include "sdk/backend/ports/DeviceFactsPort.h"
#include "sdk/backend/ports/DeviceInfoPort.h"
#include "sdk/device/AndroidPhoneInfo.h"
#include "sdk/device/DeviceConstants.h"
#include "sdk/device/DeviceRecords.h"
#include "sdk/device/IOSPhoneInfo.h"
#include "sdk/device/WindowPhoneInfo.h"

#include <memory>

namespace Tarnwick {

namespace {

struct State {
    PhoneInfoWrapper::Platform platform = PhoneInfoWrapper::Platform::Desktop;
    std::unique_ptr<IPhoneInfo> desktop;
    plat::Ref<IOSPhoneInfo> ios;
    std::optional<ConversionData> conversion;
    OptText afInstaller, afInfo;
    bool isChannelAgency = false;
};

State& S() {
    static State state;
    return state;
}

// The provider made so far, without making one.
IPhoneInfo* ExistingProvider() {
    auto& s = S();
    if (s.desktop) return s.desktop.get();
    if (IOSPhoneInfo* ios = s.ios.Get()) return ios;
    return nullptr;
}

class DeviceInfoAdapter final : public DeviceInfoPort {
public:
    std::string VersionName() const override { return PhoneInfoWrapper::VersionName().value_or(""); }
    std::string DeviceUniqueIdentifier() const override { return PhoneInfoWrapper::batid().value_or(""); }
    bool IsIos() const override { return PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::IPhone; }
};

class AttributionAdapter final : public AttributionPort {
public:
    ConversionData GetConversionData() const override { return PhoneInfoWrapper::conversionData(); }
};

class DeviceFactsAdapter final : public DeviceFactsPort {
public:
    DeviceFacts Facts() const override {
        auto& p = PhoneInfoWrapper::GetProvider();
        DeviceFacts f;
        f.gaid = p.gaid();
        f.oaid = p.oaid();
        f.idfa = p.idfa();
        f.idfv = p.idfv();
        f.batid = p.batid();
        f.androidId = p.androidId();
        f.imei = p.imei();
        f.country = p.country();
        f.pkgName = p.pkgName();
        f.brand = p.brand();
        f.deviceModel = p.deviceModel();
        f.language = p.language();
        f.versionCode = p.VersionCode();
        f.versionName = p.VersionName();
        f.isVpn = p.isVpn();
        f.isRoot = p.isRoot();
        f.isChannelAgency = PhoneInfoWrapper::isChannelAgency();
        f.android = PhoneInfoWrapper::platform() == PhoneInfoWrapper::Platform::Android;
        return f;
    }
};

} // namespace

PhoneInfoWrapper::Platform PhoneInfoWrapper::platform() {
    return S().platform;
}

void PhoneInfoWrapper::SetPlatform(Platform platform) {
    S().platform = platform;
}

IPhoneInfo& PhoneInfoWrapper::GetProvider() {
    auto& s = S();
    if (IPhoneInfo* existing = ExistingProvider()) return *existing;
    if (s.platform == Platform::IPhone) {
        plat::GameObject* object = plat::GameObject::Create(std::string(DeviceText::kIosProviderObject));
        plat::DontDestroyOnLoad(object);
        s.ios = object->AddComponent<IOSPhoneInfo>();
        return *s.ios.Get();
    }
    if (s.platform == Platform::Android)
        s.desktop = std::make_unique<AndroidPhoneInfo>();
    else
        s.desktop = std::make_unique<WindowPhoneInfo>();
    return *s.desktop;
}

IPhoneInfo& PhoneInfoWrapper::GetInfo() {
    gaid();
    return GetProvider();
}

void PhoneInfoWrapper::ShowAppReview() {
    if (IPhoneInfo* provider = ExistingProvider()) provider->ShowAppReview();
}

void PhoneInfoWrapper::sendMail(const std::string& mail, const std::string& subject, const std::string& content,
                                const std::optional<std::vector<std::string>>& ml) {
    if (IPhoneInfo* provider = ExistingProvider()) provider->sendMail(mail, subject, content, ml);
}

OptText PhoneInfoWrapper::afInstaller() {
    return S().afInstaller;
}
void PhoneInfoWrapper::afInstaller(OptText value) {
    S().afInstaller = std::move(value);
}
OptText PhoneInfoWrapper::afInfo() {
    return S().afInfo;
}
void PhoneInfoWrapper::afInfo(OptText value) {
    S().afInfo = std::move(value);
}
bool PhoneInfoWrapper::isChannelAgency() {
    return S().isChannelAgency;
}
void PhoneInfoWrapper::isChannelAgency(bool value) {
    S().isChannelAgency = value;
}

ConversionData& PhoneInfoWrapper::conversionData() {
    auto& s = S();
    if (s.conversion) return *s.conversion;
    const std::string text = plat::Prefs::Current().GetString(DeviceText::kConversionRecordKey);
    if (!text.empty()) {
        if (auto stored = ReadConversionData(text)) {
            s.conversion = std::move(*stored);
            return *s.conversion;
        }
        plat::Log::Warning("PhoneInfoWrapper: the stored attribution record does not read; using the default");
    }
    s.conversion = DefaultConversionData();
    return *s.conversion;
}

void PhoneInfoWrapper::conversionData(const ConversionData& value) {
    S().conversion = value;
    auto& prefs = plat::Prefs::Current();
    const bool stored = prefs.SetString(DeviceText::kConversionChannelKey, value.channel) &&
                        prefs.SetString(DeviceText::kConversionRecordKey, ToJsonText(value));
    if (!stored) plat::Log::Error("PhoneInfoWrapper: the attribution record could not be stored");
    prefs.Save();
}

void PhoneInfoWrapper::InstallPorts() {
    DeviceInfo::Install(std::make_shared<DeviceInfoAdapter>());
    Attribution::Install(std::make_shared<AttributionAdapter>());
    DeviceFactsSlot::Install(std::make_shared<DeviceFactsAdapter>());
}

void PhoneInfoWrapper::Reset() {
    S() = State{};
}

} // namespace Tarnwick
