/*
 * Loads XML tables into typed records and checks both the stored result and the log lines written
 * on the way. SoundItem lists its fields for ObjectParser, ConfigFile fills one record per item
 * element during construction, and XMLUtil supplies the documents, the forward reader and the
 * attribute access, which are also tested directly. The table tests take their XML by asset name
 * from a fake bundle installed in SetUp. Bundle, logger switches, culture and
 * ObjectParser::lastError are static state shared between tests, so they are reset around each
 * fixture test, and a log capture has to exist before the table it watches.
 */
#include "framework/config/ConfigFile.h"
#include "framework/config/ConfigItem.h"
#include "framework/config/ObjectParser.h"
#include "framework/config/XMLUtil.h"

#include "framework/GameLogger.h"
#include "framework/ports/fakes/FakeConfigBundle.h"
#include "platform/sys/Culture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sound {

// An enumeration with gaps, declared to the parser by name and value.
enum class Channel : int { Music = 0, Effect = 2, Voice = 5 };

// The unnamed argument carries only its type, which selects the overload for this enum. Standing
// in the enum's own namespace lets argument-dependent lookup find the function from code in other
// namespaces.
std::span<const game::EnumEntry<Channel>> ConfigEnumEntries(Channel) {
    // The returned span does not own its elements, so the array has to be static to outlive the
    // call.
    static const game::EnumEntry<Channel> entries[] = {
        {"Music", Channel::Music}, {"Effect", Channel::Effect}, {"Voice", Channel::Voice}};
    return entries;
}

// A record with one field of every kind the parser knows, and a few it does not fill.
struct SoundItem : game::ConfigItem {
    int32_t id = -1;
    std::string name = "unset";
    // An empty number attribute sets 0, so a start value of 1 tells a field that was filled from
    // one that was left alone.
    float volume = 1.0f;
    double weight = 0.25;
    int64_t big = 0;
    uint8_t small = 0;
    Channel channel = Channel::Music;
    bool loopFlag = true;     // booleans are never filled from attributes
    std::vector<int> list{7}; // nor are lists
    std::string loop = "yes"; // yes/no settings are text
    std::string derived;      // set once the attributes are in

    // The key is built from the parsed number and not from the attribute's text: an id written
    // with blanks around 12 is found as "12", and an empty id, which parses to 0, is found as "0".
    std::string GetKey() const override { return std::to_string(id); }
    // Needs name and id to be filled already, since it joins them: name "click" and id 1 give
    // "click#1".
    void OnItemParsed() override { derived = name + "#" + std::to_string(id); }
    // Built once and shared by all records, because the entries are member pointers and hold no
    // record's data. loopFlag and list are registered like the others, so their unchanged values
    // in the tests come from the parser passing over their types, not from a missing entry.
    const Fields& GetFields() const override {
        static const Fields fields = Fields()
                                         .Add("id", &SoundItem::id)
                                         .Add("name", &SoundItem::name)
                                         .Add("volume", &SoundItem::volume)
                                         .Add("weight", &SoundItem::weight)
                                         .Add("big", &SoundItem::big)
                                         .Add("small", &SoundItem::small)
                                         .Add("channel", &SoundItem::channel)
                                         .Add("loopFlag", &SoundItem::loopFlag)
                                         .Add("list", &SoundItem::list)
                                         .Add("loop", &SoundItem::loop);
        return fields;
    }
};

} // namespace sound

