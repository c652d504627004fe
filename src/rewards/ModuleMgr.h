#pragma once
// ModuleMgr: the registry of reward modules of one login, one per configured name, in configuration order.
// Unknown names are answered with a failure (or nothing) and an error line, never with a missing module.

#include "rewards/IModule.h"
#include "rewards/Records.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Oriel {

class ValueMgr;

class ModuleMgr {
public:
    // One module per entry, each loading its stored state; `valueMgr` must outlive the registry.
    ModuleMgr(const std::vector<BaseModuleConfig>& configs, ValueMgr& valueMgr);

    // The module of `name`, or nullptr (with an error line).
    IModule* GetModule(const std::string& name);
    // The module's extraJson text; the empty text for an unknown name.
    std::string GetExtraJson(const std::string& name);
    FetchResponseBean Fetch(const std::string& name, const ModuleArgs& args);
    SettleResponseBean Settle(const std::string& name, const ModuleArgs& args);
    void CleanWithholding(const std::string& name, const std::optional<RewardList>& rewards);
    // Every module's ResetTimes, in registry order.
    void ResetTimes(int lifeType);
    // Stores every module's state.
    void Archive();

private:
    std::vector<std::pair<std::string, std::unique_ptr<IModule>>> m_modules;
};

} // namespace Oriel
