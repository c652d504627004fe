#include "match3/play/BoardObjects.h"

#include "framework/ResourceManager.h"
#include "match3/core/BoosterCycle.h"
#include "match3/core/Delays.h"
#include "match3/data/GameUtil.h"
#include "match3/play/AwardBoostersFx.h"
#include "match3/play/CloverBombLine.h"
#include "match3/play/TileEntity.h"
#include "match3/play/TileParticles.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {
constexpr const char* kTemplatePrefix = "Match3/";
constexpr int kCoverOrder = 10;
constexpr const char* kAwardFxPool = "awardBoosterFxPool";
constexpr const char* kLinePool = "colorBombLineParticlesPool";
constexpr const char* kLineHitPool = "colorBombExplodeParticlesPool";
// A combination animation draws over the board's pieces.
constexpr int kComboSortingOrder = 20;
// How long a combination animation waits for its "appear_finish" before it goes anyway.
constexpr float kComboGuardSeconds = 3.0f;

// "block3Pool" -> "Block3", "emptyTilePool" -> "Empty", "iceParticlesPool" -> "IceParticles".
std::string KindOfPool(std::string pool) {
    if (pool == "emptyTilePool") return "Empty";
    if (pool.size() > 4 && pool.ends_with("Pool")) pool.resize(pool.size() - 4);
    if (!pool.empty()) pool[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(pool[0])));
    return pool;
}

} // namespace

std::string PieceKindName(const Piece& piece) {
    if (piece.booster) {
        const BoosterType t = piece.Booster();
        if (t == BoosterType::ColorBomb) return "Color1Bomb";
        return std::string(BoosterTypeName(t));
    }
    return std::string(BlockTypeName(piece.Block()));
}

BoardObjects::BoardObjects(plat::Transform* parent, TemplateLookup lookup) : m_lookup(std::move(lookup)) {
    auto* root = plat::GameObject::Create("BoardObjects", parent);
    const TemplateLookup& find = m_lookup;
    m_pools = GamePools::Create(root->transform(), [find](const std::string& pool, plat::Transform* under) {
        const std::string kind = KindOfPool(pool);
        plat::GameObject* object = nullptr;
        if (find)
            if (auto t = find(kTemplatePrefix + kind)) object = t->Instantiate(under);
        if (!object) {
            object = plat::GameObject::Create(kind, under);
            object->AddComponent<plat::SpriteRenderer>()->SetSortingLayerName("Game");
        }
        return object;
    });
    // Instances carry their kind in their name, "<kind>#<serial>".
    for (const std::string& pool : GamePools::PoolNames())
        if (auto* p = m_pools->Pool(pool)) p->instanceName = KindOfPool(pool);
    auto* fxObject = plat::GameObject::Create(kAwardFxPool, m_pools->transform());
    auto* fx = fxObject->AddComponent<ObjectPool>();
    fx->instanceName = "AwardBoostersFx";
    fx->make = [find](plat::Transform* under) {
        plat::GameObject* object = nullptr;
        if (find)
            if (auto t = find(std::string(kTemplatePrefix) + "AwardBoostersFx")) object = t->Instantiate(under);
        if (!object) {
            object = plat::GameObject::Create("AwardBoostersFx", under);
            object->AddComponent<plat::TrailRenderer>()->SetSortingLayerName("Game");
        }
        return object;
    };
    m_awardFxPool = fx;
}

plat::Vector3 ColorBombLineAim(plat::Vector3 from, plat::Vector3 to) {
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The angle to the up vector; none for a target on the bomb itself.
    constexpr float kDegrees = 57.29577951308232f;
    const float theta = length > 1e-6f ? std::acos(std::clamp(dy / length, -1.0f, 1.0f)) * kDegrees : 0.0f;
    const float a = from.x > to.x ? theta : -theta;
    return {a - 90.0f, -90.0f, -90.0f};
}

