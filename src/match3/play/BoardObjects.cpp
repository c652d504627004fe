#include "match3/play/BoardObjects.h"

#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

#include <algorithm>

namespace game {

namespace {
constexpr const char* kTemplatePrefix = "Match3/";
constexpr int kCoverOrder = 10;
// The object's kind is kept in its name's prefix, "<kind>#<serial>", so a returned object finds its pool.
std::string KindOf(const plat::GameObject& object) {
    const std::string& name = object.name();
    return name.substr(0, name.find('#'));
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
    m_root = plat::GameObject::Create("BoardObjects", parent);
}

plat::GameObject* BoardObjects::Get(const std::string& kind) {
    auto& free = m_free[kind];
    while (!free.empty()) {
        plat::Ref<plat::GameObject> ref = free.back();
        free.pop_back();
        if (auto* object = ref.Get()) {
            object->SetActive(true);
            return object;
        }
    }
    plat::GameObject* object = nullptr;
    if (m_lookup)
        if (auto t = m_lookup(kTemplatePrefix + kind)) object = t->Instantiate(m_root ? m_root->transform() : nullptr);
    if (!object) object = plat::GameObject::Create(kind, m_root ? m_root->transform() : nullptr);
    object->SetName(kind + "#" + std::to_string(++m_made));
    if (!object->GetComponent<plat::SpriteRenderer>()) object->AddComponent<plat::SpriteRenderer>();
    object->GetComponent<plat::SpriteRenderer>()->SetSortingLayerName("Game");
    return object;
}

void BoardObjects::Return(plat::GameObject* object) {
    if (!object) return;
    plat::Tween::KillTweensOf(plat::Ref<plat::Object>(object->transform()));
    object->SetActive(false);
    m_free[KindOf(*object)].emplace_back(object);
}

void BoardObjects::PiecePlaced(const Piece& piece, plat::Vector3 from, plat::Vector3 to, float duration) {
    // A piece placed again (a booster replacing its cell's reference) keeps its object.
    auto it = m_pieces.find(piece.id);
    plat::GameObject* object = it != m_pieces.end() ? it->second.Get() : nullptr;
    if (!object) {
        object = Get(PieceKindName(piece));
        m_pieces[piece.id] = object;
    }
    object->transform()->SetPosition(from);
    if (duration > 0.0f)
        plat::Tween::Move(object->transform(), to, duration);
    else
        object->transform()->SetPosition(to);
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

void BoardObjects::PieceDestroyed(const Piece& piece) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end()) return;
    Return(it->second.Get());
    m_pieces.erase(it);
}

void BoardObjects::SortingOrder(const Piece& piece, int order) {
    const auto it = m_pieces.find(piece.id);
    if (it == m_pieces.end() || !it->second) return;
    it->second->GetComponent<plat::SpriteRenderer>()->SetSortingOrder(order);
}

void BoardObjects::LayCovers(const Board& board, const std::vector<plat::Vector3>& positions) {
    for (auto& [cell, ref] : m_covers) Return(ref.Get());
    m_covers.clear();
    for (int cell = 0; cell < board.CellCount() && static_cast<size_t>(cell) < positions.size(); ++cell) {
        if (board.Blocker(cell) != BlockerType::Ice) continue;
        auto* object = Get("Ice");
        object->transform()->SetPosition(positions[static_cast<size_t>(cell)]);
        object->GetComponent<plat::SpriteRenderer>()->SetSortingOrder(kCoverOrder);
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
    Collect(plat::Time::time());
    auto* object = Get("Burst." + std::string(pool));
    object->transform()->SetPosition(at);
    m_bursts.push_back({object, plat::Time::time() + kBurstSeconds});
}

void BoardObjects::Collect(double now) {
    std::erase_if(m_bursts, [&](OutBurst& b) {
        if (b.until > now) return false;
        Return(b.object.Get());
        return true;
    });
}

void BoardObjects::ResetPools() {
    for (auto& [id, ref] : m_pieces) Return(ref.Get());
    for (auto& [cell, ref] : m_covers) Return(ref.Get());
    for (auto& b : m_bursts) Return(b.object.Get());
    m_pieces.clear();
    m_covers.clear();
    m_bursts.clear();
}

plat::GameObject* BoardObjects::PieceObject(PieceId id) const {
    const auto it = m_pieces.find(id);
    return it == m_pieces.end() ? nullptr : it->second.Get();
}

plat::GameObject* BoardObjects::CoverObject(int cell) const {
    const auto it = m_covers.find(cell);
    return it == m_covers.end() ? nullptr : it->second.Get();
}

int BoardObjects::ActiveCount() const {
    return static_cast<int>(m_pieces.size() + m_covers.size() + m_bursts.size());
}

int BoardObjects::FreeCount() const {
    int n = 0;
    for (const auto& [kind, list] : m_free) n += static_cast<int>(list.size());
    return n;
}

} // namespace game
