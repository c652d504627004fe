/*
 * Writes state through PersistentStorage into real files and checks what a later load makes of
 * them, including files that were damaged on purpose. Each value lies in a file of its own, inside
 * an envelope that names its kind next to the value. A load answers with a default when it finds
 * nothing usable: silently for a missing or empty file, with a log line and a kept copy for an
 * unreadable one. A save afterwards works as usual.
 */
#include "RewardsTestSupport.h"

#include "rewards/PersistentStorage.h"

#include "platform/sys/Files.h"

#include <filesystem>

using namespace rewards_test;
using Oriel::BalanceList;
using Oriel::ModuleInfo;
using Oriel::PersistentStorage;

namespace {

class PersistentStorageTest : public RewardsTest {};

} // namespace

TEST_F(PersistentStorageTest, FirstStartLoadsDefaults) {
    EXPECT_TRUE(PersistentStorage::Load<BalanceList>().empty());
    EXPECT_TRUE(PersistentStorage::Load<Oriel::StatementList>().empty());
    const ModuleInfo info = PersistentStorage::Load<ModuleInfo>("star");
    EXPECT_EQ(info.currentTimes, 0);
    EXPECT_FALSE(info.preReward.has_value());
    EXPECT_EQ(PersistentStorage::Load<int>(Oriel::kStoredDayKey), 0);
    // A missing file is the normal state of a first start, so it must not be logged as damage.
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PersistentStorageTest, SavedValuesComeBackFieldForField) {
    // The fields get values other than zero, false or empty text, so one that is left out when
    // writing or reading is noticed.
    ModuleInfo info;
    info.totalTimes = 5;
    info.currentTimes = 3;
    info.multiple = 1;
    info.isFree = true;
    info.showIns = true;
    // Quotes and a non-ASCII letter inside the text check that it is escaped on the way out and
    // restored unchanged.
    info.extraJson = R"({"a":"ü"})";
    info.errMsg = "e";
    info.name = "star";
    info.adIndependentTimes = 9;
    auto reward = Oriel::MakeReward(8, 0.25, 0);
    reward->currencySymbol = "Rp";
    info.preReward = Oriel::RewardList{reward};
    ASSERT_TRUE(PersistentStorage::Save("star", info));

    const ModuleInfo back = PersistentStorage::Load<ModuleInfo>("star");
    EXPECT_EQ(back.totalTimes, 5);
    EXPECT_EQ(back.currentTimes, 3);
    EXPECT_EQ(back.multiple, 1);
    EXPECT_TRUE(back.isFree);
    EXPECT_TRUE(back.showIns);
    EXPECT_EQ(back.extraJson, info.extraJson);
    EXPECT_EQ(back.errMsg, "e");
    EXPECT_EQ(back.name, "star");
    EXPECT_EQ(back.adIndependentTimes, 9);
    ASSERT_TRUE(back.preReward.has_value());
    ASSERT_EQ(back.preReward->size(), 1u);
    // Pointers do not survive storage. A module recognises held rewards by identity, so a loaded
    // record never matches one a caller still has.
    EXPECT_NE(back.preReward->at(0), reward); // a new record
    EXPECT_EQ(back.preReward->at(0)->amount, 0.25);
    EXPECT_EQ(back.preReward->at(0)->currencySymbol, "Rp");

    Oriel::BalanceInfo cash;
    cash.type = 8;
    cash.amount = 0.3;
    Oriel::BalanceInfo coins;
    coins.type = 0;
    coins.id = 2;
    coins.amount = 1234567.5;
    ASSERT_TRUE(PersistentStorage::Save(BalanceList{cash, coins}));
    const BalanceList balances = PersistentStorage::Load<BalanceList>();
    ASSERT_EQ(balances.size(), 2u);
    // 0.3 has no exact binary form, yet the comparison is exact: amounts must be written with
    // enough digits to give back the same double. The list also keeps its order.
    EXPECT_EQ(balances[0].amount, 0.3);
    EXPECT_EQ(balances[1].id, 2);
    EXPECT_EQ(balances[1].amount, 1234567.5);

    ASSERT_TRUE(PersistentStorage::Save<int>(Oriel::kStoredDayKey, 20240531));
    EXPECT_EQ(PersistentStorage::Load<int>(Oriel::kStoredDayKey), 20240531);
}

