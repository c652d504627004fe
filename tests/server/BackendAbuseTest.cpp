// The local backend against what an attacker or a faulty client sends: guessable tokens, runaway balances,
// replayed balance calls, statistics that would fill the disk, and credentials readable by others.

#include "platform/sys/Clock.h"
#include "platform/sys/Log.h"
#include "server/BackendHarness.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cfloat>
#include <cstring>
#include <set>
#include <vector>

using namespace tapblast::server;
using Tarnwick::Json;

namespace {

// ---- The generator tokens once came from, and how one token gave away the next ----

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t UndoXorShift(uint64_t y, int shift) {
    uint64_t x = y;
    for (int i = 0; i < 64 / shift + 1; ++i) x = y ^ (x >> shift);
    return x;
}

uint64_t InverseOf(uint64_t odd) { // multiplicative inverse modulo 2^64 (Newton's iteration)
    uint64_t x = odd;
    for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
    return x;
}

uint64_t Unmix(uint64_t z) {
    z = UndoXorShift(z, 31) * InverseOf(0x94D049BB133111EBull);
    z = UndoXorShift(z, 27) * InverseOf(0xBF58476D1CE4E5B9ull);
    return UndoXorShift(z, 30);
}

// splitmix64 as a byte source: each draw takes whole outputs, little-endian, as the old store did.
RandomBytes SplitMixSource(uint64_t seed) {
    auto state = std::make_shared<uint64_t>(seed);
    return [state](unsigned char* out, size_t size) {
        for (size_t i = 0; i < size; i += 8) {
            const uint64_t z = Mix(*state += kGolden);
            for (size_t b = 0; b < 8 && i + b < size; ++b) out[i + b] = static_cast<unsigned char>(z >> (8 * b));
        }
        return true;
    };
}

std::string Hex(const unsigned char* bytes, size_t n) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 15]);
    }
    return out;
}

// What the generator's inverse predicts for the token of the next login of the same device, from the first
// login's token: that login drew the token (two outputs), the user key and the invitation code (one each).
std::string PredictNextToken(const std::string& firstToken) {
    uint64_t z = 0;
    for (int b = 7; b >= 0; --b) z = (z << 8) | std::stoul(firstToken.substr(static_cast<size_t>(b) * 2, 2), nullptr, 16);
    const uint64_t state = Unmix(z);
    unsigned char next[16];
    for (int k = 0; k < 2; ++k) {
        const uint64_t out = Mix(state + kGolden * static_cast<uint64_t>(4 + k));
        for (int b = 0; b < 8; ++b) next[k * 8 + b] = static_cast<unsigned char>(out >> (8 * b));
    }
    return Hex(next, 16);
}

class BackendAbuseTest : public ::testing::Test, protected BackendHarness {
protected:
    void SetUp() override { plat::Log::SetEcho(false); }
    void TearDown() override {
        plat::Log::Reset();
        plat::Clock::Reset();
    }
    double Cash(const std::string& uk) {
        for (const auto& [asset, total] : backend->Store().Balances(uk))
            if (asset == 1) return total;
        return 0.0;
    }
};

} // namespace

TEST_F(BackendAbuseTest, ASecondTokenCannotBeDerivedFromTheFirst) {
    // Against the old generator the inverse finds the next token; against the store's source it does not.
    Make(BackendSettings{}, {}, BackendStore::Open(":memory:", SplitMixSource(0x5DEECE66Dull)));
    const std::string oldFirst = Login("victim").second;
    EXPECT_EQ(PredictNextToken(oldFirst), Login("victim").second) << "the predictor must work on the old generator";

    Make(BackendSettings{});
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string device = "device-" + std::to_string(i);
        const std::string first = Login(device).second;
        const std::string second = Login(device).second;
        ASSERT_EQ(first.size(), 32u); // 128 bits
        EXPECT_NE(PredictNextToken(first), second);
        EXPECT_TRUE(seen.insert(first).second && seen.insert(second).second) << "tokens never repeat";
    }
}

