// BI reporting against the real local backend: rows with every column in place, a backend that is down or loses
// replies, a restart between, aging of failed batches, capped queues, the batch timer and the user-row retry.

#include "StartupHarness.h"

#include "platform/engine/MainThreadQueue.h"
#include "platform/net/HttpClient.h"
#include "sdk/backend/BIWire.h"
#include "sdk/backend/UtilsTime.h"
#include "sdk/device/Analytics.h"
#include "sdk/device/BIPendingFile.h"
#include "sdk/device/DevicePorts.h"
#include "server/BackendStore.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace startup_test;
using namespace Tarnwick;

namespace {

// Both indexes count from zero into what BIWire::SplitColumns returns for an event row. The tests
// find rows by name through this one, so it has to move with the order of BIWire::kEventColumns.
constexpr size_t kEventNameColumn = 14;
constexpr size_t kEventValueColumn = 16;

// Fixture for a reporter whose sends happen only when a test asks for them. A test normally calls
// StartReporting, tracks events, calls Flush, and then compares the reporter's queue with what the
// backend has stored.
class BIReporterTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        UseReporterSettings();
    }
    // Kept apart from SetUp because the restart test applies it a second time, after the process
    // state is reset. Both runs must name the same pending file, or the second reporter would not
    // find the first one's rows.
    void UseReporterSettings() {
        BIReporter::settings().pendingPath = dir.File("tarnwick/bi_pending.dat");
        if (manualTimers) {
            // A million seconds is more than eleven days on the engine clock, so neither timer
            // comes due during a test and the queue changes only through the test's own calls.
            BIReporter::settings().flushIntervalSeconds = 1e6f;
            BIReporter::settings().saveIntervalSeconds = 1e6f;
        }
    }
    // The backend, the real device ports and a completed start-up with its rows sent.
    void StartReporting() {
        // The backend and the ports have to be in place before Init, because the start-up talks to
        // them. The function returns void because GoogleTest's ASSERT macros need that.
        StartBackend();
        InstallDevicePorts();
        Init();
        ASSERT_TRUE(RunToCompletion());
        Settle();
        Flush(); // the start-up's queued rows
    }
    // Waits for the reporter's sends without moving game time on while a request is on the wire: on a loaded
    // machine a request takes long enough in real time for the start-up's own timers to come due, and their
    // requests would queue quality rows that the counts below do not expect.
    void Settle() {
        // The limit is real time from the steady clock, since the engine clock stands still in
        // this loop and could never end it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // All three counts must be zero in the same check. A task run by Drain may start another
        // request, and a finished request may leave a task behind, so one pass over them proves
        // nothing.
        while (BIReporter::Get()->InFlight() != 0 || plat::HttpClient::InFlight() != 0 ||
               plat::MainThreadQueue::Pending() != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the reporter's sends did not settle";
            // Sleeps only while there is nothing to drain, which leaves the processor to the
            // network threads; queued work is taken without delay.
            if (plat::MainThreadQueue::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
            plat::MainThreadQueue::Drain();
        }
    }
    // Sends one batch and waits for its outcome, whether it is stored or refused. Tests that need
    // to act while the batch is on the wire call FlushPendingBatch themselves.
    void Flush() {
        BIReporter::Get()->FlushPendingBatch();
        Settle();
    }
    // Opens the backend's database file afresh on each call, so the result is what was really
    // stored. If it cannot be opened, the failure is recorded and an empty list comes back, since
    // a function with a return value cannot use ASSERT.
    std::vector<tapblast::server::BackendStore::StatRow> Stored(std::string_view table) {
        auto store = tapblast::server::BackendStore::Open(dir.File("backend.sqlite"));
        EXPECT_NE(store, nullptr);
        std::vector<tapblast::server::BackendStore::StatRow> out;
        if (!store) return out;
        for (auto& row : store->StatRows())
            if (row.tb == table) out.push_back(std::move(row));
        return out;
    }
    // The stored event rows' names, in storing order.
    std::vector<std::string> StoredEventNames() {
        std::vector<std::string> names;
        for (const auto& row : Stored(BIWire::kEventTable)) {
            const auto columns = BIWire::SplitColumns(row.logs);
            // A row with too few columns gets a placeholder name instead of a read past the end,
            // so it shows up in the list without matching any expected name.
            names.push_back(columns.size() > kEventNameColumn ? columns[kEventNameColumn] : "<short row>");
        }
        return names;
    }
    // Counts instead of merely finding, so that an expected 1 catches a row stored twice as well
    // as a lost one.
    static size_t CountOf(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }
    // The names of the rows waiting for a batch, oldest first. There is no length check here: each
    // queued row must have at least 15 columns, as rows built by the reporter do.
    static std::vector<std::string> PendingNames() {
        std::vector<std::string> names;
        for (const auto& e : BIReporter::Get()->pendingUploads) names.push_back(BIWire::SplitColumns(e.logs)[kEventNameColumn]);
        return names;
    }

    // Read by UseReporterSettings during SetUp, so a derived fixture has to change it before it
    // calls the base SetUp.
    bool manualTimers = true;
};

