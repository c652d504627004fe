/*
 * Lends scene objects from per-kind pools and takes them back inactive, so that play reuses
 * instances instead of making new ones. Templates or `GamePools::Create` build the holder, and
 * collecting its children by name fixes an index order which the piece look-ups then share. A
 * request turns a piece into a pool name, the name into a remembered index, and the index into a
 * pool that pops a stacked instance or makes one. Each instance carries a link to its pool,
 * through which a timed effect finds its way back. The first part teaches the template loader to
 * read these and the other board components from JSON.
 */
#include "match3/play/GamePools.h"

#include "framework/ResourceManager.h"
#include "match3/core/Level.h"
#include "match3/data/SetFps.h"
#include "match3/data/SoundManager.h"
#include "match3/play/AwardBoostersFx.h"
#include "match3/play/BoardObjects.h"
#include "match3/play/CloverBombLine.h"
#include "match3/play/ScoreText.h"
#include "match3/play/TileEntity.h"
#include "match3/play/TileParticles.h"
#include "match3/scene/PropObject.h"

#include "platform/engine/Animator.h"
#include "platform/engine/ParticleSystem.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Transform.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace game {

namespace {

// Turns a kind name into the start of a pool name: "HorizontalBomb" becomes "horizontalBomb", to
// which the callers add "Pool". The cast to unsigned char is needed because `std::tolower` is
// undefined for negative char values. An empty string comes back empty.
std::string LowerFirst(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

// Each reader checks a value's JSON type before using it, so an absent or mistyped key leaves the
// component's default. Look-ups of other nodes go through `ctx.Defer`, and those steps hold `ctx`
// by reference, so they must run while the template context still lives.
void InstallBoardComponents() {
    plat::ComponentRegistry::Register<ObjectPool>(
        "ObjectPool", [](ObjectPool& pool, const plat::Json& p, plat::TemplateContext& ctx) {
            if (const auto it = p.find("template"); it != p.end() && it->is_string()) pool.prefab = *it;
            // Only JSON integers count: nlohmann treats 4.0 as a floating-point number, so it is
            // ignored here like a missing key.
            if (const auto it = p.find("initialSize"); it != p.end() && it->is_number_integer()) {
                // An authored size far beyond a board's needs is a slip, not a wish for that many objects.
                const int size = it->get<int>();
                if (size < 0 || size > 1000) {
                    ctx.Warn("ObjectPool initialSize out of range [0, 1000]; 0 used");
                } else {
                    pool.initialSize = size;
                }
            }
            if (const auto it = p.find("instanceName"); it != p.end() && it->is_string()) pool.instanceName = *it;
        });
    plat::ComponentRegistry::Register<GamePools>("GamePools", {});
    // The level kit's small scene components.
    plat::ComponentRegistry::Register<SetFps>(
        "SetFps", [](SetFps& setFps, const plat::Json& p, plat::TemplateContext&) {
            if (const auto it = p.find("fps"); it != p.end() && it->is_number_integer()) setFps.fps = it->get<int>();
        });
    plat::ComponentRegistry::Register<SoundManager>("SoundManager", {});
    plat::ComponentRegistry::Register<PlaySound>("PlaySound", {});
    plat::ComponentRegistry::Register<TileEntity>(
        "TileEntity", [](TileEntity& tile, const plat::Json& p, plat::TemplateContext& ctx) {
            if (const auto it = p.find("addSortingOrder"); it != p.end() && it->is_number_integer())
                tile.addSortingOrder = it->get<int>();
            // "onSpawn" and "onExplode": lists of {"trigger": name} (the piece's animator) and {"play": node path}
            // (a particle system of the piece).
            const plat::Ref<TileEntity> piece(&tile);
            // Turns one event list into callbacks, in list order. An entry with both keys yields
            // only its trigger, since "trigger" is tested first. The callbacks outlive the reader,
            // so they hold the piece by `Ref` and do nothing once it is gone.
            const auto events = [&ctx, piece](const plat::Json& list, std::vector<std::function<void()>>& out) {
                if (!list.is_array()) return;
                for (const auto& e : list) {
                    if (!e.is_object()) continue;
                    if (const auto t = e.find("trigger"); t != e.end() && t->is_string()) {
                        // The name is resolved to its id once, at load, so firing the event later
                        // handles no strings.
                        const int trigger = plat::Animator::ParameterId(t->get<std::string>());
                        out.emplace_back([piece, trigger] {
                            if (auto* tp = piece.Get())
                                if (auto* animator = tp->GetComponent<plat::Animator>()) animator->SetTrigger(trigger);
                        });
                    } else if (const auto n = e.find("play"); n != e.end() && n->is_string()) {
                        const std::string path = *n;
                        // The callback is stored now, but its particle system is found only in the
                        // deferred step. Both lambdas share this cell: the deferred step fills it
                        // and the callback reads it. If the path finds nothing, the cell stays
                        // null and the event does nothing.
                        auto target = std::make_shared<plat::Ref<plat::ParticleSystem>>();
                        ctx.Defer([&ctx, path, target] {
                            if (auto* node = ctx.FindObject(path)) *target = node->GetComponent<plat::ParticleSystem>();
                        });
                        out.emplace_back([target] {
                            if (auto* ps = target->Get()) ps->Play();
                        });
                    } else {
                        ctx.Warn("TileEntity event without \"trigger\" or \"play\"; skipped");
                    }
                }
            };
            events(p.value("onSpawn", plat::Json::array()), tile.onSpawn);
            events(p.value("onExplode", plat::Json::array()), tile.onExplode);
            // Renderers by node path ("" the piece itself); without a list, the piece's own sprite renderer.
            const plat::Json sprites = p.value("spriteRenderer", plat::Json::array());
            const plat::Json particles = p.value("particleSystemRenderers", plat::Json::array());
            const plat::Ref<TileEntity> self(&tile);
            // The JSON lists are captured as copies because `p` is only a reference lent to the
            // reader, while this step runs later.
            ctx.Defer([self, sprites, particles, &ctx] {
                if (!self) return;
                const auto read = [&ctx](const plat::Json& list, std::vector<plat::Ref<plat::Renderer>>& out) {
                    if (!list.is_array()) return;
                    for (const auto& path : list) {
                        plat::GameObject* node = path.is_string() ? ctx.FindObject(path.get<std::string>()) : nullptr;
                        // A missing one stays in the list as null: the sorting warns about it.
                        out.emplace_back(node ? node->GetComponent<plat::Renderer>() : nullptr);
                    }
                };
                read(sprites, self->spriteRenderer);
                read(particles, self->particleSystemRenderers);
                // The fallback applies only when no entry was read. A list whose paths all fail
                // still holds nulls, so it is not empty and the piece's own renderer is not added.
                if (self->spriteRenderer.empty())
                    if (auto* own = self->gameObject()->GetComponent<plat::SpriteRenderer>())
                        self->spriteRenderer.emplace_back(own);
            });
        });
    plat::ComponentRegistry::Register<ScoreText>("ScoreText", {});
    plat::ComponentRegistry::Register<Shovel>("Shovel", {});
    plat::ComponentRegistry::Register<Rake>("Rake", {});
    plat::ComponentRegistry::Register<LawnMower>("LawnMower", {});
    plat::ComponentRegistry::Register<Basket>(
        "Basket", [](Basket& basket, const plat::Json& p, plat::TemplateContext&) {
            // An entry that is not a string becomes an empty one instead of being skipped, so
            // later sprites keep their index: ["a", 3, "c"] gives "a", "", "c".
            for (const auto& s : p.value("blockSprites", plat::Json::array()))
                basket.blockSprites.push_back(s.is_string() ? s.get<std::string>() : std::string());
        });
    plat::ComponentRegistry::Register<CloverBombLine>(
        "CloverBombLine", [](CloverBombLine& line, const plat::Json& p, plat::TemplateContext& ctx) {
            if (const auto it = p.find("speed"); it != p.end() && it->is_number()) {
                const float speed = it->get<float>();
                // Zero must stay out because the line's timing divides by the speed: at speed 2
                // its particles live 1 / 2 = 0.5 seconds.
                if (speed > 0.0f && speed <= 100.0f)
                    line.speed = speed;
                else
                    ctx.Warn("CloverBombLine speed out of range (0, 100]; 1 used");
            }
        });
    plat::ComponentRegistry::Register<TileParticles>(
        "TileParticles", [](TileParticles& tp, const plat::Json& p, plat::TemplateContext& ctx) {
            const plat::Ref<TileParticles> self(&tp);
            const plat::Json path = p.value("fragmentParticles", plat::Json());
            ctx.Defer([self, path, &ctx] {
                if (!self) return;
                plat::GameObject* node = path.is_string() ? ctx.FindObject(path.get<std::string>()) : nullptr;
                // Without a path, or with one that finds no node, the particle system is looked
                // for on the component's own object.
                if (!node) node = self->gameObject();
                self->fragmentParticles = node->GetComponent<plat::ParticleSystem>();
            });
        });
    plat::ComponentRegistry::Register<AwardBoostersFx>(
        "AwardBoostersFx", [](AwardBoostersFx& fx, const plat::Json& p, plat::TemplateContext& ctx) {
            if (const auto it = p.find("verticalOffset"); it != p.end() && it->is_number()) fx.verticalOffset = *it;
            if (const auto it = p.find("horizontalOffset"); it != p.end() && it->is_number()) fx.horizontalOffset = *it;
            if (const auto it = p.find("segmentNum"); it != p.end() && it->is_number_integer()) {
                const int n = it->get<int>();
                if (n < 1 || n > 1000)
                    ctx.Warn("AwardBoostersFx segmentNum out of range [1, 1000]; 10 used");
                else
                    fx.segmentNum = n;
            }
            if (const auto it = p.find("ease"); it != p.end() && it->is_string()) {
                // "Linear" matches no assignment and leaves the component's ease as it was; only
                // an unknown name reaches the warning.
                if (*it == "OutCubic")
                    fx.ease = plat::Ease::OutCubic;
                else if (*it == "OutQuad")
                    fx.ease = plat::Ease::OutQuad;
                else if (*it == "InOutSine")
                    fx.ease = plat::Ease::InOutSine;
                else if (*it != "Linear")
                    ctx.Warn("AwardBoostersFx ease unknown; Linear used");
            }
            // The trail is the effect's own renderer unless the template names another node's.
            const plat::Ref<AwardBoostersFx> self(&fx);
            const plat::Json trail = p.value("trailRenderer", plat::Json());
            ctx.Defer([self, trail, &ctx] {
                if (!self) return;
                if (trail.is_string())
                    if (auto* node = ctx.FindObject(trail.get<std::string>()))
                        self->trailRenderer = node->GetComponent<plat::TrailRenderer>();
                // This also covers a named node that was not found or has no trail renderer, not
                // just a template that names none.
                if (!self->trailRenderer) self->trailRenderer = self->gameObject()->GetComponent<plat::TrailRenderer>();
            });
        });
}

} // namespace

void RegisterBoardComponents() {
    plat::ComponentRegistry::AddInstaller(&InstallBoardComponents);
}

// ---- 1. ObjectPool -------------------------------------------------------------------------------------------

void ObjectPool::Awake() {
    // The flag keeps a repeated call from warming the pool twice. Pools built by
    // `GamePools::Create` keep `initialSize` at 0, so nothing is made here before their maker is
    // set.
    if (m_warmed) return;
    m_warmed = true;
    for (int i = 0; i < initialSize; ++i) {
        plat::GameObject* obj = Make();
        // Stacked instances must be inactive: `ReturnObject` takes the active flag as the sign
        // that an instance is out.
        obj->SetActive(false);
        m_instances.emplace_back(obj);
    }
}

// Tries the maker, or the template path when no maker is set, and falls back to a plain object, so
// the result can be used without a null check. A maker that returns null does not lead to the
// template path. Instances are made below the pool's own object, where `Reset` and `activeCount`
// look for them.
plat::GameObject* ObjectPool::Make() {
    plat::GameObject* obj = nullptr;
    if (make) {
        obj = make(transform());
    } else if (!prefab.empty()) {
        obj = ResourceManager::instance().Instantiate<plat::GameObject>(prefab, transform());
    }
    if (!obj) obj = plat::GameObject::Create(instanceName, transform());
    // The serial is also the count of instances made, so it keeps rising and is not reused: the
    // first instance of "block3Pool" is "block3Pool#1".
    obj->SetName(instanceName + "#" + std::to_string(++m_made));
    // `Reset` recognises instances by this link, and `AutoKillPooled` needs it to find the pool.
    obj->AddComponent<PooledObject>()->pool = this;
    return obj;
}

// Pops from the top until a living instance turns up. The stack holds `Ref`s, so an instance
// destroyed while waiting reads as null and is dropped: with a below b and b destroyed, b is
// discarded and a is lent. An empty stack leads to a new instance.
plat::GameObject* ObjectPool::GetObject() {
    while (!m_instances.empty()) {
        const plat::Ref<plat::GameObject> ref = std::move(m_instances.back());
        m_instances.pop_back();
        if (auto* obj = ref.Get()) {
            obj->SetActive(true);
            return obj;
        }
    }
    plat::GameObject* obj = Make();
    obj->SetActive(true);
    return obj;
}

// `obj` must come from this pool, since its origin is not compared. A caller that holds only the
// object should go through its `PooledObject` link, as `ReturnLater` does.
void ObjectPool::ReturnObject(plat::GameObject* obj) {
    // Only lent instances are active: an inactive one is on the stack already and is not stacked twice.
    if (!obj || !obj->activeSelf()) return;
    obj->SetActive(false);
    m_instances.emplace_back(obj);
}

// Gathers the instances first and returns them afterwards, so the walk over the children is
// finished before any deactivation happens. Only direct children are examined, so a lent instance
// has to stay below its pool to be found. Active children without a `PooledObject` are left alone.
void ObjectPool::Reset() {
    std::vector<plat::GameObject*> out;
    for (int i = 0; i < transform()->childCount(); ++i) {
        plat::GameObject* child = transform()->GetChild(i)->gameObject();
        if (child->activeSelf() && child->GetComponent<PooledObject>()) out.push_back(child);
    }
    for (auto* child : out) ReturnObject(child);
}

// Counts by walking the children, so the cost grows with the instances ever made. It reads each
// child's own flag, so deactivating the holder does not change the result.
int ObjectPool::activeCount() const {
    int n = 0;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (transform()->GetChild(i)->gameObject()->activeSelf()) ++n;
    return n;
}

// ---- 2. AutoKillPooled ---------------------------------------------------------------------------------------

void AutoKillPooled::OnEnable() {
    // `GetObject` activates what it lends, so a reused instance gets a fresh count without the
    // borrower asking for it.
    Restart();
}

// Raising the generation first makes waits already running stale; they are not stopped, but end by
// themselves when they wake.
void AutoKillPooled::Restart() {
    StartCoroutine(ReturnLater(++m_generation));
}

// With `time` 2, an activation at 0 s and a `Restart` at 1.5 s, the first wait wakes at 2 s
// holding generation 1 while the member is 2, and ends. The second returns the object at 3.5 s.
// `time` is read when the wait begins, so a later change has no effect until `Restart`.
plat::Routine AutoKillPooled::ReturnLater(int generation) {
    co_await plat::WaitForSeconds(time);
    // A later activation starts its own count.
    if (generation != m_generation) co_return;
    // An object without a link, or whose pool is gone, simply stays active.
    if (auto* link = GetComponent<PooledObject>(); link && link->pool) link->pool->ReturnObject(gameObject());
}

// ---- 3. GamePools --------------------------------------------------------------------------------------------

const std::vector<std::string>& GamePools::PoolNames() {
    // Built once on first use. The position of a name is its pool's index in `m_pools` and in the
    // memos, so the order matters: `Collect` takes the first six entries as the block pools. The
    // list has 39 names, indices 0 to 38.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int c = 1; c <= 6; ++c) n.push_back("block" + std::to_string(c) + "Pool");
        for (const char* s : {"coinPool", "cashPool", "emptyTilePool", "ballPool", "stonePool", "collectablePool",
                              "horizontalBombPool", "verticalBombPool", "dynamitePool"})
            n.emplace_back(s);
        for (int c = 1; c <= 6; ++c) n.push_back("color" + std::to_string(c) + "BombPool");
        for (const char* s : {"icePool", "colorBombExplodeParticlesPool", "colorBombLineParticlesPool"})
            n.emplace_back(s);
        for (int c = 1; c <= 6; ++c) n.push_back("block" + std::to_string(c) + "ParticlesPool");
        for (const char* s : {"ballParticlesPool", "stoneParticlesPool", "collectableParticlesPool",
                              "boosterSpawnParticlesPool", "horizontalBombParticlesPool", "verticalBombParticlesPool",
                              "dynamiteParticlesPool", "colorBombParticlesPool", "iceParticlesPool"})
            n.emplace_back(s);
        return n;
    }();
    return names;
}