TEST_F(BackendAbuseTest, TokensKeysAndCodesComeFromTheRandomSourceAndNothingElse) {
    auto drawn = std::make_shared<std::vector<unsigned char>>();
    auto failing = std::make_shared<bool>(false);
    RandomBytes recording = [drawn, failing](unsigned char* out, size_t size) {
        if (*failing) return false;
        if (!SystemRandomBytes(out, size)) return false;
        drawn->insert(drawn->end(), out, out + size);
        return true;
    };
    Make(BackendSettings{}, {}, BackendStore::Open(":memory:", recording));
    const auto [uk, token] = Login("device");
    ASSERT_GE(drawn->size(), 16u);
    EXPECT_EQ(token, Hex(drawn->data(), 16)) << "the token is the source's first 16 bytes";
    EXPECT_EQ(uk.substr(1, 14), Hex(drawn->data() + 16, 7)) << "the user key follows";
    // Without the source there is no login, never a token from something weaker.
    *failing = true;
    EXPECT_NE(Post("/user/login", R"({"bid":"device"})")["code"], 0);
    EXPECT_NE(Post("/user/login", R"({"bid":"new-device"})")["code"], 0);
    EXPECT_EQ(backend->Store().FindByToken(token)->uk, uk) << "the old token still stands";
}