// The same fixture with the flush and save intervals left at their defaults, for the test that
// waits for the timers to come due.
class BIReporterTimerTest : public BIReporterTest {
protected:
    void SetUp() override {
        manualTimers = false;
        BIReporterTest::SetUp();
    }
};

} // namespace

TEST_F(BIReporterTest, TheLoginLeavesTheInitSessionAndUserRowsWithEveryColumnInPlace) {
    StartReporting();
    // Separators and line breaks inside values never shift a column.
    Analytics::Track("hostile", 7, "va\x01lue\nnext", 1, "m\r\n", EventMap{{"k\x01", "a\nb"}});
    // Goes out without waiting for a batch, while the events tracked above stay queued; the Flush
    // below sends those and waits for both kinds.
    Analytics::TrackImmediately("now", std::string("{\"x\":1}"));
    Flush();

    const auto names = StoredEventNames();
    for (const char* name : {"sdk_init", "sdk_session_start", "hostile", "now"})
        EXPECT_EQ(CountOf(names, name), 1u) << name;
    for (const auto& row : Stored(BIWire::kEventTable)) {
        const auto columns = BIWire::SplitColumns(row.logs);
        ASSERT_EQ(columns.size(), BIWire::kEventColumns.size()) << row.logs;
        // The id the store holds for a row equals the row's own column 20, so it travels with the
        // row and stays the same when the row is sent again.
        EXPECT_EQ(row.rowId, columns[20]);
        EXPECT_EQ(row.rowId.size(), 36u);
        if (columns[kEventNameColumn] == "hostile") {
            // The \x01 byte is dropped and the line break becomes a backslash followed by an n, so
            // "va\x01lue" and "next" arrive as one value on one line.
            EXPECT_EQ(columns[kEventValueColumn], "value\\nnext");
            // The 7 passed to Track sits behind the value that held a separator and a line break,
            // so a column shifted by either would be noticed here.
            EXPECT_EQ(columns[19], "7");
            // The merged info is indented; its line breaks are escaped like any value's.
            EXPECT_EQ(columns[15], R"({\n  "k\u0001": "a\nb",\n  "strategy_id": "v-full"\n})");
        }
    }
    const auto users = Stored(BIWire::kUserTable);
    ASSERT_EQ(users.size(), 1u);
    const auto user = BIWire::SplitColumns(users[0].logs);
    ASSERT_EQ(user.size(), BIWire::kUserColumns.size());
    EXPECT_EQ(users[0].version, 15);
    EXPECT_EQ(user[27], "2");                        // platform: not Android
    EXPECT_EQ(user[23], "1");                        // model_type: not a tablet
    EXPECT_EQ(user[35], std::string(BIWire::kEmptyValue)); // installer: never set
}

// The same five rows are sent three times: refused, then stored with the reply lost, then
// accepted. The reporter cannot tell the first two outcomes apart and keeps the rows after both,
// so storing each row once depends on the backend recognising the repeat.
TEST_F(BIReporterTest, ABackendThatIsDownOrLosesRepliesStoresEveryRowOnce) {
    StartReporting();
    const std::string path(Protocol::kPathStat);
    for (int i = 0; i < 5; ++i) Analytics::Track("queued" + std::to_string(i));
    backend->FailNext(path, 1);
    Flush();
    ASSERT_EQ(BIReporter::Get()->pendingUploads.size(), 5u);
    EXPECT_EQ(BIReporter::Get()->pendingUploads.front().times, 1);

    backend->LoseNextReplies(path, 1); // stored, but the reply is lost: the same batch goes again
    Flush();
    ASSERT_EQ(BIReporter::Get()->pendingUploads.size(), 5u);
    Flush();
    EXPECT_TRUE(BIReporter::Get()->pendingUploads.empty());

    const auto names = StoredEventNames();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CountOf(names, "queued" + std::to_string(i)), 1u) << i;
}

