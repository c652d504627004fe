/*
 * Turns texts of the configuration bundle into parsed documents or readers, and reads and writes
 * attributes on XML elements. Both loading paths go through GetXmlContent to getXMLFromString, the
 * one place where text is parsed; the reader path then wraps the finished document. Failures come
 * back as nullptr, with a parse message passed up in `error` for the outermost loader to log.
 * Names differing only in the case of their first letter are separate functions: getXML... gives a
 * document, GetXML... a reader.
 */
#include "framework/config/XMLUtil.h"

#include "framework/GameLogger.h"
#include "platform/sys/Culture.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game {

namespace {

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Trims the ends only; a blank inside a number stays and makes it malformed. Vertical tab and form
// feed do not count as blanks here, though they do in ObjectParser's Trim.
std::string_view Collapse(std::string_view text) {
    while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// xs:int: optional sign, at least one decimal digit.
std::optional<int> SchemaInt(std::string_view text) {
    text = Collapse(text);
    // std::from_chars reads a minus sign but refuses a plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.size() == 1 && text.front() == '-')) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text: "12a" would otherwise be read as 12. A value outside int
    // fails through `ec`.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// xs:float: INF, -INF, NaN, or a decimal with optional exponent; no group separators.
std::optional<float> SchemaFloat(std::string_view text) {
    text = Collapse(text);
    if (text == "INF" || text == "+INF") return std::numeric_limits<float>::infinity();
    if (text == "-INF") return -std::numeric_limits<float>::infinity();
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (text.empty() || text.find(',') != std::string_view::npos) return std::nullopt;
    // Restricts the text to the characters of a decimal before the general number parser sees it,
    // so "1 5" or "0x1F" is refused whatever that parser accepts. INF and NaN must be matched
    // earlier, as their letters would fail here.
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
    }
    const auto value = plat::ParseNumber(text, plat::Culture::Invariant());
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

} // namespace

XMLUtil::Document XMLUtil::GetEssentialXmlCfg(std::string_view name) {
    std::string error;
    Document doc = getXMLFromAssetBundle(ConfigBundle::Get(), name, error);
    // An empty `error` means nothing failed in parsing: GetXmlContent has already logged a null
    // bundle or an absent text, and an empty text gives nullptr without a message.
    if (!doc && !error.empty()) {
        GameLogger::LogError("get xml cfg error, exp:  " + error + " path: " + std::string(name));
    }
    return doc;
}

XMLUtil::Document XMLUtil::getXMLFromAssetBundle(const ConfigBundlePort* bundle, std::string_view name,
                                                 std::string& error) {
    const auto text = GetXmlContent(bundle, name);
    if (!text || text->empty()) return nullptr;
    return getXMLFromString(*text, error);
}

std::optional<std::string> XMLUtil::GetXmlContent(const ConfigBundlePort* bundle, std::string_view name) {
    if (bundle == nullptr) {
        GameLogger::LogError("getXMLFromAssetBundle assetBundle == null");
        return std::nullopt;
    }
    auto text = bundle->GetText(name);
    if (!text) {
        GameLogger::LogError("getXMLFromAssetBundle textAsset == null");
        return std::nullopt;
    }
    return text;
}

XMLUtil::Document XMLUtil::getXMLFromString(std::string_view text, std::string& error) {
    auto doc = std::make_unique<pugi::xml_document>();
    // Default options: comments and white-space-only text are not kept.
    const pugi::xml_parse_result result =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    // pugixml keeps the part it read before an error; returning nullptr discards that, so callers
    // never see half a document. On success the document holds its own copy of the text, and the
    // caller's buffer may go.
    if (!result) {
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    if (!doc->document_element()) {
        error = "no root element";
        return nullptr;
    }
    return doc;
}

std::unique_ptr<XmlReader> XMLUtil::GetXmlCfgByReader(std::string_view name) {
    std::string error;
    auto reader = GetXMLFromAssetBundle(ConfigBundle::Get(), name, error);
    if (!reader && !error.empty()) {
        GameLogger::LogError("get xml cfg error, exp:  " + error + " path: " + std::string(name));
    }
    return reader;
}

std::unique_ptr<XmlReader> XMLUtil::GetXMLFromAssetBundle(const ConfigBundlePort* bundle, std::string_view name,
                                                          std::string& error) {
    const auto text = GetXmlContent(bundle, name);
    if (!text || text->empty()) return nullptr;
    return GetXMLFromString(*text, error);
}

std::unique_ptr<XmlReader> XMLUtil::GetXMLFromString(std::string_view text, std::string& error) {
    // Logs the whole text before parsing, so a malformed document appears in the log as well.
    GameLogger::LogCyan("content:" + std::string(text));
    Document doc = getXMLFromString(text, error);
    if (!doc) return nullptr;
    return std::make_unique<XmlReader>(std::move(doc));
}

// True means skip: an `item` start gives false, and any other node or element name gives true.
bool XMLUtil::filterElement(const XmlReader& reader) {
    return !(reader.nodeType() == XmlReader::NodeType::Element && reader.name() == "item");
}

// The reader forms read the element the reader stands on (none, past an element's start: the default).
int XMLUtil::tryGetInt32(const XmlReader& reader, const char* name, int def) {
    return tryGetInt32(reader.element(), name, def);
}

float XMLUtil::tryGetFloat(const XmlReader& reader, const char* name, float def) {
    return tryGetFloat(reader.element(), name, def);
}

std::string XMLUtil::tryGetString(const XmlReader& reader, const char* name, std::string_view def) {
    return tryGetString(reader.element(), name, def);
}

// A missing attribute gives `def` silently; a present but malformed one gives `def` and a log
// line. An empty value counts as malformed here, while ObjectParser's converters read it as zero.
int XMLUtil::tryGetInt32(const pugi::xml_node& element, const char* name, int def) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return def;
    if (const auto value = SchemaInt(attribute.value())) return *value;
    GameLogger::LogError(std::string("XMLUtil tryGetInt32: malformed number in attribute ") + name);
    return def;
}

float XMLUtil::tryGetFloat(const pugi::xml_node& element, const char* name, float def) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return def;
    if (const auto value = SchemaFloat(attribute.value())) return *value;
    GameLogger::LogError(std::string("XMLUtil tryGetFloat: malformed number in attribute ") + name);
    return def;
}

// The default covers a missing attribute only; one that is present but empty gives an empty
// string.
std::string XMLUtil::tryGetString(const pugi::xml_node& element, const char* name, std::string_view def) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::string(def);
    return attribute.value();
}

void XMLUtil::SetXmlAttribute(pugi::xml_node& element, const char* name, std::string_view value,
                              bool ignoreNullAndEmpty) {
    // With the flag set, an empty value also removes an attribute written earlier; without it, the
    // attribute is kept or added with empty text.
    if (ignoreNullAndEmpty && value.empty()) {
        element.remove_attribute(name);
        return;
    }
    // Reusing an existing attribute keeps its position and avoids a second one of the same name,
    // since append_attribute does not look for duplicates.
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    // The temporary string supplies the terminating null that set_value needs and a string_view
    // does not promise; pugixml copies the characters.
    attribute.set_value(std::string(value).c_str());
}

// Works as SetXmlAttribute does with its flag off, so an empty value is written, not removed.
void XMLUtil::WriteXmlAttributes(pugi::xml_document& /*document*/, pugi::xml_node& element, const char* name,
                                 std::string_view value) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(std::string(value).c_str());
}

} // namespace game
