#pragma once
// GameData: the process-wide holder of everything the game reads from the backend's configuration modules (the
// game tuning, the ad, win, star and withdrawal configurations, the level table with its layouts) and of the
// player's prop inventory; it also counts the days since the first start. Static; main thread only.
//
// Module texts come through the `ExtraJsonPort` given to `SetPorts`. A module that is missing or unusable is
// logged and its record keeps its defaults, so readers never meet an absent record.
//
// Sections: 1. Records  2. Loading  3. Levels  4. Props  5. Stored settings  6. Tests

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
    GameData() = delete;

    // ---- 1. Records
    static inline int day = 0; // days since the first start, the first day being 1; 0 until Init
    static inline AdRewardConfiguration adRewardConfiguration;
    static inline ADConfiguration adConfiguration;
    static inline GameCommonConfig gameConfiguration;
    static inline GameWinConfig gameWinConfig;
    static inline WithdrawConfig withdrawConfig;
    static inline StarSettlementConfig starSettlementConfig;
    static inline std::map<int, Level> chessboardConfig; // layouts by layout id
    static inline std::map<int, Level> levelDatas;       // the level table by level id
    static inline std::map<LevelType, std::vector<int>> LevelTypesID;
    static inline GamePropData gamePropData;
    static constexpr const char* gamePropDataKey = "gamePropData";

    // ---- 2. Loading
    // Where module texts come from; must be set before Init. Not owned.
    static void SetPorts(ExtraJsonPort* extraJson) { s_extraJson = extraJson; }
    // Loads every module record, the inventory and the day count, in that order. Called once by the game loader.
    static void Init();
    // Rebuilds the level table from the "level" module. The layouts are read again only when their packed text
    // changed since the last build: a layout is never changed once read, and the levels are handed out as copies.
    static void InitLevelsConfigOnLine();
    // Unpacks and reads the packed layouts.
    static std::map<int, Level> AnalysisChessboard(const std::string& levelConfig);

    // ---- 3. Levels
    // The level of `VelmothManager::lastSelectedLevel` (the stored "next_level" while no manager exists).
    static std::optional<Level> GetCurLevelDataOnLine();
    // The level played for a number: the table entry of that id; a number past the end of the table (or a gap
    // left by a bad row) replays a drawn `Random` level under that number; nullopt (logged "levelDataNull") while
    // the table is empty. Numbers below 1 count as 1.
    static std::optional<Level> GetLevelDataOnLine(int level);
    // The stored draw "random_level" (drawn again when absent or no longer valid) among the `Random` levels, under
    // the number `level`; without `Random` levels the table's last level is replayed.
    static std::optional<Level> GetRandomLevelDataOnLine(int level);
    static bool IsBonusLevel(int level);
    static bool IsCurBonusLevel();
    // The level number being played: the manager's, else the stored counter.
    static int CurrentLevelNumber();

    // ---- 4. Props
    // Adds `amount` (may be negative; the stock never goes below 0); saves when `isSaveData`.
    static void AddPropAmount(PropType type, int amount, bool isSaveData);
    static int GetPropAmount(PropType type);
    static void SaveGamePropData();

    // The record stored under `key`, read from `baseJson` when the key is absent; nullopt, with one line naming
    // the key, when the text does not read (the stored text is left as it is).
    template <class T> static std::optional<T> GetData(const std::string& key, const std::string& baseJson) {
        auto& prefs = plat::Prefs::Current();
        const std::string text = prefs.HasKey(key) ? prefs.GetString(key) : baseJson;
        std::string error;
        std::optional<T> record = JsonReader<T>::Read(text, error);
        if (!record) plat::Log::Error("GetData " + key + ": " + (error.empty() ? "the text does not read" : error));
        return record;
    }
    // Stores the record's JSON text under `key`; false (logged) when the store refuses it.
    template <class T> static bool SaveData(const T& data, const std::string& key) {
        if (plat::Prefs::Current().SetString(key, JsonWriter<T>::Write(data))) return true;
        plat::Log::Error("SaveData " + key + ": the text could not be stored");
        return false;
    }

    // ---- 5. Stored settings
    // The stored "LoadingAdType", default 1.
    static int GetLoadingAd();
    // The stored level counter: "next_level", an absent or 0 value counting as 1.
    static int StoredNextLevel();

    // ---- 6. Tests
    // Back to the state before Init (records default, no table, no ports).
    static void Reset();

private:
    static std::string Module(const char* name);
    static void InitGamePropData();
    static void InitDay();

    static inline ExtraJsonPort* s_extraJson = nullptr;
    static inline bool s_tableBuilt = false;
    static inline std::string s_layoutsText; // the packed text `chessboardConfig` was read from
};

// The inventory's JSON text, and its reading: unknown names are skipped, a bad amount counts 0, missing props
// are added with 0; nullopt when the text is not an object with a "propDic" object.
std::string GamePropDataText(const GamePropData& data);
std::optional<GamePropData> ReadGamePropData(const std::string& text);
// The inventory of a new player: the four props, in order, each with 0.
GamePropData NewGamePropData();

} // namespace game
