#pragma once
// Recording fakes of the game's ports (GamePorts.h) for tests and headless runs: each keeps what it was asked,
// in order, and answers from plain fields.

#include "match3/ports/GamePorts.h"

#include "platform/ui/Text.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace game {

// Serves module texts from a map; a module not in it gives the empty text, as the real service does.
class RecordingExtraJson : public ExtraJsonPort {
public:
    std::map<std::string, std::string> modules;
    std::vector<std::string> asked; // module names in call order

    std::string GetExtraJson(const std::string& moduleName) override {
        asked.push_back(moduleName);
        const auto it = modules.find(moduleName);
        return it == modules.end() ? std::string() : it->second;
    }
};

class RecordingUserRecord : public UserRecordPort {
public:
    bool reward = false;
    bool IsReward() const override { return reward; }
};

class RecordingWithdrawHooks : public WithdrawHooksPort {
public:
    std::vector<std::string> calls; // hook names in call order

    void CheckWithdrawItemStatus() override { calls.push_back("CheckWithdrawItemStatus"); }
    void SetAllPassLevelSubPeople() override { calls.push_back("SetAllPassLevelSubPeople"); }
    void AddLevel() override { calls.push_back("AddLevel"); }
    void PassLevelCheckCashTodayStatus() override { calls.push_back("PassLevelCheckCashTodayStatus"); }
};

// Records the placements; runs `onHide` at once unless `holdHide` is set, when it keeps it in `pendingHide`.
class RecordingAdManager : public AdManagerPort {
public:
    std::vector<std::string> placements;
    bool holdHide = false;
    std::vector<std::function<void()>> pendingHide;

    void ShowInterstitial(const std::string& placement, std::function<void()> onHide) override {
        placements.push_back(placement);
        if (holdHide) {
            pendingHide.push_back(std::move(onHide));
        } else if (onHide) {
            onHide();
        }
    }
    // Videos: the placement is recorded too; the reward is `videoRewarded`, at once unless `holdVideo` is set.
    bool videoRewarded = true;
    bool holdVideo = false;
    std::vector<std::function<void(bool)>> pendingVideo;
    void ShowVideo(const std::string& placement, std::function<void(bool)> onDone) override {
        placements.push_back(placement);
        if (holdVideo) {
            pendingVideo.push_back(std::move(onDone));
        } else if (onDone) {
            onDone(videoRewarded);
        }
    }
};

class RecordingSpinWheelSettlement : public SpinWheelSettlementPort {
public:
    struct Call {
        std::vector<CollectBlockGoal> goals;
        int starCount = 0;
        int curLevel = 0;
    };
    std::vector<Call> calls;
    void CreateView(const std::vector<CollectBlockGoal>& goals, int starCount, int curLevel) override {
        calls.push_back({goals, starCount, curLevel});
    }
};

class RecordingGameLoseView : public GameLoseViewPort {
public:
    struct Call {
        std::vector<CollectBlockGoal> goals;
        float reward = 0.0f;
    };
    std::vector<Call> calls;
    void CreateView(const std::vector<CollectBlockGoal>& goals, float reward) override {
        calls.push_back({goals, reward});
    }
};

// Guide flags in memory; every prop starts not introduced.
class RecordingPropGuideFlags : public PropGuideFlagsPort {
public:
    std::array<bool, kPropTypeCount> complete{};
    std::vector<PropType> marked;
    bool CheckPropGuideComplete(PropType type) const override { return complete[static_cast<size_t>(type)]; }
    void SetPropGuideComplete(PropType type) override {
        complete[static_cast<size_t>(type)] = true;
        marked.push_back(type);
    }
};

// Makes a plain overlay object with the four named children and records each one made.
class RecordingGuideTipsUI : public GuideTipsUIPort {
public:
    std::vector<plat::Ref<plat::GameObject>> made;
    plat::GameObject* CreateGuideUI(plat::Transform* parent, std::function<void(plat::GameObject*)> setup) override {
        auto* guide = plat::GameObject::Create("GuideTipsUI");
        if (parent) guide->transform()->SetParent(parent, false);
        for (const char* child : {"text", "arrow", "finger", "bg"}) {
            auto* c = plat::GameObject::Create(child);
            c->transform()->SetParent(guide->transform(), false);
            if (std::string_view(child) == "text") c->AddComponent<plat::Text>();
        }
        made.emplace_back(guide);
        if (setup) setup(guide);
        return guide;
    }
};

} // namespace game
