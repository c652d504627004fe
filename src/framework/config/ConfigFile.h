#pragma once
// ConfigFile<T>: one XML table of records of type T (a ConfigItem), keyed by each record's GetKey, built once
// from a document of the configuration bundle. Every element named `item`, at any depth, is one record, in
// document order; the first record with a key wins. A missing or malformed document leaves the table empty or
// partial and is logged; construction never fails outward.

#include "framework/GameLogger.h"
#include "framework/config/IConfigItem.h"
#include "framework/config/ObjectParser.h"
#include "framework/config/XMLUtil.h"
#include "platform/sys/Log.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace game {

namespace config_detail {
// Every `item` element under `root`, in document order.
std::vector<pugi::xml_node> CollectItems(const pugi::xml_node& root);
} // namespace config_detail

template <class T> class ConfigFile {
    static_assert(std::is_base_of_v<IConfigItem, T>, "a table holds IConfigItem records");

public:
    // Reads the table from the bundle's asset `filePath`.
    explicit ConfigFile(std::string_view filePath);
    // An empty table, to be filled with InitFile (tests, tools).
    ConfigFile() = default;

    // Fills the table from `doc`; true when every record parsed and at least one was found. `fileName` stands for
    // the document's base address in the "Cannot find Elements item" line (empty for a document read from text).
    bool InitFile(const pugi::xml_document& doc, std::string_view fileName = {});

    // The record with that key, or nullptr.
    const T* GetItem(std::string_view key) const;
    // The whole key-to-record map (the live one).
    const std::unordered_map<std::string, std::unique_ptr<T>>& GetAllItems() const { return m_items; }
    // The records in document order.
    const std::vector<const T*>& Items() const { return m_order; }

private:
    std::unordered_map<std::string, std::unique_ptr<T>> m_items;
    std::vector<const T*> m_order;
};

template <class T> ConfigFile<T>::ConfigFile(std::string_view filePath) {
    bool filled = false;
    const XMLUtil::Document doc = XMLUtil::GetEssentialXmlCfg(filePath);
    if (!doc) {
        GameLogger::LogError("Read Cfg Error, null == doc, path: " + std::string(filePath));
    } else {
        filled = InitFile(*doc);
    }
    if (!filled) GameLogger::LogError("Init Config File Error filePath = " + std::string(filePath));
}

template <class T> bool ConfigFile<T>::InitFile(const pugi::xml_document& doc, std::string_view fileName) {
    const std::vector<pugi::xml_node> nodes = config_detail::CollectItems(doc);
    std::string errors;
    for (const pugi::xml_node& node : nodes) {
        auto item = std::make_unique<T>();
        if (!item->Parse(node)) errors += ObjectParser::lastError;
        std::string key = item->GetKey();
        if (m_items.find(key) != m_items.end()) {
            GameLogger::LogError(fmt::format("cfg has contains the same key,key:{0}", key));
            continue;
        }
        m_order.push_back(item.get());
        m_items.emplace(std::move(key), std::move(item));
    }
    if (!errors.empty()) {
        plat::Log::Error("InitFile error " + errors);
        return false;
    }
    if (nodes.empty()) {
        const auto slash = fileName.rfind('/');
        const std::string_view shortName = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
        plat::Log::Error("Cannot find Elements item, file name = " + std::string(shortName));
        return false;
    }
    return true;
}

template <class T> const T* ConfigFile<T>::GetItem(std::string_view key) const {
    const auto it = m_items.find(std::string(key));
    return it == m_items.end() ? nullptr : it->second.get();
}

} // namespace game