TEST_F(BIReporterTest, RowsUnsentAtARestartAreSentByTheNextProcess) {
    StartReporting();
    // Far more refusals than this test has sends, so nothing gets through until the count is set
    // back to 0 below.
    backend->FailNext(std::string(Protocol::kPathStat), 1000);
    Analytics::Track("before_restart");
    Analytics::TrackImmediately("immediate_before_restart");
    Settle();
    // One row was queued for a batch; the other was sent at once, refused, and then joined the
    // same list.
    ASSERT_EQ(BIReporter::Get()->pendingUploads.size(), 2u);
    ASSERT_TRUE(BIReporter::Get()->SavePendingFile());

    ResetSdkProcess();
    engine = std::make_unique<plat::Engine>();
    // Must come before the reporter is set up again: the rows are already loaded from this path
    // before Init runs.
    UseReporterSettings();
    // Clears the refusals left over from the first process. The backend object itself lives
    // through the restart.
    backend->FailNext(std::string(Protocol::kPathStat), 0);
    InstallDevicePorts();
    EXPECT_EQ(BIReporter::Get()->pendingUploads.size(), 2u); // loaded from the file
    Init();
    ASSERT_TRUE(RunToCompletion());
    Settle();
    Flush();
    const auto names = StoredEventNames();
    EXPECT_EQ(CountOf(names, "before_restart"), 1u);
    EXPECT_EQ(CountOf(names, "immediate_before_restart"), 1u);
}

TEST_F(BIReporterTest, AFailedBatchAgesItsRowsAndLeavesRowsQueuedMeanwhile) {
    StartReporting();
    auto reporter = BIReporter::Get();
    reporter->pendingUploads.clear();
    const std::string now = Utils::FormatDateTime(Utils::LocalNow());
    // 25 hours back, old enough for a row to be dropped at its first failed send.
    const std::string old = Utils::FormatDateTime(Utils::LocalNow().AddSeconds(-25 * 3600.0));
    // times is the number of failed sends before this one and timesAfter the number expected after
    // it.
    struct Case {
        const char* name;
        const std::string createDate;
        int times;
        int timesAfter; // -1: removed
    };
    // A count of 4 becomes 5 and the row stays, while a row already at 5 is removed, so a row
    // outlives five failures and goes with the sixth. Age and a date that does not parse remove a
    // row even at a count of 0.
    const Case cases[] = {
        {"fresh", now, 0, 1},      {"four", now, 4, 5},         {"five", now, 5, -1},
        {"day_old", old, 0, -1},   {"bad_date", "30/12/2026", 0, -1},
    };
    for (const auto& c : cases) {
        BISaveData e;
        e.name = c.name;
        // Rows are built through ODS_User_Event so that the name stands in its usual column. The
        // last field gets a different number for each row, 1000 to 1004, from the case's place in
        // the array.
        reporter->pendingUploads.push_back(uploadData{ODS_User_Event::Build(e).RowText(), c.createDate, c.times,
                                                      static_cast<uint64_t>(1000 + (&c - cases))});
    }
    backend->FailNext(std::string(Protocol::kPathStat), 1);
    // Not the fixture's Flush, which would wait for the reply: the next event has to be queued
    // while this batch is still on the wire.
    reporter->FlushPendingBatch();
    Analytics::Track("while_in_flight");
    Settle();

    std::map<std::string, int> after;
    for (const auto& e : reporter->pendingUploads) after[BIWire::SplitColumns(e.logs)[kEventNameColumn]] = e.times;
    for (const auto& c : cases) {
        // Removed rows are checked with count, because after[name] would insert the missing name
        // with a 0.
        if (c.timesAfter < 0)
            EXPECT_EQ(after.count(c.name), 0u) << c.name;
        else
            EXPECT_EQ(after[c.name], c.timesAfter) << c.name;
    }
    EXPECT_EQ(after["while_in_flight"], 0);
    // The file holds what the list holds.
    const auto stored = BIPendingFile::Load(BIReporter::PendingPath());
    // Nothing in this test saves by hand and the save timer is off, so the file matches only if
    // the reporter wrote it after the failed send.
    EXPECT_EQ(stored.size(), reporter->pendingUploads.size());
}

