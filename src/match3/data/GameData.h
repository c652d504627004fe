#pragma once
// GameData: one game's holder of everything it reads from the backend's configuration modules (the game tuning,
// the ad, win, star and withdrawal configurations, the level table with its layouts) and of the player's prop
// inventory; it also counts the days since the first start. The boot owns one per game (in its `GameContext`) and
// hands it to who needs it; a test makes its own. Main thread only.
//
// Module texts come through the `ExtraJsonPort` given to the constructor or `SetPorts`. A module that is missing
// or unusable is logged and its record keeps its defaults, so readers never meet an absent record.
//
// Sections: 1. Records  2. Loading  3. Levels  4. Props  5. Stored settings

#include "match3/core/Level.h"
#include "match3/data/AdConfig.h"
#include "match3/data/FileUtils.h"
#include "match3/data/GameCommonConfig.h"
#include "match3/data/ModuleRecords.h"
#include "match3/ports/GamePorts.h"

#include "platform/sys/Log.h"
#include "platform/sys/Prefs.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One prop kind in the inventory.
struct PropData {
    int32_t propType = 0;
    int32_t amount = 0;
};

// The inventory by prop name ("Shovel", "Rake", "LawnMower", "Basket").
struct GamePropData {
    std::map<std::string, PropData> propDic;
};

// How a record is written as a JSON text for GameData::SaveData: a specialisation offers
//     static std::string Write(const T& record);
// (GameData::GetData reads through the record's JsonReader, FileUtils.h).
template <class T> struct JsonWriter;

// The inventory's stored text: {"propDic": {"Shovel": {"propType": 0, "amount": 2}, ...}}. Unknown props are
// skipped and bad amounts count as 0, both logged; a text that is no such object does not read.
template <> struct JsonReader<GamePropData> {
    static std::optional<GamePropData> Read(std::string_view text, std::string& error);
};
template <> struct JsonWriter<GamePropData> { static std::string Write(const GamePropData& data); };

// Stored keys of the level counter and the level drawn past the end of the table.
inline constexpr const char* kNextLevelKey = "next_level";
inline constexpr const char* kRandomLevelKey = "random_level";

class GameData {
public:
    // Records at their defaults, no table; module texts from `extraJson` (not owned; may be set later).
    explicit GameData(ExtraJsonPort* extraJson = nullptr) : m_extraJson(extraJson) {}
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // ---- 1. Records
    int day = 0; // days since the first start, the first day being 1; 0 until Init
    AdRewardConfiguration adRewardConfiguration;
    ADConfiguration adConfiguration;
    GameCommonConfig gameConfiguration;
    GameWinConfig gameWinConfig;
    WithdrawConfig withdrawConfig;
    StarSettlementConfig starSettlementConfig;
    std::map<int, Level> chessboardConfig; // layouts by layout id
    std::map<int, Level> levelDatas;       // the level table by level id
    std::map<LevelType, std::vector<int>> LevelTypesID;
    GamePropData gamePropData;
    static constexpr const char* gamePropDataKey = "gamePropData";

    // ---- 2. Loading
    // Where module texts come from; must be set before Init. Not owned.
    void SetPorts(ExtraJsonPort* extraJson) { m_extraJson = extraJson; }
    // Loads every module record, the inventory and the day count, in that order. Called once by the game loader.
    void Init();
    // Rebuilds the level table from the "level" module. The layouts are read again only when their packed text
    // changed since the last build: a layout is never changed once read, and the levels are handed out as copies.
    void InitLevelsConfigOnLine();
    // Unpacks and reads the packed layouts.
    static std::map<int, Level> AnalysisChessboard(const std::string& levelConfig);

    // ---- 3. Levels
    // The level of `VelmothManager::lastSelectedLevel` (the stored "next_level" while no manager exists).
    std::optional<Level> GetCurLevelDataOnLine() const;
    // The level played for a number: the table entry of that id; a number past the end of the table (or a gap
    // left by a bad row) replays a drawn `Random` level under that number; nullopt (logged "levelDataNull") while
    // the table is empty. Numbers below 1 count as 1.
    std::optional<Level> GetLevelDataOnLine(int level) const;
    // The stored draw "random_level" (drawn again when absent or no longer valid) among the `Random` levels, under
    // the number `level`; without `Random` levels the table's last level is replayed.
    std::optional<Level> GetRandomLevelDataOnLine(int level) const;
    bool IsBonusLevel(int level) const;
    bool IsCurBonusLevel() const;
    // The level number being played: the manager's, else the stored counter. Reads no record.
    static int CurrentLevelNumber();

    // ---- 4. Props
    // Adds `amount` (may be negative; the stock never goes below 0); saves when `isSaveData`.
    void AddPropAmount(PropType type, int amount, bool isSaveData);
    int GetPropAmount(PropType type) const;
    void SaveGamePropData() const;

    // The record stored under `key`, read from `baseJson` when the key is absent; nullopt, with one line naming
    // the key, when the text does not read (the stored text is left as it is).
    template <class T> std::optional<T> GetData(const std::string& key, const std::string& baseJson) const {
        auto& prefs = plat::Prefs::Current();
        const std::string text = prefs.HasKey(key) ? prefs.GetString(key) : baseJson;
        std::string error;
        std::optional<T> record = JsonReader<T>::Read(text, error);
        if (!record) plat::Log::Error("GetData " + key + ": " + (error.empty() ? "the text does not read" : error));
        return record;
    }
    // Stores the record's JSON text under `key`; false (logged) when the store refuses it.
    template <class T> bool SaveData(const T& data, const std::string& key) const {
        if (plat::Prefs::Current().SetString(key, JsonWriter<T>::Write(data))) return true;
        plat::Log::Error("SaveData " + key + ": the text could not be stored");
        return false;
    }

    // ---- 5. Stored settings (read from the preferences, no record)
    // The stored "LoadingAdType", default 1.
    static int GetLoadingAd();
    // The stored level counter: "next_level", an absent or 0 value counting as 1.
    static int StoredNextLevel();

private:
    std::string Module(const char* name) const;
    void InitGamePropData();
    void InitDay();

    ExtraJsonPort* m_extraJson = nullptr;
    bool m_tableBuilt = false;
    std::string m_layoutsText; // the packed text `chessboardConfig` was read from
};

// The inventory's JSON text, and its reading: unknown names are skipped, a bad amount counts 0, missing props
// are added with 0; nullopt when the text is not an object with a "propDic" object.
std::string GamePropDataText(const GamePropData& data);
std::optional<GamePropData> ReadGamePropData(const std::string& text);
// The inventory of a new player: the four props, in order, each with 0.
GamePropData NewGamePropData();

} // namespace game
