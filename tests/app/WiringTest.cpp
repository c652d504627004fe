// The wiring: after a boot every port the game calls is filled, and the shutdown empties them again.

#include "app/Wiring.h"
#include "ScriptRun.h"
#include "app/GameBoot.h"
#include "framework/PanelManager.h"
#include "framework/TWView.h"
#include "match3/data/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Screen.h"
#include "platform/sys/Files.h"
#include "platform/sys/Log.h"
#include "screens/GameLoader.h"
#include "screens/Main.h"
#include "sdk/backend/BIWire.h"
#include "sdk/device/BIReporter.h"
#include "sdk/device/PhoneInfoWrapper.h"
#include "server/BackendServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Every port the game calls; a booted game has each one filled, and the report names every one of them.
const std::set<std::string> kPorts = {
    "SdkSettings",   "UiSound",      "UIRootEvents", "EmailCheck",   "CountryExchangeSource",
    "Toast",         "ConfigBundle", "DeviceInfo",   "Attribution",  "DeviceFacts",
    "GameData ExtraJson", "UserRecord", "SpinWheelSettlement", "GameLoseView", "LevelGuide",
    "GuideFlags",    "PropGuideFlags", "GuideTipsUI", "WithdrawHooks", "AdManager",
    "AdFacade",      "AdMediation",  "Analytics",    "SDK Analytics", "BIReporter",
    "PushAdapter",   "AdHelpDialog", "AntiCheat",    "AdStart",      "AdReport",
    "AdHelpShow",    "CashScreens",  "AdScreens",    "WebScreens",   "H5Replace",
    "CashBooking",   "ScreenFlow",
};

// A fresh data folder, the game booted on it against its embedded backend and run to its main view by
// BootToMainView; the game's state is forgotten after each test.
class BootTest : public app_test::GameRunTest {
protected:
    std::unique_ptr<game::GameBoot> BootToMainView() { return app_test::BootToMainView(dir.Path()); }
};
using Wiring = BootTest;
using Boot = BootTest;

} // namespace

TEST_F(Wiring, ABootedGameHasEveryPortItCallsFilled) {
    {
        const auto boot = BootToMainView();
        ASSERT_NE(boot, nullptr);
        std::set<std::string> seen;
        for (const auto& port : game::Wiring::Report()) {
            seen.insert(port.name);
            EXPECT_TRUE(kPorts.count(port.name)) << port.name << " is reported but not known to this test";
            EXPECT_TRUE(port.installed) << port.name << " is empty after the boot: " << port.filledBy;
            EXPECT_FALSE(port.filledBy.empty()) << port.name;
            EXPECT_EQ(port.filledBy.rfind("stand-in", 0), std::string::npos) << port.name << ": " << port.filledBy;
        }
        for (const auto& name : kPorts) EXPECT_TRUE(seen.count(name)) << name << " is not in the report";
    }
    // The shutdown empties every slot again.
    for (const auto& port : game::Wiring::Report())
        if (port.name != "ConfigBundle") {
            EXPECT_FALSE(port.installed) << port.name;
        }
}

// Everything the game writes in its data folder holds player data: after a boot every file there is its owner's
// alone, and so is every folder, whatever the process's umask.
TEST_F(Boot, EveryFileAndFolderTheGameWritesInItsDataFolderIsOwnerOnly) {
    const mode_t oldMask = ::umask(022);
    {
        const auto boot = BootToMainView();
        ASSERT_NE(boot, nullptr);
        for (int i = 0; i < 120; ++i) boot->engine().Tick();
    }
    ::umask(oldMask);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
        struct stat st {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        const bool folder = S_ISDIR(st.st_mode);
        files += folder ? 0 : 1;
        EXPECT_EQ(st.st_mode & 07777, folder ? 0700u : 0600u) << entry.path();
    }
    EXPECT_GT(files, 3);
}

// The embedded backend's store can be fetched again: a file it cannot use is moved aside, said once, and the game
// starts on a new store; an empty file is a new store, said once too.
TEST_F(Boot, AnUnusableBackendStoreIsMovedAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* said;
        bool moved;
    };
    const Case cases[] = {
        {"not a database", [](const std::string& p) { ASSERT_TRUE(plat::WriteFileAtomic(p, std::string(4096, 'x'))); },
         "is unusable (not an SQLite database); moved to", true},
        {"a damaged database",
         [](const std::string& p) {
             std::string bytes(8192, '\xA5');
             bytes.replace(0, 16, std::string("SQLite format 3\0", 16));
             ASSERT_TRUE(plat::WriteFileAtomic(p, bytes));
         },
         "moved to", true},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is unusable (not a regular file); moved to", true},
        {"an empty file", [](const std::string& p) { ASSERT_TRUE(plat::WriteFileAtomic(p, "")); },
         "is empty; starting a new store", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(entry);
        const std::string path = dir.File("backend.sqlite");
        c.make(path);
        testing_support::LogCapture log;
        {
            const auto boot = BootToMainView();
            ASSERT_NE(boot, nullptr);
        }
        EXPECT_EQ(log.Count(c.said), 1) << c.said;
        EXPECT_EQ(std::filesystem::exists(path + ".corrupt-1"), c.moved);
        game::ForgetGameState();
    }
}