BoardObjects::BoardObjects(GamePools* pools) : m_pools(pools), m_templates(true) {
    if (plat::Transform* fx = pools ? pools->transform()->Find(kAwardFxPool) : nullptr)
        m_awardFxPool = fx->gameObject()->GetComponent<ObjectPool>();
}

void BoardObjects::AwardTrail(plat::Vector3 from, plat::Vector3 to, float seconds) {
    ObjectPool* pool = m_awardFxPool.Get();
    if (!pool) return;
    plat::GameObject* object = pool->GetObject();
    auto* fx = object->GetComponent<AwardBoostersFx>();
    if (!fx) {
        fx = object->AddComponent<AwardBoostersFx>();
        fx->trailRenderer = object->GetComponent<plat::TrailRenderer>();
    }
    // The counter stands on the screen; the trail flies in the board's plane.
    from.z = 0.0f;
    fx->MoveLine(from, to, seconds);
}

plat::GameObject* BoardObjects::Get(ObjectPool* pool) {
    return pool ? pool->GetObject() : nullptr;
}

void BoardObjects::Return(plat::GameObject* object) {
    if (!object) return;
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
    // The next piece of its kind never shows the fade, shrink or spin of this use.
    RestorePieceLook(*object);
    if (auto* link = object->GetComponent<PooledObject>(); link && link->pool) {
        link->pool->ReturnObject(object);
    } else {
        object->SetActive(false);
    }
}

void BoardObjects::PiecePlaced(const Piece& piece, plat::Vector3 from, plat::Vector3 to, float duration) {
    // A piece placed again (a booster replacing its cell's reference) keeps its object.
    auto it = m_pieces.find(piece.id);
    plat::GameObject* object = it != m_pieces.end() ? it->second.Get() : nullptr;
    if (!object) {
        TileEntity* tile = m_pools ? m_pools->GetTileEntity(piece) : nullptr;
        object = tile ? tile->gameObject() : Get(m_pools ? m_pools->PoolOf(piece) : nullptr);
        if (!object) return;
        m_pieces[piece.id] = object;
        CreateBlock(tile);
    }
    m_triggered.erase(piece.id);
    object->transform()->SetPosition(from);
    if (duration > 0.0f)
        PieceFell(piece, to, duration);
    else
        object->transform()->SetPosition(to);
}

TileEntity* BoardObjects::CreateBlock(TileEntity* piece) {
    if (piece) piece->Spawn();
    return piece;
}

void BoardObjects::PieceFell(const Piece& piece, plat::Vector3 to, float duration) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end() || !it->second) return;
    plat::Transform* t = it->second->transform();
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(t));
    const PieceId id = piece.id;
    const plat::Ref<plat::GameObject> object(it->second.Get());
    if (!(duration > 0.0f)) {
        t->SetPosition(to);
        Land(id, object.Get());
        return;
    }
    plat::Tween::Move(t, to, duration)
        .SetEase(plat::Ease::InQuad)
        .OnComplete([this, alive = std::weak_ptr<const bool>(m_alive), id, object] {
            if (!alive.expired()) Land(id, object.Get());
        });
}

void BoardObjects::Land(PieceId id, plat::GameObject* object) const {
    auto* tile = object ? object->GetComponent<TileEntity>() : nullptr;
    // Only a piece that still stands on the board bounces.
    if (tile) tile->PlayDropAni(PieceObject(id) == object);
}

void BoardObjects::PieceMoved(const Piece& piece, plat::Vector3 to, float duration) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end() || !it->second) return;
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(it->second->transform()));
    if (duration > 0.0f)
        plat::Tween::Move(it->second->transform(), to, duration);
    else
        it->second->transform()->SetPosition(to);
}