TEST_F(PersistentStorageTest, FilesAreNamedByTheDigestOfTheKey) {
    // The full name is spelled out because existing files are found only by it; with another
    // digest, prefix or extension, a load would miss them and start from defaults.
    EXPECT_EQ(PersistentStorage::FilePath("abc"), dir.Path() + "/oriel-900150983cd24fb0d6963f7d28e17f72.json");
    ModuleInfo upper;
    upper.currentTimes = 1;
    ModuleInfo lower;
    lower.currentTimes = 2;
    // The keys differ only in case, but their digests differ altogether, so the two files stay
    // apart even on a file system that ignores case.
    PersistentStorage::Save("Star", upper);
    PersistentStorage::Save("star", lower);
    EXPECT_NE(PersistentStorage::FilePath("Star"), PersistentStorage::FilePath("star"));
    EXPECT_EQ(PersistentStorage::Load<ModuleInfo>("Star").currentTimes, 1);
    EXPECT_EQ(PersistentStorage::Load<ModuleInfo>("star").currentTimes, 2);
}

// A damaged or foreign file loads as the default with one error line and is kept aside; the next save works.
TEST_F(PersistentStorageTest, UnreadableFilesFallBackToTheDefaultAndAreKept) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first text starts with a zero byte, so its length is given: 3 bytes plus the 7 of
    // "garbage" make 10. Three cases carry a currentTimes of 3 without a valid kind; a reader that
    // skipped the kind check would return 3 where 0 is expected.
    const Case cases[] = {
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"truncated", R"({"kind":"ModuleInfo","value":{"currentTimes":)"},
        {"another kind", R"({"kind":"Int32","value":7})"},
        {"wrong member type", R"({"kind":"ModuleInfo","value":{"currentTimes":"three"}})"},
        {"no envelope", R"({"currentTimes":3})"},
        {"list where a record belongs", R"({"kind":"ModuleInfo","value":[1,2]})"},
        {"bad preReward", R"({"kind":"ModuleInfo","value":{"preReward":[{"amount":"x"}]}})"},
        {"kind is not a text", R"({"kind":5,"value":{"currentTimes":3}})"},
        {"kind is null", R"({"kind":null,"value":{"currentTimes":3}})"},
        {"a list at the top", R"([{"kind":"ModuleInfo"}])"},
    };
    for (const auto& c : cases) {
        // Cleared in each round, so the count of 1 below belongs to this case alone.
        log.Clear();
        const std::string path = PersistentStorage::FilePath("star");
        ASSERT_TRUE(plat::WriteFileAtomic(path, c.bytes));
        const ModuleInfo info = PersistentStorage::Load<ModuleInfo>("star");
        EXPECT_EQ(info.currentTimes, 0) << c.name;
        EXPECT_EQ(log.Count("\"star\""), 1) << c.name;
        // Copies from earlier rounds are not removed, yet each round finds its own bytes here, so
        // the newest damaged file takes the name .bad.1.
        EXPECT_EQ(plat::ReadFile(path + ".bad.1"), c.bytes) << c.name;

        ModuleInfo fresh;
        fresh.currentTimes = 4;
        ASSERT_TRUE(PersistentStorage::Save("star", fresh)) << c.name;
        EXPECT_EQ(PersistentStorage::Load<ModuleInfo>("star").currentTimes, 4) << c.name;
        std::filesystem::remove(path);
    }
}

// Texts handed in by game code are stored even when they are not valid UTF-8: the save succeeds and the value
// comes back with the bad bytes replaced, instead of the serialiser's exception reaching the caller.
TEST_F(PersistentStorageTest, ATextThatIsNotUtf8IsStoredWithoutThrowing) {
    ModuleInfo info;
    info.currentTimes = 2;
    info.errMsg = std::string("bad \xff\xfe byte");
    bool saved = false;
    // `saved` is declared outside because the macro runs the statement in a block of its own. It
    // starts as false, so an exception also fails the next check.
    EXPECT_NO_THROW(saved = PersistentStorage::Save("star", info));
    EXPECT_TRUE(saved);
    const ModuleInfo back = PersistentStorage::Load<ModuleInfo>("star");
    EXPECT_EQ(back.currentTimes, 2);
    // The form of the replacement is left open: only the intact start and the absence of the byte
    // 0xff, which valid UTF-8 never contains, are checked.
    EXPECT_EQ(back.errMsg.rfind("bad ", 0), 0u);
    EXPECT_EQ(back.errMsg.find('\xff'), std::string::npos);
}

TEST_F(PersistentStorageTest, AnEmptyFileIsTheDefaultWithoutAnError) {
    // The file exists but holds no bytes, which counts as nothing stored; unlike the garbage cases
    // it leaves the log empty.
    ASSERT_TRUE(plat::WriteFileAtomic(PersistentStorage::FilePath(Oriel::kStoredDayKey), ""));
    EXPECT_EQ(PersistentStorage::Load<int>(Oriel::kStoredDayKey), 0);
    EXPECT_TRUE(log.Entries().empty());
}