// The launch's conversion request reaches the local backend with every field in order, its values encoded so
// that they come back whole.
TEST_F(Boot, TheConversionRequestReachesTheLocalBackendWithItsFieldsIntact) {
    const auto booted = BootToMainView();
    ASSERT_NE(booted, nullptr);
    game::GameBoot& boot = *booted;
    ASSERT_NE(boot.backend(), nullptr);
    std::vector<tapblast::server::BackendServer::ConversionFields> requests;
    for (int i = 0; i < 2000 && requests.empty(); ++i) {
        boot.engine().Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        requests = boot.backend()->ConversionRequests();
    }
    ASSERT_EQ(requests.size(), 1u);
    std::vector<std::string> keys;
    std::map<std::string, std::string> values;
    for (const auto& [k, v] : requests[0]) {
        keys.push_back(k);
        values[k] = v;
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"app_event_type", "app_version", "dev_token", "id_type", "lat", "link_id",
                                              "os_version", "rdid", "sdk_version", "timestamp"}));
    EXPECT_EQ(values["app_event_type"], "first_open");
    EXPECT_EQ(values["sdk_version"], "2.4.0");
    EXPECT_EQ(values["lat"], "1");
    EXPECT_EQ(values["os_version"], Tarnwick::PhoneInfoWrapper::getOsVersionName().value_or(""));
    EXPECT_GT(std::stod(values["timestamp"]), 1.7e9);
    EXPECT_EQ(values["timestamp"].find('.'), std::string::npos);
    const std::string url = game::GameLoader::ConversionUrl(1767000000.0);
    EXPECT_NE(url.find("/pagead/conversion/app/1.0?dev_token="), std::string::npos) << url;
    EXPECT_NE(url.find("&timestamp=1767000000&lat=1"), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos) << url;
}

// The conversion reply reaches analytics as its own text, nested values included, and logs no error: the game's
// parameter forms take only plain values, and the reply holds a list of ad events.
TEST_F(Boot, TheConversionReplyIsReportedAsItsTextWithoutAnError) {
    testing_support::LogCapture log;
    const auto booted = BootToMainView();
    ASSERT_NE(booted, nullptr);
    game::GameBoot& boot = *booted;
    constexpr size_t kEventName = 14;
    constexpr size_t kEventInfo = 15;
    std::string info;
    bool found = false;
    for (int i = 0; i < 2000 && !found; ++i) {
        boot.engine().Tick();
        for (const auto& row : Tarnwick::BIReporter::Get()->pendingUploads) {
            const auto columns = Tarnwick::BIWire::SplitColumns(row.logs);
            if (columns.size() > kEventInfo && columns[kEventName] == "TWConversion") {
                info = columns[kEventInfo];
                found = true;
            }
        }
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(found) << "no TWConversion event";
    EXPECT_NE(info.find("\"ad_events\": []"), std::string::npos) << info; // the merged info is indented
    for (const auto& e : log.Entries()) {
        if (e.type != plat::LogType::Log) {
            EXPECT_EQ(e.condition.find("TWConversion"), std::string::npos) << e.condition;
        }
    }
}

// A first boot to the main view logs no error: the device layer's calls to the phone's own classes (dialogs, the
// ad-help helper) reach their stand-ins on the Java bridge, and the loading view, shown before the game's sprite
// table is read, asks for no sprite from it.
TEST_F(Boot, AFirstBootToTheMainViewLogsNoError) {
    testing_support::LogCapture log;
    {
        const auto boot = BootToMainView();
        ASSERT_NE(boot, nullptr);
        boot->engine().RunFor(2.0);
    }
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.condition.find("ClassNotFoundException"), std::string::npos) << e.condition;
        EXPECT_NE(e.type, plat::LogType::Error) << e.condition;
    }
}

// The booted scene holds the root of the SDK's full-screen views under the root canvas, above every panel; the
// loader has asked for a screen that never sleeps and 60 frames a second; the boot object carries the level
// kit's sound manager.
TEST_F(Boot, TheBootedSceneHasTheSdkViewRootAndTheLoadersRequests) {
    const auto boot = BootToMainView();
    ASSERT_NE(boot, nullptr);
    game::RewardUIRoot* root = game::RewardUIRoot::Instance();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->transform()->parent(), nullptr);
    EXPECT_EQ(root->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_GT(root->m_baseSortOrder, game::PanelManager::instance().GetTopSortingOrder());
    EXPECT_EQ(root->ChildrenCount(), 0);
    EXPECT_EQ(plat::Screen::sleepTimeout(), plat::SleepTimeout::NeverSleep);
    EXPECT_EQ(plat::Application::targetFrameRate(), 60);
    ASSERT_NE(game::SoundManager::instance.Get(), nullptr);
    EXPECT_EQ(game::SoundManager::instance->gameObject(), plat::GameObject::Find(game::Main::kObjectName));
}