void BoardObjects::Trigger(const Piece& piece, std::string_view trigger) {
    if (trigger == "trigger")
        m_triggered.insert(piece.id);
    else
        m_triggered.erase(piece.id);
    plat::GameObject* object = PieceObject(piece.id);
    if (auto* tile = object ? object->GetComponent<TileEntity>() : nullptr)
        if (object->GetComponent<plat::Animator>()) tile->PlayAni(std::string(trigger));
}

void BoardObjects::ShowPreviews(const Board& board, const std::vector<int8_t>& previews) {
    for (int cell = 0; cell < board.CellCount() && static_cast<size_t>(cell) < previews.size(); ++cell) {
        const Piece& piece = board.At(cell);
        if (!piece || piece.booster) continue;
        plat::GameObject* object = PieceObject(piece.id);
        auto* tile = object ? object->GetComponent<TileEntity>() : nullptr;
        if (!tile) continue;
        const int preview = previews[static_cast<size_t>(cell)];
        const int colour = static_cast<int>(piece.Block());
        if (preview < 0) {
            tile->ShowBaseSprite();
        } else if (preview <= static_cast<int>(BoosterType::VerticalBomb)) {
            tile->ShowTipsSprite(GameUtil::GetRocketSprite(colour));
        } else if (preview == static_cast<int>(BoosterType::Dynamite)) {
            tile->ShowTipsSprite(GameUtil::GetDynamiteSprite(colour));
        } else {
            tile->ShowTipsSprite(GameUtil::GetCloverSprite(colour));
        }
    }
}

void BoardObjects::PieceDestroyed(const Piece& piece, bool withEffect) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end()) return;
    plat::GameObject* object = it->second.Get();
    m_pieces.erase(it);
    const bool triggered = m_triggered.erase(piece.id) > 0;
    if (!object) return;
    if (auto* tile = object->GetComponent<TileEntity>()) {
        const plat::Ref<plat::GameObject> leaving(object);
        if (!withEffect && triggered && object->GetComponent<plat::Animator>()) {
            // It plays its "trigger" animation out and goes back at that animation's first event.
            tile->WaitForEvent({}, [leaving] { Return(leaving.Get()); });
            return;
        }
        if (withEffect) tile->Explode();
        // A piece with its destruction animation leaves the board at the animation's end.
        plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
        if (tile->Eliminate([leaving] { Return(leaving.Get()); })) return;
    }
    Return(object);
}

void BoardObjects::ColorBombLine(plat::Vector3 from, plat::Vector3 to) {
    ObjectPool* pool = m_pools ? m_pools->Pool(kLinePool) : nullptr;
    if (!pool) return;
    plat::GameObject* line = pool->GetObject();
    line->transform()->SetPosition(from);
    line->transform()->SetLocalEulerAngles(ColorBombLineAim(from, to));
    const auto* clover = line->GetComponent<CloverBombLine>();
    const float speed = clover && clover->speed > 0.0f ? clover->speed : 1.0f;
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (auto* particles = line->GetComponent<plat::ParticleSystem>()) {
        particles->SetStartSpeed(speed * (distance / delays::colorBombLineFlight));
        particles->SetStartLifetime(1.0f / speed);
        particles->Play();
    }
    m_lines.emplace_back(line);
}

void BoardObjects::LinesDone() {
    for (auto& ref : m_lineHits) Return(ref.Get());
    for (auto& ref : m_lines) {
        plat::GameObject* line = ref.Get();
        if (!line) continue;
        if (auto* particles = line->GetComponent<plat::ParticleSystem>()) {
            particles->SetStartSpeed(0.0f);
            particles->SetStartLifetime(1.0f);
        }
        Return(line);
    }
    m_lineHits.clear();
    m_lines.clear();
}

plat::GameObject* BoardObjects::MakeComboAnimation(int resId, plat::Transform* parent) const {
    if (m_templates && ResourceManager::instance().HasItem(resId))
        if (auto* object = ResourceManager::instance().InstantiateGameObject(resId, parent)) return object;
    auto* object = plat::GameObject::Create("ComboAnimation" + std::to_string(resId), parent);
    object->AddComponent<plat::SpriteRenderer>()->SetSortingLayerName("Game");
    return object;
}