namespace {

using game::ConfigFile;
using game::FakeConfigBundle;
using game::ObjectParser;
using sound::Channel;
using sound::SoundItem;
using testing_support::LogCapture;

class XmlTables : public ::testing::Test {
protected:
    // The bundle is filled before it is installed, and the tests keep their own pointer to it so
    // that one of them can take it out and install it again.
    void SetUp() override {
        game::GameLogger::Reset();
        bundle = std::make_shared<FakeConfigBundle>();
        bundle->assets["sounds"] = testing_support::ReadFixture("framework/sounds.xml");
        bundle->assets["noitems"] = testing_support::ReadFixture("framework/noitems.xml");
        bundle->assets["empty"] = "";
        // The item element is still open when config is closed, which makes the text malformed XML
        // and not merely an empty table.
        bundle->assets["broken"] = "<config><item id=\"1\"></config>";
        game::ConfigBundle::Install(bundle);
        ObjectParser::lastError.clear();
    }
    // Runs even when an ASSERT leaves a test early, so a culture or bundle set halfway through a
    // test does not reach the next one.
    void TearDown() override {
        game::ConfigBundle::Reset();
        plat::Culture::ResetCurrent();
        game::GameLogger::Reset();
    }
    std::shared_ptr<FakeConfigBundle> bundle;
};

// The fixture table: every `item` at any depth in document order, fields by exact name, the first key wins, a
// record with a malformed number is kept with the fields set before it, and the fill reports its failures.
TEST_F(XmlTables, LoadsTheTableWithItsRules) {
    // Has to be created before the table, because loading and its messages happen inside the
    // constructor.
    LogCapture log;
    ConfigFile<SoundItem> table("sounds");

    const SoundItem* click = table.GetItem("1");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name, "click") << "the first record of a key wins";
    EXPECT_FLOAT_EQ(click->volume, 0.5f);
    EXPECT_EQ(click->channel, Channel::Effect);
    EXPECT_TRUE(click->loopFlag) << "booleans keep their constructor value";
    EXPECT_EQ(click->list, std::vector<int>{7});
    EXPECT_EQ(click->loop, "no");
    EXPECT_EQ(click->derived, "click#1");

    const SoundItem* spaced = table.GetItem("12");
    ASSERT_NE(spaced, nullptr) << "blanks around an integer are allowed";
    EXPECT_EQ(spaced->name, "  spaced  ") << "text is not trimmed";
    EXPECT_FLOAT_EQ(spaced->volume, 0.0f) << "an empty number is zero";
    EXPECT_EQ(spaced->channel, Channel::Voice) << "the value 5 names Voice";

    const SoundItem* nested = table.GetItem("3");
    ASSERT_NE(nested, nullptr) << "items nested in other elements are read";
    EXPECT_DOUBLE_EQ(nested->weight, -1500.0);
    EXPECT_EQ(nested->channel, Channel::Music) << "a name in other letter case leaves the field";

    const SoundItem* emptyId = table.GetItem("0");
    ASSERT_NE(emptyId, nullptr) << "an empty integer attribute sets 0 and is no error";
    EXPECT_EQ(emptyId->name, "empty id");

    const SoundItem* bad = table.GetItem("4");
    ASSERT_NE(bad, nullptr) << "a record with a format error stays in the table";
    EXPECT_FLOAT_EQ(bad->volume, 0.25f) << "fields before the bad attribute are set";
    EXPECT_EQ(bad->small, 0) << "attributes after the bad one are not applied";
    EXPECT_EQ(bad->channel, Channel::Music);
    EXPECT_EQ(bad->derived, "bad#4") << "OnItemParsed runs after a format error too";

    const SoundItem* numeric = table.GetItem("5");
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->channel, Channel::Music) << "a number that no constant has leaves the field";

    EXPECT_EQ(table.GetItem("99"), nullptr);
    // The six are the keys 1, 12, 3, 0, 4 and 5. The second record with key 1 is not stored, while
    // the record with the bad number is.
    ASSERT_EQ(table.Items().size(), 6u);
    EXPECT_EQ(table.Items()[2]->name, "nested") << "document order";
    EXPECT_EQ(table.GetAllItems().size(), 6u);

    EXPECT_EQ(log.Count("cfg has contains the same key,key:1"), 1);
    // One trailing letter is enough to make 7x malformed; the leading digit is not taken as a 7.
    EXPECT_EQ(log.Count("InitFile error format error for field big, value is 7x, error message = "), 1);
    EXPECT_EQ(log.Count("Init Config File Error filePath = sounds"), 1);
    // Searching backwards from position 0 can match only at position 0, so this is a prefix test
    // and leaves room for further text after the value.
    EXPECT_EQ(ObjectParser::lastError.rfind("format error for field big, value is 7x", 0), 0u);
}

