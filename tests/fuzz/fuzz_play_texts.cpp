// The texts `tapblast play` reads from outside: the play script, the packaged screen and scene settings and the
// simulated Facebook login's settings. None may crash, hang or throw, whatever the bytes.

#include "app/PlayScript.h"
#include "match3/scene/SceneSettings.h"
#include "platform/vendor/FacebookSdk.h"
#include "screens/ScreenSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto script = game::ParsePlayScript(text, error)) {
        for (const auto& step : script->steps) {
            if (step.line <= 0) __builtin_trap();
            if (step.kind == game::PlayStep::Kind::Wait && !(step.seconds >= 0.0 && step.seconds <= game::kMaxWaitSeconds))
                __builtin_trap();
            if (step.kind == game::PlayStep::Kind::Type && (step.text.empty() || step.text.find(' ') != std::string::npos))
                __builtin_trap(); // a typed step always names a field
        }
    } else if (error.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    std::string why;
    (void)game::ScreenSettings::FromJson(text, &why);
    if (const auto scene = game::SceneSettings::FromJson(text, &why)) {
        // Whatever the text, what it gives stays in range: sizes and speeds above 0, nothing endless.
        if (!(scene->blockWidth > 0.0f && scene->colorBombLineSpeed > 0.0f && scene->countdownStep > 0.0f &&
              scene->settleAfterGravity >= 0.0f && scene->settleAfterGravity <= 60.0f))
            __builtin_trap();
    }
    (void)plat::FacebookSimSettings::FromJson(text, &why);
    return 0;
}
