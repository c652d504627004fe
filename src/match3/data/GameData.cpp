/*
 * Holds one game's loaded data: configuration records, prop inventory, day count and level table.
 * Init reads the modules through the extra-JSON port and then restores the inventory and the day
 * from the preferences. The level table is built separately by InitLevelsConfigOnLine, and level
 * lookups give nothing until that has succeeded. A lookup takes the exact level if the table has
 * it, else replays a drawn one whose index is kept in the preferences. Inventory changes stay in
 * memory until SaveGamePropData writes them.
 */
#include "match3/data/GameData.h"

#include "match3/data/LevelTable.h"
#include "match3/data/VelmothManager.h"

#include "framework/TimeUtil.h"
#include "framework/util/UtilText.h"

#include "platform/sys/Culture.h"
#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"
#include "platform/sys/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace game {

namespace {

// This list decides both which prop names a stored inventory may contain and the order in which
// they are written; a prop type left out of it is not persisted.
constexpr PropType kProps[] = {PropType::Shovel, PropType::Rake, PropType::LawnMower, PropType::Basket};
constexpr const char* kPlayerCreateTimeKey = "playerCreateTime";

} // namespace

// ---- inventory text ----

GamePropData NewGamePropData() {
    GamePropData data;
    for (const auto p : kProps) data.propDic[std::string(PropTypeName(p))] = PropData{static_cast<int32_t>(p), 0};
    return data;
}

// Uses ordered_json because the plain json type sorts its keys, which would lose the prop order. A
// kind absent from the map is left out of the text and reads back as 0.
std::string GamePropDataText(const GamePropData& data) {
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    // Written in prop order, so the stored text reads the same way every time.
    for (const auto p : kProps) {
        const auto it = data.propDic.find(std::string(PropTypeName(p)));
        if (it == data.propDic.end()) continue;
        dic[it->first] = {{"propType", it->second.propType}, {"amount", it->second.amount}};
    }
    return nlohmann::ordered_json{{"propDic", dic}}.dump();
}

// Only a broken outer structure refuses the text. Reading starts from a full inventory of zeros,
// so a missing prop stays 0 and one bad entry costs only itself. The stored `propType` is ignored;
// the name alone identifies the prop.
std::optional<GamePropData> ReadGamePropData(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("propDic") || !j["propDic"].is_object()) return std::nullopt;
    GamePropData data = NewGamePropData();
    for (const auto& [name, value] : j["propDic"].items()) {
        auto it = data.propDic.find(name);
        if (it == data.propDic.end()) {
            plat::Log::Warning("gamePropData: unknown prop \"" + name + "\" skipped");
            continue;
        }
        // For a value that is no object the end iterator stands in for "not found", so the check
        // below rejects it without a lookup. The amount must be a whole number from 0 to
        // INT32_MAX: 2147483648, -1 and 2.0 all count as 0.
        const auto amount = value.is_object() ? value.find("amount") : value.end();
        if (amount != value.end() && amount->is_number_integer() && amount->get<int64_t>() >= 0 &&
            amount->get<int64_t>() <= INT32_MAX) {
            it->second.amount = static_cast<int32_t>(amount->get<int64_t>());
        } else {
            plat::Log::Warning("gamePropData: bad amount of \"" + name + "\"; counted as 0");
        }
    }
    return data;
}

std::optional<GamePropData> JsonReader<GamePropData>::Read(std::string_view text, std::string& error) {
    auto data = ReadGamePropData(std::string(text));
    if (!data) error = "not an object with a \"propDic\" object";
    return data;
}

std::string JsonWriter<GamePropData>::Write(const GamePropData& data) {
    return GamePropDataText(data);
}

// ---- loading ----

std::string GameData::Module(const char* name) const {
    if (!m_extraJson) {
        plat::Log::Error(std::string("GameData: no module source for \"") + name + "\"");
        return {};
    }
    return m_extraJson->GetExtraJson(name);
}

// The order matters in places: adConfiguration is replaced as a whole, so its login ad type and
// daily control can be set up only after it has been read. Running Init again rereads every module
// handled here.
void GameData::Init() {
    auto& prefs = plat::Prefs::Current();
    gameConfiguration = ReadGameCommonConfig(Module("gameCommon"));
    starSettlementConfig = ReadStarSettlementConfig(Module("star"));
    bool withdrawMapped = false;
    withdrawConfig = ReadWithdrawConfig(Module("common"), &withdrawMapped);
    // A missing module must not fix the installation's model: the switch is kept only from a real module.
    if (withdrawMapped || prefs.HasKey(kWithdrawTricksKey)) ApplyWithdrawTricks(withdrawConfig, prefs);
    gameWinConfig = ReadGameWinConfig(Module("pass"));
    adConfiguration = ReadADConfiguration(Module("adControl"));
    adConfiguration.loginAd.InitLoginAdType(prefs, plat::Random::Shared().Stream("loginAd"));
    adConfiguration.extraAdDailyControl.InitData(Util::GetCountryCode());
    adRewardConfiguration = ReadAdRewardConfiguration(Module("mainViewAdReward"));
    InitGamePropData();
    InitDay();
}