// An empty result means that no pool serves the piece. Holes get a fixed name; other kinds derive
// theirs, so a "Color3Bomb" booster gives "color3BombPool".
std::string GamePools::PoolNameOf(const Piece& piece) {
    if (!piece) return {};
    if (!piece.booster) {
        const BlockType t = piece.Block();
        if (t == BlockType::RandomBlock) return {};
        if (t == BlockType::Empty) return "emptyTilePool";
    }
    return LowerFirst(PieceKindName(piece)) + "Pool";
}

// Coins and cash borrow colour 1's burst because the name list has no particle pool of their own.
// Booster bursts such as "dynamiteParticlesPool" are in the list but are reached by name, not
// through a piece.
std::string GamePools::ParticlesPoolNameOf(const Piece& piece) {
    if (!piece || piece.booster) return {};
    switch (piece.Block()) {
    case BlockType::RandomBlock:
    case BlockType::Empty:
        return {};
    case BlockType::Coin:
    case BlockType::Cash:
        return "block1ParticlesPool";
    default:
        return LowerFirst(PieceKindName(piece)) + "ParticlesPool";
    }
}

// The `GamePools` component is added last, so its `Awake` finds the pool children already in
// place. Each pool's maker keeps its own copy of `make` and of the name, since it is called long
// after this function returns. Without `make`, the pools fall through to plain objects.
GamePools* GamePools::Create(plat::Transform* parent,
                             const std::function<plat::GameObject*(const std::string&, plat::Transform*)>& make) {
    auto* holder = plat::GameObject::Create("GamePools", parent);
    for (const std::string& name : PoolNames()) {
        auto* object = plat::GameObject::Create(name, holder->transform());
        auto* pool = object->AddComponent<ObjectPool>();
        pool->instanceName = name;
        if (make) pool->make = [make, name](plat::Transform* p) { return make(name, p); };
    }
    return holder->AddComponent<GamePools>();
}

