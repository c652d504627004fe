// libFuzzer target: what a player does at the terminal: typed text, keys and clicks anywhere, in pieces of any size,
// fed to the level's terminal view (a level being played) or to the whole game's terminal view (a small screen with
// a button, a toggle and an input field). The first byte picks the view, each piece's length comes from the input;
// a piece whose first byte is 0xFF is a click at the cell its next two bytes give. Any crash, hang or sanitizer
// report is a fault.

#include "app/terminal/TerminalPlay.h"
#include "app/terminal/UiTerminal.h"
#include "cash/CashPorts.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/data/LevelTable.h"
#include "match3/data/VelmothManager.h"
#include "match3/play/LevelSession.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/sys/Log.h"
#include "platform/sys/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include "../support/UiBoxes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The "level" module of one level: a 5 x 5 board of random pieces with one ice cell, 10 moves.
class OneLevel final : public game::ExtraJsonPort {
public:
    std::string GetExtraJson(const std::string& moduleName) override {
        if (moduleName != "level") return {};
        std::string tiles;
        for (int i = 0; i < 25; ++i)
            tiles += std::string(i ? "," : "") + R"({"$type":"Quillfen.Game.Common.BlockTile","blockerType":")" +
                     (i == 12 ? "Ice" : "None") + R"(","type":"RandomBlock"})";
        const auto packed = game::PackLayouts({R"({"id":1,"width":5,"height":5,"tiles":[)" + tiles + "]}"});
        if (!packed) __builtin_trap();
        nlohmann::json module = nlohmann::json::parse(R"({"levels":[{"id":1,"chessboardID":1,"levelType":1,
            "limit":10,"goals":"0,5","availableColors":"0,1,2","starTarget":"10,50,100","chessWeight":"",
            "awardBoostersWithRemainingMoves":1,"awardBoostersType":"2","currencyChance":0}]})");
        module["levelConfig"] = *packed;
        return module.dump();
    }
};

void ResetInput() {
    plat::Input::Reset();
    plat::EventSystem::Reset();
    plat::Physics2D::Reset();
    plat::MainThreadQueue::Clear();
}

// Feeds `bytes` in pieces whose lengths the bytes themselves give, calling `step` after each piece; stops when
// `feed` answers false.
template <class Feed, class Step> void InPieces(std::string_view bytes, Feed feed, Step step) {
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t length = 1 + static_cast<unsigned char>(bytes[at]) % 16;
        ++at;
        const std::string_view piece = bytes.substr(at, length);
        at += piece.size();
        std::vector<game::TerminalKey> keys;
        if (piece.size() >= 3 && static_cast<unsigned char>(piece[0]) == 0xFF)
            keys.push_back(game::TerminalKey::ClickAt(static_cast<signed char>(piece[1]), static_cast<signed char>(piece[2])));
        else
            keys = game::KeysOfText(piece);
        for (const auto& key : keys)
            if (!feed(key)) return;
        step();
    }
}

void PlayLevel(std::string_view bytes) {
    plat::Engine engine(plat::EngineOptions::Headless());
    ResetInput();
    auto* manager = plat::GameObject::Create("VelmothManager")->AddComponent<game::VelmothManager>();
    manager->lastSelectedLevel = 1;
    plat::SeededSource random(7);
    game::LevelSessionOptions options;
    options.levelNumber = 1;
    options.random = &random;
    options.backgroundSprites = false;
    options.ports.withdraw = game::CashPorts::Hooks();
    game::LevelSession session;
    std::string error;
    if (!session.Open(options, error)) __builtin_trap();
    engine.Tick();
    game::TerminalPlay play(session, game::TerminalPlay::Options{});
    InPieces(
        bytes,
        [&](const game::TerminalKey& key) {
            play.Feed(key);
            return !play.Done();
        },
        [&] {
            (void)play.Render(plat::Time::time());
            (void)play.CheckEnd();
            for (int i = 0; i < 4; ++i) engine.Tick();
        });
    engine.RunUntil([&] { return !session.scene() || session.scene()->IsIdle(); }, 3000);
    (void)play.Render(plat::Time::time());
    session.Close();
    ResetInput();
}

using testing_support::Box;

void UseScreen(std::string_view bytes) {
    plat::Engine engine(plat::EngineOptions::Headless());
    ResetInput();
    plat::GameObject* canvas = testing_support::TapCanvas();
    plat::RectTransform* button = Box("Play", canvas, {400, 120}, {0, 400});
    button->gameObject()->AddComponent<plat::Image>();
    button->gameObject()->AddComponent<plat::Button>();
    Box("Label", button->gameObject(), {400, 120}, {})->gameObject()->AddComponent<plat::Text>()->SetText("Play");
    plat::RectTransform* toggle = Box("Sound", canvas, {200, 100}, {0, 0});
    toggle->gameObject()->AddComponent<plat::Image>();
    toggle->gameObject()->AddComponent<plat::Toggle>();
    testing_support::TextField("Account", canvas, {600, 100}, {0, -400});
    engine.Tick();
    game::UiTerminalView view(80, 30, true);
    bool running = true;
    InPieces(
        bytes, [&](const game::TerminalKey& key) { return running = view.Feed(key); },
        [&] {
            (void)view.Render();
            engine.Tick();
        });
    (void)view.Render();
    ResetInput();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        plat::Log::SetEcho(false);
        static OneLevel module;
        game::GameContext::Current().data.SetPorts(&module);
        game::GameContext::Current().data.InitLevelsConfigOnLine();
        if (game::GameContext::Current().data.levelDatas.size() != 1) __builtin_trap();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        PlayLevel(bytes);
    else
        UseScreen(bytes);
    return 0;
}
