#pragma once
// XMLUtil: reads XML documents from the configuration bundle or from text, and reads and writes attributes.
// No reader throws: a missing bundle, asset or malformed document is logged and answers null.

#include "framework/config/XmlReader.h"
#include "framework/ports/ConfigBundlePort.h"

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class XMLUtil {
public:
    XMLUtil() = delete;
    using Document = std::unique_ptr<pugi::xml_document>;

    // The named text asset of the configuration bundle as a document; null (and an error line "get xml cfg error,
    // exp:  <error> path: <name>" for a malformed one) on failure.
    static Document GetEssentialXmlCfg(std::string_view name);
    // GetXmlContent, then getXMLFromString; null for missing or empty text.
    static Document getXMLFromAssetBundle(const ConfigBundlePort* bundle, std::string_view name, std::string& error);
    // The asset's whole text; nullopt with "getXMLFromAssetBundle assetBundle == null" (no bundle) or
    // "getXMLFromAssetBundle textAsset == null" (no such asset) logged at error level.
    static std::optional<std::string> GetXmlContent(const ConfigBundlePort* bundle, std::string_view name);
    // One XML document, comments and white-space-only text dropped; null with `error` set when malformed.
    static Document getXMLFromString(std::string_view text, std::string& error);

    // The same three as forward-only readers (for tools; the game reads documents). Null where the document forms
    // give null; GetXMLFromString also logs "content:" and the whole text at debug level.
    static std::unique_ptr<XmlReader> GetXmlCfgByReader(std::string_view name);
    static std::unique_ptr<XmlReader> GetXMLFromAssetBundle(const ConfigBundlePort* bundle, std::string_view name,
                                                            std::string& error);
    static std::unique_ptr<XmlReader> GetXMLFromString(std::string_view text, std::string& error);
    // False only when the reader stands on the start of an element named "item": true filters a node out.
    static bool filterElement(const XmlReader& reader);

    // The attribute as a number by the XML Schema lexical rules (invariant culture), or `def` when it is absent.
    // A malformed number is logged and also gives `def`.
    static int tryGetInt32(const pugi::xml_node& element, const char* name, int def);
    static float tryGetFloat(const pugi::xml_node& element, const char* name, float def);
    static std::string tryGetString(const pugi::xml_node& element, const char* name, std::string_view def);
    // The same for the element a reader stands on.
    static int tryGetInt32(const XmlReader& reader, const char* name, int def);
    static float tryGetFloat(const XmlReader& reader, const char* name, float def);
    static std::string tryGetString(const XmlReader& reader, const char* name, std::string_view def);

    // Sets the attribute, or removes it when `ignoreNullAndEmpty` is set and `value` is empty.
    static void SetXmlAttribute(pugi::xml_node& element, const char* name, std::string_view value,
                                bool ignoreNullAndEmpty);
    // Sets the attribute's value, appending the attribute when the element lacks it.
    static void WriteXmlAttributes(pugi::xml_document& document, pugi::xml_node& element, const char* name,
                                   std::string_view value);
};

} // namespace game