void GamePools::Awake() {
    Collect();
}

void GamePools::Collect() {
    // Collecting happens once; pool objects added to the holder later are not picked up.
    if (m_collected) return;
    m_collected = true;
    m_pools.clear();
    for (const std::string& name : PoolNames()) {
        plat::Transform* t = transform()->Find(name);
        // A missing pool is kept as null instead of being skipped. Otherwise the entries after it
        // would shift and no longer match `PoolNames()`.
        m_pools.emplace_back(t ? t->gameObject()->GetComponent<ObjectPool>() : nullptr);
    }
    // `m_pools` has one entry per name, found or not, so the first six exist even on an incomplete
    // holder. Entry 0 is "block1Pool".
    blockPools.assign(m_pools.begin(), m_pools.begin() + 6);
}

// A linear search by name, for the occasional request; pieces go through the remembered index
// instead. The second bound makes it return null while nothing has been collected yet.
ObjectPool* GamePools::Pool(std::string_view name) const {
    const auto& names = PoolNames();
    for (size_t i = 0; i < names.size() && i < m_pools.size(); ++i)
        if (names[i] == name) return m_pools[i].Get();
    return nullptr;
}

// A memo slot holds 0 for not looked up, 1 for no pool, else the index plus 2: "block3Pool" has
// index 2, is stored as 4 and returned as 2. The first piece of a kind answers for all later ones,
// so `nameOf` may depend only on the booster flag and the type. Each name function needs its own
// memo.
int GamePools::KindIndex(const Piece& piece, KindMemo& memo, std::string (*nameOf)(const Piece&)) const {
    if (!piece) return -1;
    // The cast keeps the key in range even for a negative type: -1 becomes 255, and 511 for a
    // booster, the last of the 512 slots.
    int8_t& slot = memo[(piece.booster ? 256u : 0u) + static_cast<uint8_t>(piece.type)];
    if (slot == 0) {
        // Marked as "no pool" before the search, so a kind without one is remembered too and not
        // searched for again.
        slot = 1;
        const std::string name = nameOf(piece);
        const auto& names = PoolNames();
        for (size_t i = 0; !name.empty() && i < names.size(); ++i) {
            if (names[i] == name) {
                // The highest index, 38, is stored as 40. An `int8_t` holds up to 127, so the list
                // could grow to 126 names before this overflows.
                slot = static_cast<int8_t>(i + 2);
                break;
            }
        }
    }
    return slot - 2;
}