// With no stored inventory, the zeros are saved at once, so the key exists from the first run on.
void GameData::InitGamePropData() {
    auto& prefs = plat::Prefs::Current();
    if (prefs.HasKey(gamePropDataKey)) {
        if (auto stored = GetData<GamePropData>(gamePropDataKey, "")) {
            gamePropData = std::move(*stored);
            return;
        }
        // Kept as stored: a later save writes a good text, and nothing is thrown away before that.
        plat::Log::Error("gamePropData: stored text is unreadable; the inventory starts empty");
        gamePropData = NewGamePropData();
        return;
    }
    gamePropData = NewGamePropData();
    SaveGamePropData();
}

void GameData::InitDay() {
    // The first start's date is stored once and for good: a clock at 1970 would make every later day count wrong.
    // Unsynced, nothing is stored and `day` stays 0 for this run.
    if (!TimeUtil::IsSynced()) {
        plat::Log::Warning("playerCreateTime: the game clock is not synced; the day count waits for a synced run");
        day = 0;
        return;
    }
    auto& prefs = plat::Prefs::Current();
    const auto& invariant = plat::Culture::Invariant();
    const auto today = TimeUtil::GetRealDateTime().Date();
    const std::string todayText = today.ToString("yyyy-MM-dd", invariant);
    if (!prefs.HasKey(kPlayerCreateTimeKey)) prefs.SetString(kPlayerCreateTimeKey, todayText);
    const auto created =
        plat::DateTime::Parse(prefs.GetString(kPlayerCreateTimeKey, todayText), invariant, "yyyy-MM-dd");
    // The unreadable text is not overwritten, so later runs also count as day 1 for as long as it
    // stays.
    if (!created) {
        plat::Log::Error("playerCreateTime: stored date is unreadable; counted as today");
        day = 1;
        return;
    }
    // Both dates are cut to the day before subtracting, so calendar days count, not elapsed hours:
    // a player created late yesterday is on day 2 this morning. Created three days ago gives 3,
    // hence day 4. The upper clamp leaves room for the added 1.
    constexpr int64_t kTicksPerDay = 86400LL * plat::DateTime::kTicksPerSecond;
    const int64_t days = (today.ticks - created->Date().ticks) / kTicksPerDay;
    // A creation date in the future (a moved server clock) still counts as the first day.
    day = static_cast<int>(std::clamp<int64_t>(days, 0, INT32_MAX - 1)) + 1;
}

std::map<int, Level> GameData::AnalysisChessboard(const std::string& levelConfig) {
    return UnpackLayouts(levelConfig);
}

// Rebuilds the table from scratch on each call. When the module cannot be read the table stays
// empty and the cached layouts go too, so the next successful call unpacks them afresh.
void GameData::InitLevelsConfigOnLine() {
    levelDatas.clear();
    LevelTypesID.clear();
    for (const auto type : {LevelType::Random, LevelType::Config, LevelType::Bonus}) LevelTypesID[type] = {};
    m_tableBuilt = true;
    const auto config = ReadLevelsConfig(Module("level"));
    if (!config) {
        chessboardConfig.clear();
        m_layoutsText.clear();
        return;
    }
    // Unpacking is skipped while the layout text is the same as last time; the level table itself
    // is still rebuilt from the current level list.
    if (chessboardConfig.empty() || config->levelConfig != m_layoutsText) {
        chessboardConfig = AnalysisChessboard(config->levelConfig);
        m_layoutsText = config->levelConfig;
    }
    auto table = BuildLevelTable(config->levels, chessboardConfig);
    levelDatas = std::move(table.levelDatas);
    LevelTypesID = std::move(table.LevelTypesID);
}

// ---- levels ----

int GameData::StoredNextLevel() {
    const int n = plat::Prefs::Current().GetInt(kNextLevelKey, 1);
    return n < 1 ? 1 : n;
}