void BoardObjects::ComboAnimation(int resId, const Piece& booster, plat::Vector3 at) {
    plat::GameObject* piece = PieceObject(booster.id);
    plat::Transform* parent = piece ? piece->transform()->parent() : (m_pools ? m_pools->transform() : nullptr);
    plat::GameObject* object = MakeComboAnimation(resId, parent);
    object->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    object->transform()->SetPosition(piece ? piece->transform()->position() : at);
    auto* tile = object->GetComponent<TileEntity>();
    if (!tile) tile = object->AddComponent<TileEntity>();
    if (tile->spriteRenderer.empty())
        if (auto* own = object->GetComponent<plat::SpriteRenderer>()) tile->spriteRenderer.emplace_back(own);
    tile->SetSortingOrder(kComboSortingOrder);
    const plat::Ref<plat::GameObject> ref(object);
    const bool animated = object->GetComponent<plat::Animator>() != nullptr;
    tile->WaitForEvent(
        "appear_finish",
        [ref] {
            if (auto* o = ref.Get()) plat::Destroy(o);
        },
        animated ? kComboGuardSeconds : std::max(ComboAnimationSeconds(resId), 0.1f));
    m_combos.emplace_back(object);
}

std::vector<plat::GameObject*> BoardObjects::EffectObjects() const {
    std::vector<plat::GameObject*> out;
    for (const auto* list : {&m_lines, &m_lineHits, &m_combos})
        for (const auto& ref : *list)
            if (auto* o = ref.Get(); o && o->activeInHierarchy()) out.push_back(o);
    return out;
}

std::vector<plat::GameObject*> BoardObjects::BurstObjects() const {
    std::vector<plat::GameObject*> out;
    const GamePools* pools = m_pools.Get();
    if (!pools) return out;
    for (const std::string& name : GamePools::PoolNames()) {
        if (name.find("ParticlesPool") == std::string::npos || name == kLinePool || name == kLineHitPool) continue;
        const ObjectPool* pool = pools->Pool(name);
        if (!pool) continue;
        plat::Transform* holder = pool->transform();
        for (int i = 0; i < holder->childCount(); ++i)
            if (plat::GameObject* o = holder->GetChild(i)->gameObject(); o->activeSelf()) out.push_back(o);
    }
    return out;
}

std::vector<plat::GameObject*> BoardObjects::tileEntities(const Board& board) const {
    std::vector<plat::GameObject*> out(static_cast<size_t>(board.CellCount()), nullptr);
    for (int cell = 0; cell < board.CellCount(); ++cell)
        if (const Piece& p = board.At(cell)) out[static_cast<size_t>(cell)] = PieceObject(p.id);
    return out;
}

std::vector<plat::GameObject*> BoardObjects::blockers(const Board& board) const {
    std::vector<plat::GameObject*> out(static_cast<size_t>(board.CellCount()), nullptr);
    for (int cell = 0; cell < board.CellCount(); ++cell) out[static_cast<size_t>(cell)] = CoverObject(cell);
    return out;
}

void BoardObjects::SortingOrder(const Piece& piece, int order) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end() || !it->second) return;
    if (auto* tile = it->second->GetComponent<TileEntity>())
        tile->SetSortingOrder(order);
    else if (auto* renderer = it->second->GetComponent<plat::SpriteRenderer>())
        renderer->SetSortingOrder(order);
}