// Missing bundle, missing asset, empty asset, malformed XML and a document without items: each leaves the table
// empty with its own messages, and never throws.
TEST_F(XmlTables, BadSourcesGiveAnEmptyTableAndTheirMessages) {
    struct Case {
        const char* asset;
        bool installBundle;
        std::vector<std::string> messages;
    };
    // Where the source itself fails, the cause is logged first and the null document after it; the
    // empty asset has only the second line. The noitems document does parse, so its message is
    // about the missing elements instead.
    const Case cases[] = {
        {"sounds", false, {"getXMLFromAssetBundle assetBundle == null", "Read Cfg Error, null == doc, path: sounds"}},
        {"missing", true, {"getXMLFromAssetBundle textAsset == null", "Read Cfg Error, null == doc, path: missing"}},
        {"empty", true, {"Read Cfg Error, null == doc, path: empty"}},
        {"broken", true, {"get xml cfg error, exp:  ", " path: broken", "Read Cfg Error, null == doc, path: broken"}},
        {"noitems", true, {"Cannot find Elements item, file name = "}},
    };
    for (const auto& c : cases) {
        if (!c.installBundle) game::ConfigBundle::Reset();
        // A fresh capture for each case keeps the count of the closing error line at one per
        // table.
        LogCapture log;
        ConfigFile<SoundItem> table(c.asset);
        EXPECT_TRUE(table.GetAllItems().empty()) << c.asset;
        EXPECT_EQ(table.GetItem("1"), nullptr) << c.asset;
        for (const auto& m : c.messages) EXPECT_TRUE(log.Contains(m)) << c.asset << ": " << m;
        EXPECT_EQ(log.Count(std::string("Init Config File Error filePath = ") + c.asset), 1) << c.asset;
        // Puts the bundle back for the next case, since the first case removes it.
        game::ConfigBundle::Install(bundle);
    }
}

// The loader's error lines go through the switchable logger, the fill's own lines straight to the engine log.
TEST_F(XmlTables, FillErrorsBypassTheLoggerSwitches) {
    game::GameLogger::s_errorLogEnable = false;
    LogCapture log;
    ConfigFile<SoundItem> table("sounds");
    // These two lines are the ones the full load logs once each with the switch on; the 7x line
    // below comes from the same load and still appears.
    EXPECT_FALSE(log.Contains("cfg has contains the same key"));
    EXPECT_FALSE(log.Contains("Init Config File Error"));
    EXPECT_TRUE(log.Contains("InitFile error format error for field big"));
}

// Numbers are read in the invariant culture whatever the device's culture is.
TEST_F(XmlTables, NumbersReadTheSameInEveryCulture) {
    // Indonesian and Brazilian formats use the comma as decimal sign and the dot to group digits,
    // so reading a text such as 0.5 by the device culture would not give one half.
    for (const char* culture : {"en-US", "id-ID", "pt-BR"}) {
        plat::Culture::SetCurrent(culture);
        ConfigFile<SoundItem> table("sounds");
        ASSERT_NE(table.GetItem("1"), nullptr) << culture;
        EXPECT_FLOAT_EQ(table.GetItem("1")->volume, 0.5f) << culture;
        EXPECT_DOUBLE_EQ(table.GetItem("3")->weight, -1500.0) << culture;
    }
}