// Null covers both an index of -1 and a pool that the holder lacks.
ObjectPool* GamePools::PoolAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_pools.size() ? m_pools[static_cast<size_t>(index)].Get()
                                                                     : nullptr;
}

ObjectPool* GamePools::PoolOf(const Piece& piece) const {
    return PoolAt(KindIndex(piece, m_poolOfKind, &PoolNameOf));
}

ObjectPool* GamePools::ParticlesOf(const Piece& piece) const {
    return PoolAt(KindIndex(piece, m_particlesOfKind, &ParticlesPoolNameOf));
}

// The range is tested on the descriptor's own type before narrowing to `int8_t`; narrowing first
// would turn 256 into 0 and lend the wrong kind.
TileEntity* GamePools::GetTileEntity(const LevelTile& tile) const {
    Piece piece;
    if (tile.kind == TileKind::BlockTile && tile.type >= 0 && tile.type < kBlockTypeCount &&
        tile.Block() != BlockType::RandomBlock) {
        piece.type = static_cast<int8_t>(tile.type);
    } else if (tile.kind == TileKind::BoosterTile && tile.type >= 0 && tile.type < kBoosterTypeCount) {
        piece.type = static_cast<int8_t>(tile.type);
        piece.booster = true;
    } else {
        return nullptr;
    }
    // The id only lets the piece pass the `!piece` test in `KindIndex`; the pool is chosen by
    // booster flag and type.
    piece.id = 1;
    return GetTileEntity(piece);
}

