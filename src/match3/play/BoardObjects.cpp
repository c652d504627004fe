/*
 * Keeps the scene objects that show a board in step with its pieces. A table maps each piece id to
 * a pooled object from PiecePlaced until PieceDestroyed or ResetPools; falls, moves, triggers and
 * previews look the object up there and do nothing for an unknown id. Ice covers are kept by cell
 * index. Colour bomb lines and hits stay listed until LinesDone, while other bursts go back by
 * their own timer. Tweens and animation events finish later, so their callbacks check that their
 * target still counts.
 */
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
    // The general rule below would turn this name into "EmptyTile".
    if (pool == "emptyTilePool") return "Empty";
    // A name that is just "Pool" stays whole instead of becoming empty.
    if (pool.size() > 4 && pool.ends_with("Pool")) pool.resize(pool.size() - 4);
    // toupper is undefined for negative values other than EOF, which a plain char can hold.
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

// ---- the piece table ----

BoardObjects::PieceTable::Entry* BoardObjects::PieceTable::Find(PieceId id) {
    // This also covers a table that has no slots yet, where size() - 1 would wrap around.
    if (m_count == 0) return nullptr;
    const size_t mask = m_slots.size() - 1;
    // Linear probing from the home slot, wrapping at the end. An empty slot proves the id absent,
    // because no gap is ever left between an entry and its home. The table is at most half full,
    // so the walk always meets an empty slot.
    for (size_t i = Home(id);; i = (i + 1) & mask) {
        Entry& e = m_slots[i];
        if (!e.used) return nullptr;
        if (e.id == id) return &e;
    }
}

// An id already present gives back its existing entry. Growing moves the entries, so pointers and
// references from earlier calls must not be used after an insert.
BoardObjects::PieceTable::Entry& BoardObjects::PieceTable::Insert(PieceId id) {
    if (Entry* e = Find(id)) return *e;
    // Keeps the load at one half or less: with 128 slots the 64th entry still fits, and the 65th
    // (130 > 128) doubles the table first. With no slots, 2 > 0 makes the first block.
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    // Taken after Grow, since the mask depends on the new size.
    const size_t mask = m_slots.size() - 1;
    size_t i = Home(id);
    while (m_slots[i].used) i = (i + 1) & mask;
    Entry& e = m_slots[i];
    e.used = true;
    e.id = id;
    ++m_count;
    return e;
}

// `entry` must be a reference into `m_slots`, as its index comes from its address. Other entries
// may shift, so whatever is needed from the entry has to be read before, and other entry pointers
// are stale afterwards.
void BoardObjects::PieceTable::Erase(Entry& entry) {
    const size_t mask = m_slots.size() - 1;
    size_t hole = static_cast<size_t>(&entry - m_slots.data());
    entry = Entry{};
    --m_count;
    // Backward shift: an entry further along the run moves into the hole unless its home lies cyclically after
    // the hole (up to where it stands), so every entry stays reachable from its home without tombstones.
    for (size_t i = (hole + 1) & mask; m_slots[i].used; i = (i + 1) & mask) {
        const size_t home = Home(m_slots[i].id);
        // With the hole at 5 and an entry at 7, home 6 stays, while home 5 moves into the hole
        // because a search from 5 would stop there. Across the wrap, with the hole at 126 and an
        // entry at 1, homes 127, 0 and 1 stay and 126 moves.
        const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (stays) continue;
        m_slots[hole] = std::move(m_slots[i]);
        m_slots[i] = Entry{};
        hole = i;
    }
}

void BoardObjects::PieceTable::Grow() {
    std::vector<Entry> old = std::move(m_slots);
    // Starting at 128 and doubling keeps the size a power of two, which `& mask` needs as a
    // replacement for modulo. The count does not change, as the same entries are only placed anew.
    m_slots.assign(old.empty() ? 128 : old.size() * 2, Entry{});
    const size_t mask = m_slots.size() - 1;
    for (Entry& e : old) {
        if (!e.used) continue;
        size_t i = Home(e.id);
        while (m_slots[i].used) i = (i + 1) & mask;
        m_slots[i] = std::move(e);
    }
}

// The slots themselves are kept, so the next board fills the table without growing it again up to
// this size.
void BoardObjects::PieceTable::Clear() {
    for (Entry& e : m_slots) e = Entry{};
    m_count = 0;
}

// The handle stored in the entry saves a component search. When it is empty or its tile is about
// to be destroyed, the object is searched instead; null means a plain object or none.
TileEntity* BoardObjects::TileOf(const PieceTable::Entry& entry) {
    if (TileEntity* tile = entry.tile.Get(); tile && !tile->IsDestroyRequested()) return tile;
    plat::GameObject* object = entry.object.Get();
    return object ? object->GetComponent<TileEntity>() : nullptr;
}