void BoardObjects::LayCovers(const Board& board, const std::vector<plat::Vector3>& positions) {
    for (auto& [cell, ref] : m_covers) Return(ref.Get());
    m_covers.clear();
    ObjectPool* ice = m_pools ? m_pools->Pool("icePool") : nullptr;
    if (!ice) return;
    for (int cell = 0; cell < board.CellCount() && static_cast<size_t>(cell) < positions.size(); ++cell) {
        if (board.Blocker(cell) != BlockerType::Ice) continue;
        auto* object = ice->GetObject();
        object->transform()->SetPosition(positions[static_cast<size_t>(cell)]);
        if (auto* renderer = object->GetComponent<plat::SpriteRenderer>()) renderer->SetSortingOrder(kCoverOrder);
        m_covers[cell] = object;
    }
}

void BoardObjects::IceBroken(int cell) {
    const auto it = m_covers.find(cell);
    if (it == m_covers.end()) return;
    const plat::Vector3 at = it->second ? it->second->transform()->position() : plat::Vector3{};
    Return(it->second.Get());
    m_covers.erase(it);
    Burst("iceParticlesPool", at);
}

void BoardObjects::Burst(std::string_view pool, plat::Vector3 at) {
    if (ObjectPool* from = m_pools ? m_pools->Pool(pool) : nullptr) Burst(from, pool == kLineHitPool, at);
}

void BoardObjects::Burst(ObjectPool* from, bool lineHit, plat::Vector3 at) {
    plat::GameObject* object = from->GetObject();
    object->transform()->SetPosition(at);
    auto* fragments = object->GetComponent<TileParticles>();
    plat::ParticleSystem* burst = fragments && fragments->fragmentParticles
                                      ? fragments->fragmentParticles.Get()
                                      : object->GetComponent<plat::ParticleSystem>();
    if (lineHit) {
        // Returned with the lines, when the colour bomb's effect ends.
        if (burst) burst->Play();
        m_lineHits.emplace_back(object);
        return;
    }
    auto* kill = object->GetComponent<AutoKillPooled>();
    if (!kill) {
        // Added while active, it counts from now: with the burst's time.
        kill = object->AddComponent<AutoKillPooled>();
        kill->time = static_cast<float>(kBurstSeconds);
        kill->Restart();
    }
    if (burst) burst->Play();
}

void BoardObjects::PieceBurst(const Piece& piece, plat::Vector3 at) {
    // A piece's burst pool is never the colour bomb's hits.
    if (ObjectPool* from = m_pools ? m_pools->ParticlesOf(piece) : nullptr) Burst(from, false, at);
}

void BoardObjects::ResetPools() {
    for (auto& [id, ref] : m_pieces) Return(ref.Get());
    for (auto& [cell, ref] : m_covers) Return(ref.Get());
    m_pieces.clear();
    m_covers.clear();
    m_triggered.clear();
    LinesDone();
    for (auto& ref : m_combos)
        if (auto* o = ref.Get()) plat::Destroy(o);
    m_combos.clear();
    // Bursts and trails still out go back too.
    if (auto* pools = m_pools.Get()) pools->ResetAll();
    if (auto* fx = m_awardFxPool.Get()) fx->Reset();
}

plat::GameObject* BoardObjects::PieceObject(PieceId id) const {
    const auto it = m_pieces.find(id);
    return it == m_pieces.end() ? nullptr : it->second.Get();
}

plat::GameObject* BoardObjects::CoverObject(int cell) const {
    const auto it = m_covers.find(cell);
    return it == m_covers.end() ? nullptr : it->second.Get();
}

int BoardObjects::SumOverPools(int (ObjectPool::*count)() const) const {
    int n = 0;
    if (auto* pools = m_pools.Get())
        for (const std::string& name : GamePools::PoolNames())
            if (auto* p = pools->Pool(name)) n += (p->*count)();
    return n;
}

int BoardObjects::ActiveCount() const {
    return SumOverPools(&ObjectPool::activeCount);
}

int BoardObjects::FreeCount() const {
    return SumOverPools(&ObjectPool::freeCount);
}

int BoardObjects::madeCount() const {
    return SumOverPools(&ObjectPool::madeCount);
}

} // namespace game