TEST_F(BIReporterTest, QueuesOverTheirCapsDropTheOldestAndHeldEventsGoWithTheReleasingCall) {
    // The caps are lowered before the start-up, and the log capture also begins before it, so a
    // drop during the start-up would add to the counts checked below.
    BIReporter::settings().maxPendingRows = 3;
    BIReporter::settings().maxWaitingEvents = 2; // more than 2 waiting: the oldest goes, so 3 wait at most
    testing_support::LogCapture log;
    StartReporting();
    auto reporter = BIReporter::Get();
    ASSERT_TRUE(reporter->pendingUploads.empty());
    for (int i = 0; i < 5; ++i) Analytics::Track("p" + std::to_string(i));
    // This cap is exact: with a limit of 3, the five rows p0 to p4 leave the newest three.
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"p2", "p3", "p4"}));

    plat::Reachability::SetNetworkAvailable(false);
    for (int i = 0; i < 5; ++i) Analytics::Track("w" + std::to_string(i));
    // The check comes before the append and asks for more than 2: w0, w1 and w2 are all taken,
    // then w3 pushes out w0 and w4 pushes out w1.
    ASSERT_EQ(reporter->waitingEvents.size(), 3u);
    EXPECT_EQ(reporter->waitingEvents.front().name, "w2");
    // Each cap's drop is logged the first time only.
    EXPECT_EQ(log.Count("rows wait for a batch"), 1);
    EXPECT_EQ(log.Count("events wait"), 1);
    plat::Reachability::SetNetworkAvailable(true);
    // An immediate event after the network is back takes the held events along with it.
    Analytics::TrackImmediately("release");
    Settle();
    EXPECT_TRUE(reporter->waitingEvents.empty());
    EXPECT_EQ(PendingNames(), (std::vector<std::string>{"p2", "p3", "p4"})); // the held ones went at once
    const auto names = StoredEventNames();
    for (const char* name : {"w2", "w3", "w4", "release"}) EXPECT_EQ(CountOf(names, name), 1u) << name;
    EXPECT_EQ(CountOf(names, "w1"), 0u);
}

TEST_F(BIReporterTest, OfflineTheQueueHoldsTenThousandAndOneEvents) {
    // The numbers in this test follow from the default cap, so a new default fails here first and
    // not in a puzzling count further down.
    ASSERT_EQ(BIReporter::settings().maxWaitingEvents, 10000u);
    StartReporting();
    auto reporter = BIReporter::Get();
    plat::Reachability::SetNetworkAvailable(false);
    for (int i = 0; i < 10000; ++i) reporter->SendUserEvent("e" + std::to_string(i), "", 0, 0, "", "", false);
    ASSERT_EQ(reporter->waitingEvents.size(), 10000u);
    reporter->SendUserEvent("e10000", "", 0, 0, "", "", false); // with 10000 waiting: appended
    ASSERT_EQ(reporter->waitingEvents.size(), 10001u);
    EXPECT_EQ(reporter->waitingEvents.front().name, "e0");
    reporter->SendUserEvent("e10001", "", 0, 0, "", "", false); // with 10001: the oldest goes first
    ASSERT_EQ(reporter->waitingEvents.size(), 10001u);
    EXPECT_EQ(reporter->waitingEvents.front().name, "e1");
    EXPECT_EQ(reporter->waitingEvents.back().name, "e10001");
    // Reachability is shared by the whole process, so the network is switched back on before the
    // test ends.
    plat::Reachability::SetNetworkAvailable(true);
}

