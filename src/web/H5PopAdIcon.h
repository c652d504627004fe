#pragma once
// H5PopAdIcon: batches of floating cash icons that drift across the canvas and bounce off its edges; a tap opens
// the pop placement's H5 page and pays the amount shown at the tap when the page pays. Older players' icons grow
// their amount with each bounce. A new batch comes after a pause once the last icon of a batch is tapped; an
// empty batch ends the cycle (it starts again after a passed level). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sprite.h"

#include <any>
#include <vector>

namespace plat {
class Image;
class Text;
class Transform;
} // namespace plat

namespace game {

class H5PopAdIcon final : public plat::Behaviour {
public:
    static constexpr int kResourceId = 63;
    static constexpr const char* DelayCallTag = "H5PopAdIconCreate";
    static constexpr float kSpeed = 40.0f;

    // ---- The cycle (class-wide) ----
    static void Init();
    static void StartPopIcon();
    static void CreateIcons();
    static void CheckNextCreatePopIcon();
    static void PassLevel(const std::vector<std::any>& objs);
    static void UpdatePop(const std::vector<std::any>& objs);
    static void Reset();

    static inline plat::Ref<plat::Transform> parent;
    static inline int createIcon = 0;
    static inline bool isStart = false;
    static inline plat::SpritePtr curShowIcon;
    static inline bool hasReward = false;

    // ---- One icon ----
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void UpdatePopSprite(const std::vector<std::any>& objs);
    void SetReward();
    void RandomPos();
    void InitUI();
    void Collide();
    void OnBtn();

    float posX = 0.0f, posY = 0.0f;
    float rewardCount = 10.0f;
    float moveX = kSpeed, moveY = kSpeed;
    plat::Vector2 parentSize;
    int CollideTimes = 0;
    plat::Ref<plat::Text> rewardText;
    plat::Ref<plat::Image> Image_coin;
    plat::SpritePtr defaultIcon;

private:
    bool m_tapped = false;
};

} // namespace game