TEST_F(BackendAbuseTest, ABalanceStaysFiniteAndWithinItsLimits) {
    struct Step {
        const char* name;
        const char* amount;
        int code;
        double cashAfter;
    };
    struct Case {
        const char* name;
        double maxCredit, maxBalance;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"no practical limit: the sum would be infinite",
         DBL_MAX,
         DBL_MAX,
         {{"1e308", "1e308", 0, 1e308},
          {"again: infinity refused", "1e308", 1008, 1e308},
          {"spend some", "-1e6", 0, 1e308 - 1e6}}},
        {"configured limits",
         100,
         150,
         {{"at the single limit", "100", 0, 100},
          {"over the single limit", "100.5", 1008, 100},
          {"over the balance limit", "60", 1008, 100},
          {"up to the balance limit", "50", 0, 150},
          {"a debit is never capped", "-150", 0, 0},
          {"overspend", "-1", 1004, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackendSettings settings;
        settings.maxCredit = c.maxCredit;
        settings.maxBalance = c.maxBalance;
        Make(settings);
        const auto [uk, token] = Login("wallet");
        for (const auto& s : c.steps) {
            SCOPED_TRACE(s.name);
            const Json reply =
                Post("/zhanghu/jiaoyi", std::string(R"({"currency":"USD","total":)") + s.amount + "}", token);
            EXPECT_EQ(reply["code"], s.code);
            if (s.code == 0) {
                EXPECT_TRUE(reply["data"]["total"].is_number()) << "a reply never carries null";
            }
            EXPECT_DOUBLE_EQ(Cash(uk), s.cashAfter);
        }
    }
    // With infinity refused, a large withdrawal is judged against the real balance.
    Make(BackendSettings{});
    const auto [uk, token] = Login("thief");
    EXPECT_EQ(Post("/zhanghu/jiaoyi", R"({"currency":"USD","total":1e308})", token)["code"], 1008);
    EXPECT_EQ(Post("/zhanghu/qiafan", R"({"zichanleixing":1,"total":1000000,"zhifufangshi":"p","shoukuanzhanghao":"a"})", token)["code"], 1004);
}

TEST_F(BackendAbuseTest, AReplayedBalanceCallIsAppliedOnceAndAnsweredAsTheFirstTime) {
    auto clock = std::make_shared<plat::VirtualTimeSource>();
    plat::Clock::SetSource(clock);
    BackendSettings settings;
    settings.replayWindowSeconds = 3600;
    Make(settings);
    const auto [uk, token] = Login("retrier");
    auto credit = [&](const std::string& id, const std::string& json) {
        IncomingRequest in = Request("/zhanghu/jiaoyi", json, token);
        in.requestId = id;
        return Call(in);
    };
    const std::string one = R"({"currency":"USD","total":1.5})";
    const Json first = credit("nonce-1", one);
    EXPECT_EQ(credit("nonce-1", one), first);
    EXPECT_EQ(credit("nonce-1", one), first);
    EXPECT_DOUBLE_EQ(Cash(uk), 1.5) << "the same signed credit three times credits once";

    struct Case {
        const char* name;
        std::string id, json;
        double cashAfter;
    };
    const Case cases[] = {
        {"another request id", "nonce-2", one, 3.0},
        {"the same id with another signed text", "nonce-2", R"({"currency":"USD","total":2})", 5.0},
        {"no request id: no memory", "", one, 6.5},
        {"no request id again", "", one, 8.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(credit(c.id, c.json)["code"], 0);
        EXPECT_DOUBLE_EQ(Cash(uk), c.cashAfter);
    }
    // A refused call is remembered as refused: a replay does not turn it into a success later.
    const std::string big = R"({"currency":"USD","total":-100})";
    EXPECT_EQ(credit("nonce-3", big)["code"], 1004);
    EXPECT_EQ(credit("nonce-1", R"({"currency":"USD","total":200})")["code"], 0);
    EXPECT_EQ(credit("nonce-3", big)["code"], 1004);
    EXPECT_DOUBLE_EQ(Cash(uk), 208.0);

    // Withdrawals too.
    auto withdraw = [&](const std::string& id) {
        IncomingRequest in =
            Request("/zhanghu/qiafan", R"({"zichanleixing":1,"total":8,"zhifufangshi":"p","shoukuanzhanghao":"a"})", token);
        in.requestId = id;
        return Call(in);
    };
    EXPECT_EQ(withdraw("w-1")["code"], 0);
    EXPECT_EQ(withdraw("w-1")["code"], 0);
    EXPECT_DOUBLE_EQ(Cash(uk), 200.0);
    EXPECT_EQ(backend->Store().Withdrawals(uk, 1, 0).size(), 1u);

    // Past the window the same request is a new one.
    clock->Advance(3601);
    EXPECT_EQ(credit("nonce-1", one)["code"], 0);
    EXPECT_DOUBLE_EQ(Cash(uk), 201.5);
}

TEST_F(BackendAbuseTest, StatisticsRowsAreCappedInSizeAndPerDevicePerDay) {
    auto clock = std::make_shared<plat::VirtualTimeSource>();
    plat::Clock::SetSource(clock);
    BackendSettings settings;
    settings.maxStatRowBytes = 1000;
    settings.maxStatRowsPerDay = 3;
    Make(settings);
    const std::string tokenA = Login("a").second;
    const std::string tokenB = Login("b").second;
    auto stat = [&](const std::string& token, size_t logBytes) {
        return Post("/stat", R"({"db":"d","tb":"t","version":1,"logs":")" + std::string(logBytes, 'x') + "\"}",
                    token)["code"];
    };
    struct Step {
        const char* name;
        const std::string* token;
        size_t bytes;
        int code;
    };
    const std::string anonymous;
    const Step steps[] = {
        {"small row", &tokenA, 10, 0},
        {"row over the size cap", &tokenA, 1000, 1009},
        {"second row", &tokenA, 990, 0},
        {"third row", &tokenA, 10, 0},
        {"fourth row of the day", &tokenA, 10, 1010},
        {"another device has its own quota", &tokenB, 10, 0},
        {"a sender without a token has one too", &anonymous, 10, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(stat(*s.token, s.bytes), s.code);
    }
    EXPECT_EQ(backend->Store().StatRowCount(), 5);
    clock->Advance(86400);
    EXPECT_EQ(stat(tokenA, 10), 0) << "a new day, a new quota";
}

// Statistics rows are kept for a window of age and count: the first batch of each run, and then one every few
// hundred rows, deletes those past it in the batch's own transaction, so a store that lives for short sessions (the
// embedded backend of each game) stays bounded as well as one that runs for long.
TEST(BackendStatRetention, RowsPastTheirAgeOrCountGoAtARunsFirstBatchAndThenEveryFewHundredRows) {
    testing_support::TempDir dir;
    const std::string path = dir.File("backend.sqlite");
    const BackendStore::Retention retention{100, 50};
    int next = 0;
    auto add = [&](BackendStore& store, int count, int64_t now) {
        std::vector<std::pair<std::optional<std::string>, std::string>> rows;
        for (int i = 0; i < count; ++i, ++next) rows.emplace_back("id-" + std::to_string(next), std::to_string(next));
        ASSERT_TRUE(store.AddStatRows("d", "t", 1, rows, now));
    };
    auto open = [&] {
        auto store = BackendStore::Open(path);
        EXPECT_TRUE(store);
        if (store) store->SetStatRetention(retention);
        return store;
    };
    auto oldest = [](BackendStore& store) { return store.StatRows().front().logs; };

    auto store = open();
    ASSERT_TRUE(store);
    add(*store, 40, 1000);
    add(*store, 40, 1000);
    EXPECT_EQ(store->StatRowCount(), 80) << "within a run, a sweep waits for a few hundred rows";

    store = open(); // the next boot
    add(*store, 5, 1000);
    EXPECT_EQ(store->StatRowCount(), 50) << "a run's first batch keeps the newest rows";
    EXPECT_EQ(oldest(*store), "35");

    add(*store, 500, 1050);
    EXPECT_EQ(store->StatRowCount(), 50) << "and so does the batch that makes a few hundred rows";
    EXPECT_EQ(oldest(*store), "535");

    add(*store, 10, 1200);
    store = open();
    add(*store, 1, 1200);
    EXPECT_EQ(store->StatRowCount(), 11) << "rows older than the window are gone";
    EXPECT_EQ(oldest(*store), "585");
    EXPECT_EQ(store->IntegrityCheck(), "ok");

    store = open();
    store->SetStatRetention({0, 0});
    add(*store, 100, 1'000'000);
    EXPECT_EQ(store->StatRowCount(), 111) << "no limit: every row is kept";
}

// Anti-fraud snapshots are kept for a window of age and count as statistics rows are, each table on its own count:
// the first snapshot of a run, and then one every few hundred, deletes those past the window in its transaction.
TEST(BackendAntiCheatRetention, SnapshotsPastTheirAgeOrCountGoAtARunsFirstAndThenEveryFewHundred) {
    testing_support::TempDir dir;
    const std::string path = dir.File("backend.sqlite");
    int next = 0;
    auto add = [&](BackendStore& store, int count, int64_t now) {
        for (int i = 0; i < count; ++i, ++next)
            ASSERT_TRUE(store.AddAntiCheatRow("uk", std::to_string(next), now));
    };
    auto open = [&](BackendStore::Retention retention) {
        auto store = BackendStore::Open(path);
        EXPECT_TRUE(store);
        if (store) store->SetAntiCheatRetention(retention);
        return store;
    };
    auto count = [](BackendStore& store) { return static_cast<int>(store.AntiCheatRows().size()); };
    auto oldest = [](BackendStore& store) { return store.AntiCheatRows().front().payload; };

    auto store = open({0, 0});
    add(*store, 80, 1000);
    store = open({100, 50}); // the next boot
    add(*store, 1, 1000);
    EXPECT_EQ(count(*store), 50) << "a run's first snapshot keeps the newest";
    EXPECT_EQ(oldest(*store), "31");
    add(*store, 499, 1050);
    EXPECT_EQ(count(*store), 549) << "within a run, a sweep waits for a few hundred snapshots";
    add(*store, 1, 1050);
    EXPECT_EQ(count(*store), 50) << "the snapshot that makes a few hundred sweeps";
    EXPECT_EQ(oldest(*store), "531");

    store->SetStatRetention({100, 50});
    std::vector<std::pair<std::optional<std::string>, std::string>> rows(5, {std::nullopt, "s"});
    ASSERT_TRUE(store->AddStatRows("d", "t", 1, rows, 1200));
    EXPECT_EQ(count(*store), 50) << "a statistics sweep leaves the snapshots alone";

    add(*store, 10, 1200);
    store = open({100, 50});
    add(*store, 1, 1200);
    EXPECT_EQ(count(*store), 11) << "snapshots older than the window are gone";
    EXPECT_EQ(oldest(*store), "581");
    EXPECT_EQ(store->StatRowCount(), 5);
    EXPECT_EQ(store->IntegrityCheck(), "ok");
}

TEST_F(BackendAbuseTest, TheDatabaseIsReadableByItsOwnerOnly) {
    testing_support::TempDir dir;
    const std::string path = dir.File("backend.sqlite");
    BackendSettings settings;
    settings.dbPath = path;
    auto made = Backend::Create(settings);
    ASSERT_TRUE(made);
    ASSERT_TRUE(made->Store().Login("device", "US", 0));
    for (const std::string& file : {path, path + "-wal"}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 077, 0u) << file;
    }
    // An older database made readable by all is closed to others when opened.
    made.reset();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(Backend::Create(settings));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}
