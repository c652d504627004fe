#pragma once
// GuideManager: the completion flags of every guide of the game, one JSON record under the stored key
// "GuideData" (the first-play tutorial, the prop unlock guides, the withdrawal guides). It is loaded on first use
// and written at once whenever a flag changes. A stored text that cannot be read is logged and the flags start
// anew; the stored text is kept until a flag changes. Main thread only.

#include "cash/ports/GuideFlagsPort.h"
#include "match3/core/Types.h"
#include "match3/ports/GamePorts.h"
#include "match3/scene/ScenePorts.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The stored record; every flag false in a new one, and the prop map lists every prop type.
struct GuideData {
    bool enterLevelGuideComplete = false;
    bool levelGuideComplete = false;
    std::map<std::string, bool> propGuideComplete; // prop type name -> done
    bool WithdrawGuideComplete = false;
    bool NewWithdrawGuideComplete = false;
    bool NewWithdrawBackComplete = false;
    bool NewWithdrawComplete = false;
    bool NewWithdrawFirstRedComplete = false;

    GuideData();
    // The record as its stored JSON text (members in the order above).
    std::string ToJson() const;
    // A new record filled from a stored text: stored members win, missing ones stay false. Nothing (and `error`)
    // for a text that is not a JSON object or holds a member of the wrong kind.
    static std::optional<GuideData> FromJson(std::string_view text, std::string& error);
    bool& Flag(WithdrawGuideFlag flag);
};

class GuideManager {
public:
    static constexpr const char* guideDataKey = "GuideData";

    // The manager; created on first use, loading `data` from the preferences.
    static GuideManager& instance();
    // Forgets the manager (tests, a restart of the game in the same process).
    static void Reset();

    void SaveData();
    bool CheckPropGuideComplete(PropType type) const;
    void PropGuideComplete(PropType type);

    GuideData data;

private:
    void Load();
};

// The guide manager behind the ports the board, the prop guide and the cash screens read.
class GuideManagerPorts final : public GuideFlagsPort, public PropGuideFlagsPort, public GuideManagerPort {
public:
    bool IsComplete(WithdrawGuideFlag flag) const override;
    void SetComplete(WithdrawGuideFlag flag, bool complete) override;
    bool CheckPropGuideComplete(PropType type) const override;
    void SetPropGuideComplete(PropType type) override;
    bool levelGuideComplete() const override;
    bool GameViewPropGuideActive() const override;
};

} // namespace game