TEST_F(BIReporterTimerTest, TheBatchTimerSendsQueuedRowsAndAFailedUserRowIsSentAgain) {
    StartReporting();
    // Only one request is refused. The tracked event waits for the timer, so the refusal falls on
    // the user row that SendBaseEvent sends.
    backend->FailNext(std::string(Protocol::kPathStat), 1);
    BIReporter::Get()->SendBaseEvent("");
    Analytics::Track("by_the_timer");
    ASSERT_TRUE(Pump([] { return BIReporter::Get()->pendingUploads.empty(); }, 4000)); // 30 s on the engine clock
    // Two rows: the one from the login and the one refused above, which has to be sent again
    // without the test asking for it.
    ASSERT_TRUE(Pump([this] { return Stored(BIWire::kUserTable).size() == 2u; }, 4000));
    EXPECT_EQ(CountOf(StoredEventNames(), "by_the_timer"), 1u);
    // The save loop has written the file meanwhile.
    EXPECT_TRUE(plat::FileExists(BIReporter::PendingPath()));
}

TEST(BIRowsTest, ArgsFormAndStrategyIdMerge) {
    struct Case {
        std::optional<EventArgs> args;
        std::optional<std::string> info;
    };
    // Arguments are read as key and value pairs. In the third case 1 becomes the text "1", a null
    // key drops its pair, and a null value becomes the text "null". An odd number of arguments
    // gives no result, and the last of two equal keys wins.
    const Case cases[] = {
        {std::nullopt, ""},
        {EventArgs{}, "{}"},
        {EventArgs{"a", 1, nullptr, "skipped", "b", nullptr}, R"({"a":"1","b":"null"})"},
        {EventArgs{Json{{"k", "v"}}}, R"({"k":"v"})"},
        {EventArgs{Json{{"k", 1}}}, ""}, // one element that is no text-to-text map
        {EventArgs{"a", "b", "c"}, std::nullopt},
        {EventArgs{"a", "1", "a", "2"}, R"({"a":"2"})"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Analytics::ArgsToInfo(cases[i].args), cases[i].info) << i;

    // A reporter of its own, with no backend or start-up, is enough here. Empty info gives a
    // compact object, an existing object has its strategy_id replaced and is printed with indents,
    // and text that is not JSON is kept under "info".
    BIReporter reporter;
    reporter.strategyId = "s9";
    EXPECT_EQ(reporter.MergeStrategyId(""), R"({"strategy_id":"s9"})");
    EXPECT_EQ(reporter.MergeStrategyId(R"({"a": 1, "strategy_id": "old"})"), "{\n  \"a\": 1,\n  \"strategy_id\": \"s9\"\n}");
    EXPECT_EQ(reporter.MergeStrategyId("plain text"), "{\n  \"info\": \"plain text\",\n  \"strategy_id\": \"s9\"\n}");
}

TEST(BIPendingFileTest, RoundTripsSkipsBadEntriesAndMovesAnUnreadableFileAside) {
    testing_support::TempDir dir;
    const std::string path = dir.File("pending.dat");
    // The second row holds a control byte and a count above zero, to show that both come back
    // unchanged.
    const std::vector<uploadData> entries = {{"row one", "2026-12-30 10:00:00", 0, 0},
                                             {"row\x01two", "2026-12-30 10:00:01", 3, 0}};
    ASSERT_TRUE(BIPendingFile::Save(path, entries));
    const auto back = BIPendingFile::Load(path);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].logs, "row\x01two");
    EXPECT_EQ(back[1].times, 3);

    int skipped = 0;
    // Three entries are skipped: one whose logs is a number, one with a negative count, and a bare
    // 7. A bad entry costs only itself, not the rest of the list.
    const auto read = BIPendingFile::FromJsonText(
        R"([{"logs":"a","createDate":"d","times":1},{"logs":2},{"logs":"b","createDate":"d","times":-1},7])", &skipped);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 1u);
    EXPECT_EQ(skipped, 3);

    // Bad files are moved aside each under its own name, the newest five kept.
    for (int i = 1; i <= 7; ++i) {
        // Plain text in place of what Save writes. Load has to return nothing and also clear the
        // path, so that the next save starts a new file.
        ASSERT_TRUE(plat::WriteFileAtomic(path, "not a cipher text " + std::to_string(i) + "\n"));
        EXPECT_TRUE(BIPendingFile::Load(path).empty());
        EXPECT_FALSE(plat::FileExists(path));
    }
    // The numbers keep rising and are not reused: after seven bad files, 3 to 7 remain, while 1
    // and 2 have been deleted and read as "gone".
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(plat::ReadFile(path + ".corrupt-" + std::to_string(i)).value_or("gone"),
                  i > 2 ? "not a cipher text " + std::to_string(i) + "\n" : std::string("gone"));
}