int GameData::CurrentLevelNumber() {
    // The manager's selection takes precedence while one exists; the stored next level serves
    // otherwise.
    if (auto* manager = VelmothManager::instance.Get()) return manager->lastSelectedLevel;
    return StoredNextLevel();
}

std::optional<Level> GameData::GetCurLevelDataOnLine() const {
    return GetLevelDataOnLine(CurrentLevelNumber());
}

std::optional<Level> GameData::GetLevelDataOnLine(int level) const {
    if (!m_tableBuilt || levelDatas.empty()) {
        plat::Log::Error("levelDataNull");
        return std::nullopt;
    }
    // Numbers below 1 are treated as level 1 before the lookup, so the replay also carries the
    // corrected number.
    if (level < 1) level = 1;
    if (const auto it = levelDatas.find(level); it != levelDatas.end()) return it->second;
    // Only a gap inside the table is warned about. With levels 1 to 50 lacking 20, asking for 20
    // logs and replays, while 51 replays silently as the normal case past the end.
    if (level < levelDatas.rbegin()->first)
        plat::Log::Warning("level " + std::to_string(level) + " is not in the table; a random level is replayed");
    return GetRandomLevelDataOnLine(level);
}

std::optional<Level> GameData::GetRandomLevelDataOnLine(int level) const {
    if (levelDatas.empty()) {
        plat::Log::Error("levelDataNull");
        return std::nullopt;
    }
    const auto found = LevelTypesID.find(LevelType::Random);
    const std::vector<int> none;
    const auto& ids = found == LevelTypesID.end() ? none : found->second;
    Level chosen;
    // Without any level of the Random type, the last level of the table is replayed.
    if (ids.empty()) {
        chosen = levelDatas.rbegin()->second;
    } else {
        auto& prefs = plat::Prefs::Current();
        // The preference stores an index into `ids`, not a level number. While it stays in range,
        // repeated calls give the same level, so a retry does not change the board.
        int r = prefs.GetInt(kRandomLevelKey, -1);
        const int count = static_cast<int>(ids.size());
        // A stored draw that no longer names a level (the table shrank, or the value is corrupt) is drawn again.
        if (r < 0 || r >= count) {
            r = plat::Random::Shared().Stream("levels").Range(0, count);
            prefs.SetInt(kRandomLevelKey, r);
        }
        // `at` throws for an id missing from the table, so both maps must come from the same
        // BuildLevelTable result.
        chosen = levelDatas.at(ids[static_cast<size_t>(r)]);
    }
    // The copy takes the requested number: with ids 12, 30 and 41 and a stored index of 1, asking
    // for level 75 gives level 30's data under id 75.
    chosen.id = level;
    return chosen;
}

// Looks in the table directly, without the clamp or the replay, so a level past the end is not a
// bonus level.
bool GameData::IsBonusLevel(int level) const {
    const auto it = levelDatas.find(level);
    return it != levelDatas.end() && it->second.levelType == LevelType::Bonus;
}

bool GameData::IsCurBonusLevel() const {
    return IsBonusLevel(CurrentLevelNumber());
}

// ---- props ----

void GameData::AddPropAmount(PropType type, int amount, bool isSaveData) {
    const std::string name(PropTypeName(type));
    auto it = gamePropData.propDic.find(name);
    if (it == gamePropData.propDic.end()) {
        if (name.empty()) {
            plat::Log::Error("AddPropAmount: unknown prop type " + std::to_string(static_cast<int>(type)));
            return;
        }
        // A known prop type missing from the map is added with 0 first, then changed like the
        // others.
        it = gamePropData.propDic.emplace(name, PropData{static_cast<int32_t>(type), 0}).first;
    }
    // Summed in a wider type so that a large amount cannot overflow before the clamp. Taking 5
    // from 2 leaves 0 and is not reported, so callers that spend props must check the amount
    // first.
    const long long next = static_cast<long long>(it->second.amount) + amount;
    it->second.amount = static_cast<int32_t>(std::clamp<long long>(next, 0, INT32_MAX));
    if (isSaveData) SaveGamePropData();
}

int GameData::GetPropAmount(PropType type) const {
    const auto it = gamePropData.propDic.find(std::string(PropTypeName(type)));
    return it == gamePropData.propDic.end() ? 0 : it->second.amount;
}

void GameData::SaveGamePropData() const {
    SaveData(gamePropData, gamePropDataKey);
}

// Gives 1 when nothing is stored; a stored value is returned without a range check.
int GameData::GetLoadingAd() {
    return plat::Prefs::Current().GetInt(kLoadingAdTypeKey, 1);
}

} // namespace game