// ---- BoardObjects ----

BoardObjects::BoardObjects(plat::Transform* parent, TemplateLookup lookup) : m_lookup(std::move(lookup)) {
    auto* root = plat::GameObject::Create("BoardObjects", parent);
    const TemplateLookup& find = m_lookup;
    // Capturing `find` copies the lookup itself although it is a reference here, so the pool's
    // maker does not depend on this object's lifetime.
    m_pools = GamePools::Create(root->transform(), [find](const std::string& pool, plat::Transform* under) {
        const std::string kind = KindOfPool(pool);
        plat::GameObject* object = nullptr;
        if (find)
            if (auto t = find(kTemplatePrefix + kind)) object = t->Instantiate(under);
        // No lookup, no template or a failed instantiation all end in a plain sprite object, so
        // every pool can still fill. "block3Pool" first asks for "Match3/Block3".
        if (!object) {
            object = plat::GameObject::Create(kind, under);
            object->AddComponent<plat::SpriteRenderer>()->SetSortingLayerName("Game");
        }
        return object;
    });
    // Instances carry their kind in their name, "<kind>#<serial>".
    for (const std::string& pool : GamePools::PoolNames())
        if (auto* p = m_pools->Pool(pool)) p->instanceName = KindOfPool(pool);
    // The object's name matters: the constructor that takes existing pools finds this pool by the
    // same name below their transform.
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

// Gives the rotation that points a line's particles at the target. The angle from straight up is
// positive for a target to the left and negative otherwise: straight up gives x = -90, directly
// left 90 - 90 = 0, directly right -90 - 90 = -180.
plat::Vector3 ColorBombLineAim(plat::Vector3 from, plat::Vector3 to) {
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The angle to the up vector; none for a target on the bomb itself.
    constexpr float kDegrees = 57.29577951308232f;
    // Rounding can push the quotient just past 1, where acos would return NaN. The length test
    // avoids dividing by zero.
    const float theta = length > 1e-6f ? std::acos(std::clamp(dy / length, -1.0f, 1.0f)) * kDegrees : 0.0f;
    const float a = from.x > to.x ? theta : -theta;
    return {a - 90.0f, -90.0f, -90.0f};
}

// Works on pools that already exist, and `m_templates` lets combination animations come from the
// resource manager. With null pools or no award pool below them, AwardTrail does nothing.
BoardObjects::BoardObjects(GamePools* pools) : m_pools(pools), m_templates(true) {
    if (plat::Transform* fx = pools ? pools->transform()->Find(kAwardFxPool) : nullptr)
        m_awardFxPool = fx->gameObject()->GetComponent<ObjectPool>();
}

void BoardObjects::AwardTrail(plat::Vector3 from, plat::Vector3 to, float seconds) {
    ObjectPool* pool = m_awardFxPool.Get();
    if (!pool) return;
    plat::GameObject* object = pool->GetObject();
    auto* fx = object->GetComponent<AwardBoostersFx>();
    // An object made without the component gets it on its first flight and keeps it. The trail is
    // linked here because MoveLine draws only through that handle.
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

// The common way back for pieces, covers, lines and line hits. Null is accepted, so callers can
// pass handles whose object is already gone.
void BoardObjects::Return(plat::GameObject* object) {
    if (!object) return;
    // A tween left running would go on moving the object after the pool has handed it to another
    // piece.
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
    // The next piece of its kind never shows the fade, shrink or spin of this use.
    RestorePieceLook(*object);
    if (auto* link = object->GetComponent<PooledObject>(); link && link->pool) {
        link->pool->ReturnObject(object);
    } else {
        // An object without a link to a pool has nowhere to go back to and is only hidden.
        object->SetActive(false);
    }
}

void BoardObjects::PiecePlaced(const Piece& piece, plat::Vector3 from, plat::Vector3 to, float duration) {
    // A piece placed again (a booster replacing its cell's reference) keeps its object.
    PieceTable::Entry* entry = m_pieces.Find(piece.id);
    plat::GameObject* object = entry ? entry->object.Get() : nullptr;
    if (!object) {
        TileEntity* tile = m_pools ? m_pools->GetTileEntity(piece) : nullptr;
        // Without a TileEntity the piece still gets a plain object from its pool, and the entry's
        // tile stays null.
        object = tile ? tile->gameObject() : Get(m_pools ? m_pools->PoolOf(piece) : nullptr);
        if (!object) return;
        // Stored before spawning, so code run by the spawn already finds this piece by its id.
        entry = &m_pieces.Insert(piece.id);
        entry->object = object;
        entry->tile = tile;
        CreateBlock(tile);
        // Spawning may have placed or removed other pieces: find the entry again.
        entry = m_pieces.Find(piece.id);
    }
    // A kept object may still be marked from an earlier trigger; PieceDestroyed would then wait
    // for an animation that belongs to the past.
    if (entry) entry->triggered = false;
    object->transform()->SetPosition(from);
    // With no duration the piece simply stands at its target, without the landing bounce that
    // PieceFell brings.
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
    const PieceTable::Entry* entry = m_pieces.Find(piece.id);
    if (!entry || !entry->object) return;
    plat::Transform* t = entry->object->transform();
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(t));
    const PieceId id = piece.id;
    const plat::Ref<plat::GameObject> object = entry->object;
    // Written as a negation so that NaN also lands at once instead of starting a tween.
    if (!(duration > 0.0f)) {
        t->SetPosition(to);
        Land(id, object.Get());
        return;
    }
    plat::Tween::Move(t, to, duration)
        .SetEase(plat::Ease::InQuad)
        .OnComplete([this, alive = std::weak_ptr<const bool>(m_alive), id, object] {
            // The tween can outlast this BoardObjects. `m_alive` expires with it, so `this` is
            // touched only while it exists.
            if (!alive.expired()) Land(id, object.Get());
        });
}

void BoardObjects::Land(PieceId id, plat::GameObject* object) const {
    // Only a piece that still stands on the board bounces.
    const PieceTable::Entry* entry = object ? m_pieces.Find(id) : nullptr;
    // The object has to match as well as the id: during the fall it may have gone back to its pool
    // and now show another piece.
    if (!entry || entry->object.Get() != object) return;
    if (auto* tile = TileOf(*entry)) tile->PlayDropAni(true);
}

// Unlike PieceFell, this sets no easing and ends without Land, so the piece does not bounce.
void BoardObjects::PieceMoved(const Piece& piece, plat::Vector3 to, float duration) {
    const PieceTable::Entry* entry = m_pieces.Find(piece.id);
    plat::GameObject* object = entry ? entry->object.Get() : nullptr;
    if (!object) return;
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
    if (duration > 0.0f)
        plat::Tween::Move(object->transform(), to, duration);
    else
        object->transform()->SetPosition(to);
}

void BoardObjects::Trigger(const Piece& piece, std::string_view trigger) {
    // Only a piece with an entry can be destroyed later, so only an entry remembers its trigger.
    PieceTable::Entry* entry = m_pieces.Find(piece.id);
    if (!entry) return;
    // Any other trigger name clears the mark again, so only the latest one counts when
    // PieceDestroyed decides whether to wait for the animation.
    entry->triggered = trigger == "trigger";
    plat::GameObject* object = entry->object.Get();
    if (auto* tile = object ? TileOf(*entry) : nullptr)
        if (object->GetComponent<plat::Animator>()) tile->PlayAni(std::string(trigger));
}

void BoardObjects::ShowPreviews(const Board& board, const std::vector<int8_t>& previews) {
    for (int cell = 0; cell < board.CellCount() && static_cast<size_t>(cell) < previews.size(); ++cell) {
        const Piece& piece = board.At(cell);
        if (!piece || piece.booster) continue;
        const PieceTable::Entry* entry = m_pieces.Find(piece.id);
        auto* tile = entry && entry->object ? TileOf(*entry) : nullptr;
        if (!tile) continue;
        // The value is a booster type as a number, negative for no preview. The tests run in
        // order: types up to VerticalBomb show the rocket sprite, Dynamite its own, and whatever
        // remains the clover sprite, each in the block's colour.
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
    PieceTable::Entry* entry = m_pieces.Find(piece.id);
    if (!entry) return;
    plat::GameObject* object = entry->object.Get();
    TileEntity* tile = object ? TileOf(*entry) : nullptr;
    // Read before Erase, which clears this slot and may shift another piece into it.
    const bool triggered = entry->triggered;
    // The piece leaves the table before its object leaves the screen. From here on Land, moves and
    // triggers no longer find it, while the object may still play its ending.
    m_pieces.Erase(*entry);
    if (!object) return;
    if (tile) {
        // The piece's TileEntity keeps the call and only it runs it, while it lives on `object`: a plain pointer
        // cannot dangle there, and, unlike a counted handle, fits inside the call without an allocation.
        const auto goBack = [object] { Return(object); };
        if (!withEffect && triggered && object->GetComponent<plat::Animator>()) {
            // It plays its "trigger" animation out and goes back at that animation's first event.
            tile->WaitForEvent({}, goBack);
            return;
        }
        if (withEffect) tile->Explode();
        // A piece with its destruction animation leaves the board at the animation's end.
        plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
        // True means the tile has taken over `goBack` and will run it later. Returning the object
        // here as well would give it to the pool twice.
        if (tile->Eliminate(goBack)) return;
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
    // A missing component or a speed of zero or less counts as 1, which also keeps the lifetime's
    // division valid.
    const float speed = clover && clover->speed > 0.0f ? clover->speed : 1.0f;
    const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (auto* particles = line->GetComponent<plat::ParticleSystem>()) {
        // Speed scales the start speed up and the lifetime down by the same factor, so the reach
        // stays distance / colorBombLineFlight. Speed 2 doubles the one, halves the other, and the
        // particles arrive in half the time.
        particles->SetStartSpeed(speed * (distance / delays::colorBombLineFlight));
        particles->SetStartLifetime(1.0f / speed);
        particles->Play();
    }
    // Nothing returns the line on a timer; it stays out until LinesDone or ResetPools.
    m_lines.emplace_back(line);
}

void BoardObjects::LinesDone() {
    for (auto& ref : m_lineHits) Return(ref.Get());
    for (auto& ref : m_lines) {
        plat::GameObject* line = ref.Get();
        if (!line) continue;
        if (auto* particles = line->GetComponent<plat::ParticleSystem>()) {
            // These values were set for one target's distance, so they are put back before the
            // line returns to its pool.
            particles->SetStartSpeed(0.0f);
            particles->SetStartLifetime(1.0f);
        }
        Return(line);
    }
    // With both lists empty, a second call does nothing, so ResetPools can call this at any time.
    m_lineHits.clear();
    m_lines.clear();
}

plat::GameObject* BoardObjects::MakeComboAnimation(int resId, plat::Transform* parent) const {
    // Only a board built on existing pools asks the resource manager. An unknown id or a failed
    // instantiation falls through to a plain object, so the caller still has something to time and
    // destroy.
    if (m_templates && ResourceManager::instance().HasItem(resId))
        if (auto* object = ResourceManager::instance().InstantiateGameObject(resId, parent)) return object;
    auto* object = plat::GameObject::Create("ComboAnimation" + std::to_string(resId), parent);
    object->AddComponent<plat::SpriteRenderer>()->SetSortingLayerName("Game");
    return object;
}

void BoardObjects::ComboAnimation(int resId, const Piece& booster, plat::Vector3 at) {
    plat::GameObject* piece = PieceObject(booster.id);
    // The animation becomes a sibling of the booster's object, not its child, so it stays when
    // that object goes back to its pool.
    plat::Transform* parent = piece ? piece->transform()->parent() : (m_pools ? m_pools->transform() : nullptr);
    plat::GameObject* object = MakeComboAnimation(resId, parent);
    object->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    object->transform()->SetPosition(piece ? piece->transform()->position() : at);
    auto* tile = object->GetComponent<TileEntity>();
    // Sorting and waiting for the event both go through TileEntity, so an object without one gets
    // it here, and an empty renderer list is filled with the object's own renderer.
    if (!tile) tile = object->AddComponent<TileEntity>();
    if (tile->spriteRenderer.empty())
        if (auto* own = object->GetComponent<plat::SpriteRenderer>()) tile->spriteRenderer.emplace_back(own);
    tile->SetSortingOrder(kComboSortingOrder);
    const plat::Ref<plat::GameObject> ref(object);
    // Without an Animator no event can arrive, so the timeout alone ends the animation after its
    // nominal length, at least 0.1 seconds. With one, the timeout is only the guard.
    const bool animated = object->GetComponent<plat::Animator>() != nullptr;
    tile->WaitForEvent(
        "appear_finish",
        [ref] {
            if (auto* o = ref.Get()) plat::Destroy(o);
        },
        animated ? kComboGuardSeconds : std::max(ComboAnimationSeconds(resId), 0.1f));
    // Combination objects are destroyed, not pooled. Handles of finished ones stay in the list
    // until ResetPools and are skipped as empty when read.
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
        // The line and hit pools share the name pattern but are reported by EffectObjects, so they
        // are left out here.
        if (name.find("ParticlesPool") == std::string::npos || name == kLinePool || name == kLineHitPool) continue;
        const ObjectPool* pool = pools->Pool(name);
        if (!pool) continue;
        plat::Transform* holder = pool->transform();
        // Free objects hang below the pool too, so being active is what tells a burst in use from
        // a spare one.
        for (int i = 0; i < holder->childCount(); ++i)
            if (plat::GameObject* o = holder->GetChild(i)->gameObject(); o->activeSelf()) out.push_back(o);
    }
    return out;
}

// One slot per cell, indexed by cell. It is null for an empty cell and for a piece without an
// object.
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
    const PieceTable::Entry* entry = m_pieces.Find(piece.id);
    plat::GameObject* object = entry ? entry->object.Get() : nullptr;
    if (!object) return;
    // A piece shown by a plain object has no TileEntity, so its single renderer takes the order
    // directly.
    if (auto* tile = TileOf(*entry))
        tile->SetSortingOrder(order);
    else if (auto* renderer = object->GetComponent<plat::SpriteRenderer>())
        renderer->SetSortingOrder(order);
}

void BoardObjects::LayCovers(const Board& board, const std::vector<plat::Vector3>& positions) {
    // Old covers go back first, so a new layout can be laid over a previous one without leaving
    // covers behind.
    for (auto& ref : m_covers) Return(ref.Get());
    m_covers.clear();
    ObjectPool* ice = m_pools ? m_pools->Pool("icePool") : nullptr;
    if (!ice) return;
    for (int cell = 0; cell < board.CellCount() && static_cast<size_t>(cell) < positions.size(); ++cell) {
        if (board.Blocker(cell) != BlockerType::Ice) continue;
        auto* object = ice->GetObject();
        object->transform()->SetPosition(positions[static_cast<size_t>(cell)]);
        if (auto* renderer = object->GetComponent<plat::SpriteRenderer>()) renderer->SetSortingOrder(kCoverOrder);
        // The list reaches only to the highest ice cell: ice on cells 3 and 7 gives 8 slots, with
        // the others empty.
        if (m_covers.size() <= static_cast<size_t>(cell)) m_covers.resize(static_cast<size_t>(cell) + 1);
        m_covers[static_cast<size_t>(cell)] = object;
    }
}

void BoardObjects::IceBroken(int cell) {
    // A cell outside the list or without a cover is ignored, so breaking the same cell twice gives
    // one burst.
    if (cell < 0 || static_cast<size_t>(cell) >= m_covers.size() || !m_covers[static_cast<size_t>(cell)].Block())
        return;
    const plat::Ref<plat::GameObject> cover = std::move(m_covers[static_cast<size_t>(cell)]);
    m_covers[static_cast<size_t>(cell)] = nullptr;
    // The position is read before Return, since the object belongs to the pool afterwards.
    const plat::Vector3 at = cover ? cover->transform()->position() : plat::Vector3{};
    Return(cover.Get());
    Burst("iceParticlesPool", at);
}

void BoardObjects::Burst(std::string_view pool, plat::Vector3 at) {
    // A name without a pool gives no burst. The name also decides who returns the object:
    // LinesDone for hits, its own timer for the rest.
    if (ObjectPool* from = m_pools ? m_pools->Pool(pool) : nullptr) Burst(from, pool == kLineHitPool, at);
}

// `from` must not be null; both callers check it.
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
    // A timer that is already there, from the template or an earlier use, keeps its own time; only
    // one added here gets `kBurstSeconds`.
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
    // Objects go back before the table is cleared, because the entries are what leads to them.
    // Return does not touch the table, so the walk is undisturbed.
    m_pieces.ForEach([](PieceTable::Entry& e) { Return(e.object.Get()); });
    for (auto& ref : m_covers) Return(ref.Get());
    m_pieces.Clear();
    m_covers.clear();
    // Run before the pools are reset as a whole, so each line's particle values are put back too.
    LinesDone();
    for (auto& ref : m_combos)
        if (auto* o = ref.Get()) plat::Destroy(o);
    m_combos.clear();
    // Bursts and trails still out go back too.
    if (auto* pools = m_pools.Get()) pools->ResetAll();
    if (auto* fx = m_awardFxPool.Get()) fx->Reset();
}

plat::GameObject* BoardObjects::PieceObject(PieceId id) const {
    const PieceTable::Entry* entry = m_pieces.Find(id);
    return entry ? entry->object.Get() : nullptr;
}

// A valid cell can lie past the end of `m_covers`, which stops at the last ice cell, so the bounds
// test is part of normal use.
plat::GameObject* BoardObjects::CoverObject(int cell) const {
    return cell >= 0 && static_cast<size_t>(cell) < m_covers.size() ? m_covers[static_cast<size_t>(cell)].Get()
                                                                    : nullptr;
}

// Takes the counter as a member function pointer, so the three totals share one walk. Pools that
// do not exist add nothing.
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
