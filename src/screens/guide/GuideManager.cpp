/*
 * Keeps the guide completion flags in memory and mirrors them to the preferences as one JSON text.
 * The first instance() call loads the record; SetComplete and PropGuideComplete change it and save
 * the whole of it. GuideManagerPorts holds no state and fetches the manager on each call, so it
 * keeps working after a Reset. The two flag tables drive both writing and reading, which keeps the
 * member names the same in both directions.
 */
#include "screens/guide/GuideManager.h"

#include "match3/play/PropGuide.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr PropType kPropTypes[] = {PropType::Shovel, PropType::Rake, PropType::LawnMower, PropType::Basket};
constexpr size_t kMaxStoredText = 64 * 1024;

// Held by pointer so that Reset can drop the manager and the next instance() call loads the
// preferences again.
std::unique_ptr<GuideManager>& Holder() {
    static std::unique_ptr<GuideManager> manager;
    return manager;
}

// Pairs a stored name with the member it belongs to. A flag without an entry in one of the tables
// below is neither written nor read.
struct FlagMember {
    const char* name;
    bool GuideData::*member;
};

constexpr FlagMember kLeadingFlags[] = {
    {"enterLevelGuideComplete", &GuideData::enterLevelGuideComplete},
    {"levelGuideComplete", &GuideData::levelGuideComplete},
};
// The order matters twice: it is the order in the stored text, and GuideData::Flag indexes this
// table by the enum's value.
constexpr FlagMember kTrailingFlags[] = {
    {"WithdrawGuideComplete", &GuideData::WithdrawGuideComplete},
    {"NewWithdrawGuideComplete", &GuideData::NewWithdrawGuideComplete},
    {"NewWithdrawBackComplete", &GuideData::NewWithdrawBackComplete},
    {"NewWithdrawComplete", &GuideData::NewWithdrawComplete},
    {"NewWithdrawFirstRedComplete", &GuideData::NewWithdrawFirstRedComplete},
};

} // namespace

GuideData::GuideData() {
    // FromJson starts from such a record, so a prop type absent from the stored text still has an
    // entry, set to false.
    for (PropType type : kPropTypes) propGuideComplete[std::string(PropTypeName(type))] = false;
}

// The value is the table index, so 1 reaches NewWithdrawGuideComplete. The reference lets
// SetComplete write through it.
bool& GuideData::Flag(WithdrawGuideFlag flag) {
    return this->*kTrailingFlags[static_cast<size_t>(flag)].member;
}

std::string GuideData::ToJson() const {
    // ordered_json keeps the order of insertion, where the plain json type would sort the names.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& f : kLeadingFlags) j[f.name] = this->*f.member;
    nlohmann::ordered_json props = nlohmann::ordered_json::object();
    // The prop types first in their own order, then any other name a later version stored.
    for (PropType type : kPropTypes) {
        const std::string name(PropTypeName(type));
        props[name] = propGuideComplete.count(name) ? propGuideComplete.at(name) : false;
    }
    for (const auto& [name, done] : propGuideComplete)
        if (!props.contains(name)) props[name] = done;
    j["propGuideComplete"] = props;
    for (const auto& f : kTrailingFlags) j[f.name] = this->*f.member;
    return j.dump();
}

std::optional<GuideData> GuideData::FromJson(std::string_view text, std::string& error) {
    // Checked before parsing: 65536 bytes still pass, 65537 do not.
    if (text.size() > kMaxStoredText) {
        error = "the stored text is too long";
        return std::nullopt;
    }
    // Exceptions are switched off here, so malformed text comes back as a discarded value.
    const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    GuideData data;
    // True means "go on", also for a missing or null member, which keeps its default. A number
    // such as 1 is not taken for true and rejects the whole record.
    auto readFlag = [&](const char* name, bool& into) {
        const auto it = j.find(name);
        if (it == j.end() || it->is_null()) return true;
        if (!it->is_boolean()) {
            error = std::string("member ") + name + " is not a boolean";
            return false;
        }
        into = it->get<bool>();
        return true;
    };
    for (const auto& f : kLeadingFlags)
        if (!readFlag(f.name, data.*f.member)) return std::nullopt;
    for (const auto& f : kTrailingFlags)
        if (!readFlag(f.name, data.*f.member)) return std::nullopt;
    if (const auto it = j.find("propGuideComplete"); it != j.end() && !it->is_null()) {
        if (!it->is_object()) {
            error = "member propGuideComplete is not an object";
            return std::nullopt;
        }
        for (const auto& [name, value] : it->items()) {
            if (!value.is_boolean()) {
                error = "propGuideComplete member " + name + " is not a boolean";
                return std::nullopt;
            }
            // Names outside kPropTypes are kept too, so ToJson writes them back and a load
            // followed by a save does not lose them.
            data.propGuideComplete[name] = value.get<bool>();
        }
    }
    return data;
}

GuideManager& GuideManager::instance() {
    auto& holder = Holder();
    if (!holder) {
        holder = std::make_unique<GuideManager>();
        holder->Load();
    }
    return *holder;
}

// References obtained from instance() earlier are dangling after this, and changes to `data` that
// were not saved are lost.
void GuideManager::Reset() {
    Holder().reset();
}

void GuideManager::Load() {
    const std::string text = plat::Prefs::Current().GetString(guideDataKey);
    if (text.empty()) return;
    std::string error;
    // The record is replaced only after the whole text was read, so a failure halfway leaves the
    // defaults and no mixture.
    if (auto read = GuideData::FromJson(text, error)) {
        data = std::move(*read);
    } else {
        plat::Log::Error("GuideManager: the stored \"GuideData\" cannot be read (" + error +
                         "); every guide counts as not complete");
    }
}

void GuideManager::SaveData() {
    plat::Prefs::Current().SetString(guideDataKey, data.ToJson());
}

// A name without an entry counts as not complete, and the lookup does not add one.
bool GuideManager::CheckPropGuideComplete(PropType type) const {
    const auto it = data.propGuideComplete.find(std::string(PropTypeName(type)));
    return it != data.propGuideComplete.end() && it->second;
}

void GuideManager::PropGuideComplete(PropType type) {
    data.propGuideComplete[std::string(PropTypeName(type))] = true;
    SaveData();
}

bool GuideManagerPorts::IsComplete(WithdrawGuideFlag flag) const {
    return GuideManager::instance().data.Flag(flag);
}

// Works in both directions: passing false clears the flag and is saved as well.
void GuideManagerPorts::SetComplete(WithdrawGuideFlag flag, bool complete) {
    GuideManager& manager = GuideManager::instance();
    manager.data.Flag(flag) = complete;
    manager.SaveData();
}

bool GuideManagerPorts::CheckPropGuideComplete(PropType type) const {
    return GuideManager::instance().CheckPropGuideComplete(type);
}

void GuideManagerPorts::SetPropGuideComplete(PropType type) {
    GuideManager::instance().PropGuideComplete(type);
}

bool GuideManagerPorts::levelGuideComplete() const {
    return GuideManager::instance().data.levelGuideComplete;
}

// This is live state asked of PropGuide and not part of the stored record.
bool GuideManagerPorts::GameViewPropGuideActive() const {
    return PropGuide::GameViewPropGuideActive();
}

} // namespace game
