/*
 * Builds one module per configuration entry and forwards calls to them by name. Named calls go
 * through GetModule, which logs an unknown name, and the caller then turns the null result into an
 * empty text, a failure message or no action. Resetting and archiving skip the look-up and walk
 * the whole registry.
 */
#include "rewards/ModuleMgr.h"

#include "rewards/BaseModuleCtrl.h"

#include "platform/sys/Log.h"

namespace Oriel {

namespace {

std::string UnknownModuleMessage(const std::string& name) {
    return "module \"" + name + "\" does not exist";
}

} // namespace

ModuleMgr::ModuleMgr(const std::vector<BaseModuleConfig>& configs, ValueMgr& valueMgr) {
    m_modules.reserve(configs.size());
    for (const auto& config : configs) {
        m_modules.emplace_back(config.name, std::make_unique<BaseModuleCtrl>(config, valueMgr));
    }
}

IModule* ModuleMgr::GetModule(const std::string& name) {
    // A linear search that keeps configuration order. If two entries share a name, the first
    // answers named calls, while ResetTimes and Archive still reach both.
    for (auto& [key, module] : m_modules) {
        if (key == name) return module.get();
    }
    plat::Log::Error(name + " is not a module of the value configuration");
    return nullptr;
}

std::string ModuleMgr::GetExtraJson(const std::string& name) {
    IModule* module = GetModule(name);
    return module ? module->GetExtraJson() : std::string();
}

FetchResponseBean ModuleMgr::Fetch(const std::string& name, const ModuleArgs& args) {
    if (IModule* module = GetModule(name)) return module->Fetch(args);
    FetchResponseBean failed;
    // GetModule has already logged the name; this text is what the caller receives.
    failed.errMsg = UnknownModuleMessage(name);
    return failed;
}

SettleResponseBean ModuleMgr::Settle(const std::string& name, const ModuleArgs& args) {
    if (IModule* module = GetModule(name)) return module->Settle(args);
    SettleResponseBean failed;
    failed.errMsg = UnknownModuleMessage(name);
    return failed;
}

void ModuleMgr::CleanWithholding(const std::string& name, const std::optional<RewardList>& rewards) {
    if (IModule* module = GetModule(name)) module->CleanWithholding(rewards);
}

void ModuleMgr::ResetTimes(int lifeType) {
    for (auto& entry : m_modules) entry.second->ResetTimes(lifeType);
}

void ModuleMgr::Archive() {
    for (auto& entry : m_modules) entry.second->Archive();
}

} // namespace Oriel