TileEntity* GamePools::GetTileEntity(const Piece& piece) const {
    ObjectPool* pool = PoolOf(piece);
    if (!pool) return nullptr;
    plat::GameObject* object = pool->GetObject();
    auto* tile = object->GetComponent<TileEntity>();
    // A plain object or a template without the component gets one at its first lending and keeps
    // it, so later lendings find it. The kind is written each time, because `GetParticles` reads
    // it back to choose the burst.
    if (!tile) tile = object->AddComponent<TileEntity>();
    tile->isBooster = piece.booster;
    tile->type = piece.type;
    return tile;
}

// Rebuilds a block piece from the kind stored on the entity, so the burst follows the same naming
// rules as `ParticlesOf`. The instance comes back active but not positioned.
plat::GameObject* GamePools::GetParticles(const TileEntity* piece) const {
    if (!piece || piece->isBooster || piece->type < 0 || piece->type >= kBlockTypeCount) return nullptr;
    Piece p;
    p.id = 1;
    p.type = static_cast<int8_t>(piece->type);
    ObjectPool* pool = ParticlesOf(p);
    return pool ? pool->GetObject() : nullptr;
}

plat::GameObject* GamePools::GetColorBombHitParticles() const {
    ObjectPool* pool = Pool("colorBombExplodeParticlesPool");
    return pool ? pool->GetObject() : nullptr;
}

plat::GameObject* GamePools::GetColorBombLineParticles() const {
    ObjectPool* pool = Pool("colorBombLineParticlesPool");
    return pool ? pool->GetObject() : nullptr;
}

// Lent instances are stacked again, not destroyed, so a restarted board draws on them before
// making new ones. Pools that the holder lacks are skipped.
void GamePools::ResetAll() {
    for (auto& pool : m_pools)
        if (auto* p = pool.Get()) p->Reset();
}

} // namespace game