// One converter per field type; each reads its own range and rejects what is not a number of its form.
TEST(ObjectParserConverters, ConvertByFieldType) {
    ObjectParser::lastError.clear();
    EXPECT_EQ(ObjectParser::ConverterOrder().size(), 11u);
    EXPECT_EQ(ObjectParser::GetConvert<int32_t>(" -42 "), -42);
    EXPECT_EQ(ObjectParser::GetConvert<int32_t>("+7"), 7);
    EXPECT_EQ(ObjectParser::GetConvert<int32_t>(""), 0);
    // This is 2^53 + 1, which a double cannot hold exactly, so a conversion that went through
    // double would come out one off.
    EXPECT_EQ(ObjectParser::GetConvert<int64_t>("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(ObjectParser::GetConvert<uint64_t>("18446744073709551615"), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(ObjectParser::GetConvert<int8_t>("-128"), -128);
    EXPECT_EQ(ObjectParser::GetConvert<uint16_t>("65535"), 65535);
    // The comma is a group separator here and is skipped. The XML attribute readers are stricter
    // and refuse it.
    EXPECT_FLOAT_EQ(ObjectParser::GetConvert<float>("1,250.5"), 1250.5f);
    EXPECT_DOUBLE_EQ(ObjectParser::GetConvert<double>("2.5E-3"), 0.0025);
    EXPECT_EQ(ObjectParser::GetConvert<std::string>(" as is "), " as is ");
    // The index counts from zero: index 1 of the two texts picks "2".
    EXPECT_EQ(ObjectParser::GetConvert<int32_t>(1, {"1", "2"}), 2);
    EXPECT_EQ(ObjectParser::GetConvert<int32_t>(2, {"1", "2"}), 0) << "past the end gives the default";
    // Covers every conversion above at once, so neither the empty text nor the index past the end
    // counts as an error.
    EXPECT_TRUE(ObjectParser::lastError.empty());

    // Malformed or out of range: the default, and lastError says so.
    const char* badInts[] = {"1a", "1.0", "- 1", "--1", "0x10", "2147483648", "+"};
    // 2147483648 is one more than the largest int32_t. Blanks are accepted around a number but not
    // between sign and digits, and a decimal part, a hex prefix or a sign alone is refused.
    for (const char* bad : badInts) {
        // Cleared on each pass, or the message left by the previous text would satisfy the check
        // below.
        ObjectParser::lastError.clear();
        EXPECT_EQ(ObjectParser::GetConvert<int32_t>(bad), 0) << bad;
        EXPECT_FALSE(ObjectParser::lastError.empty()) << bad;
    }
    // Both lie one step outside the range 0 to 255; they are refused and not wrapped to 0 and 255.
    for (const char* bad : {"256", "-1"}) {
        ObjectParser::lastError.clear();
        EXPECT_EQ(ObjectParser::GetConvert<uint8_t>(bad), 0) << bad;
        EXPECT_FALSE(ObjectParser::lastError.empty()) << bad;
    }
    ObjectParser::lastError.clear();
    // The largest float is about 3.4e38. The result is the default 0, not infinity.
    EXPECT_EQ(ObjectParser::GetConvert<float>("1e40"), 0.0f) << "beyond float";
    EXPECT_FALSE(ObjectParser::lastError.empty());
}

// The forward-only reader walks element starts, texts and ends in document order (comments and blank text left
// out); filterElement keeps only the start of an "item"; the attribute readers work on the element it stands on.
TEST_F(XmlTables, TheReaderWalksTheDocumentForward) {
    std::string error;
    LogCapture log;
    auto reader = game::XMLUtil::GetXMLFromString(
        "<r>\n  <!-- note -->\n  <item id=' 7 ' f='2.5'/>\n  <group><item id='x'/>text</group>\n</r>", error);
    ASSERT_NE(reader, nullptr) << error;
    EXPECT_TRUE(log.Contains("content:<r>"));
    using T = game::XmlReader::NodeType;
    std::vector<std::string> walk;
    std::vector<int> itemIds;
    // Each node becomes a mark, its name or text, and its depth, as in "<item@1". A self-closed
    // item gives a start entry and no end entry, which is why no "/item" is expected.
    while (reader->Read()) {
        const char* kind = reader->nodeType() == T::Element ? "<" : reader->nodeType() == T::EndElement ? "/" : "'";
        walk.push_back(kind + (reader->nodeType() == T::Text ? reader->value() : reader->name()) + "@" +
                       std::to_string(reader->depth()));
        // filterElement returns true for nodes to skip, hence the negation. The id ' 7 ' is read
        // as 7, and 'x' falls back to -1.
        if (!game::XMLUtil::filterElement(*reader)) itemIds.push_back(game::XMLUtil::tryGetInt32(*reader, "id", -1));
    }
    EXPECT_EQ(walk,
              (std::vector<std::string>{"<r@0", "<item@1", "<group@1", "<item@2", "'text@2", "/group@1", "/r@0"}));
    EXPECT_EQ(itemIds, (std::vector<int>{7, -1})) << "a malformed number gives the default";
    EXPECT_TRUE(reader->eof());
    EXPECT_EQ(reader->nodeType(), T::None);
    EXPECT_FALSE(reader->Read());

    // From the bundle, as the document readers; the same failures give null.
    auto fromBundle = game::XMLUtil::GetXmlCfgByReader("sounds");
    ASSERT_NE(fromBundle, nullptr);
    // Adds 1 for each node the filter lets through, so the sum is the number of item elements.
    int items = 0;
    while (fromBundle->Read()) items += !game::XMLUtil::filterElement(*fromBundle);
    EXPECT_GT(items, 0);
    EXPECT_EQ(game::XMLUtil::GetXmlCfgByReader("missing"), nullptr);
    EXPECT_EQ(game::XMLUtil::GetXmlCfgByReader("empty"), nullptr);
    // Drops the earlier messages so that the one checked below must come from the broken asset.
    log.Clear();
    EXPECT_EQ(game::XMLUtil::GetXmlCfgByReader("broken"), nullptr);
    EXPECT_TRUE(log.Contains("get xml cfg error, exp:  "));
}

// XMLUtil's attribute readers and writers.
TEST(XmlAttributes, ReadAndWrite) {
    std::string error;
    auto doc = game::XMLUtil::getXMLFromString("<r><item a=' 5 ' f='1.5E2' s='x' bad='1,5' inf='-INF'/></r>", error);
    ASSERT_NE(doc, nullptr) << error;
    pugi::xml_node item = doc->child("r").child("item");
    LogCapture log;
    EXPECT_EQ(game::XMLUtil::tryGetInt32(item, "a", -1), 5);
    EXPECT_EQ(game::XMLUtil::tryGetInt32(item, "missing", -1), -1);
    // 1.5E2 is a whole number in value but not in integer form, so the integer reader refuses it
    // while the float reader gives 1.5 * 100 = 150.
    EXPECT_EQ(game::XMLUtil::tryGetInt32(item, "f", -1), -1) << "malformed gives the default";
    EXPECT_FLOAT_EQ(game::XMLUtil::tryGetFloat(item, "f", 0), 150.0f);
    EXPECT_FLOAT_EQ(game::XMLUtil::tryGetFloat(item, "bad", 9), 9.0f) << "no group separators in XML numbers";
    EXPECT_EQ(game::XMLUtil::tryGetFloat(item, "inf", 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(game::XMLUtil::tryGetString(item, "s", "d"), "x");
    EXPECT_EQ(game::XMLUtil::tryGetString(item, "missing", "d"), "d");

    // The last argument decides what an empty value does: with true it removes the attribute, as
    // for "a", and with false the attribute is written with empty text, as for "keep". A value
    // that is not empty replaces or adds the attribute.
    game::XMLUtil::SetXmlAttribute(item, "s", "y", true);
    game::XMLUtil::SetXmlAttribute(item, "new", "n", true);
    game::XMLUtil::SetXmlAttribute(item, "a", "", true);
    game::XMLUtil::SetXmlAttribute(item, "keep", "", false);
    // Writing the same name twice has to replace the value. Lookup by name returns the first
    // match, so a second attribute appended beside the first would still read "1".
    game::XMLUtil::WriteXmlAttributes(*doc, item, "w", "1");
    game::XMLUtil::WriteXmlAttributes(*doc, item, "w", "2");
    EXPECT_STREQ(item.attribute("s").value(), "y");
    EXPECT_STREQ(item.attribute("new").value(), "n");
    EXPECT_FALSE(item.attribute("a"));
    EXPECT_TRUE(item.attribute("keep"));
    EXPECT_STREQ(item.attribute("w").value(), "2");

    EXPECT_EQ(game::XMLUtil::getXMLFromString("<open>", error), nullptr);
    EXPECT_FALSE(error.empty());
}

} // namespace
