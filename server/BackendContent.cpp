#include "BackendContent.h"

#include "platform/sys/Files.h"
#include "platform/sys/Log.h"

namespace tapblast::server {

namespace {
constexpr size_t kMaxContentBytes = 64u << 20;

Tarnwick::Json Member(const Tarnwick::Json& j, const char* name, bool array) {
    auto it = j.find(name);
    const bool ok = it != j.end() && (array ? it->is_array() : it->is_object());
    if (it != j.end() && !ok) plat::Log::Warning(std::string("BackendContent: ignoring \"") + name + "\": wrong kind");
    if (!ok) return array ? Tarnwick::Json::array() : Tarnwick::Json::object();
    return *it;
}
} // namespace

BackendContent::BackendContent()
    : m_strategies(Tarnwick::Json::object()), m_gameConfigs(Tarnwick::Json::object()),
      m_loginExtensions(Tarnwick::Json::object()), m_withdrawLimits(Tarnwick::Json::object()),
      m_microWithdraw(Tarnwick::Json::array()) {}

bool BackendContent::Parse(std::string_view contentJson, std::string valueConfig) {
    m_valueConfig = std::move(valueConfig);
    Tarnwick::Json j = Tarnwick::Json::parse(contentJson.begin(), contentJson.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    m_strategies = Member(j, "strategies", false);
    m_gameConfigs = Member(j, "gameConfigs", false);
    m_loginExtensions = Member(j, "loginExtensions", false);
    m_withdrawLimits = Member(j, "withdrawLimits", false);
    m_microWithdraw = Member(j, "microWithdraw", true);
    m_smallestWithdrawal = 0.0;
    auto consider = [this](const Tarnwick::Json& options) {
        if (!options.is_array()) return;
        for (const auto& option : options) {
            if (!option.is_object()) continue;
            auto total = option.find("total");
            if (total == option.end() || !total->is_number()) continue;
            const double amount = total->get<double>();
            if (amount > 0.0 && (m_smallestWithdrawal == 0.0 || amount < m_smallestWithdrawal))
                m_smallestWithdrawal = amount;
        }
    };
    for (const auto& [group, options] : m_withdrawLimits.items()) consider(options);
    consider(m_microWithdraw);
    return true;
}

BackendContent BackendContent::Load(const std::string& contentPath, const std::string& valueConfigPath) {
    BackendContent content;
    std::string valueConfig;
    if (!valueConfigPath.empty()) {
        auto text = plat::ReadFile(valueConfigPath, kMaxContentBytes);
        if (text)
            valueConfig = std::move(*text);
        else
            plat::Log::Warning("BackendContent: no value configuration at " + valueConfigPath + "; serving empty text");
    }
    if (contentPath.empty()) {
        content.Parse("{}", std::move(valueConfig));
        return content;
    }
    auto text = plat::ReadFile(contentPath, kMaxContentBytes);
    if (!text || !content.Parse(*text, valueConfig)) {
        plat::Log::Error("BackendContent: content file " + contentPath + " is missing or not a JSON object");
        content = BackendContent();
        content.Parse("{}", std::move(valueConfig));
    }
    return content;
}

} // namespace tapblast::server
