#include "platform/engine/GameObject.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/sys/Log.h"

#include <functional>

namespace plat {

namespace {

std::unique_ptr<Component> CloneTransform(const Component& from) {
    return std::make_unique<Transform>(static_cast<const Transform&>(from));
}

// Pre-order walk over active objects from the roots; stops when `visit` answers true.
GameObject* FindActive(const std::function<bool(GameObject*)>& visit) {
    std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return nullptr;
        if (visit(go)) return go;
        for (int i = 0; i < t->childCount(); ++i) {
            if (GameObject* found = walk(t->GetChild(i))) return found;
        }
        return nullptr;
    };
    const std::vector<Transform*> roots = Engine::Current().roots();
    for (Transform* root : roots) {
        if (GameObject* found = walk(root)) return found;
    }
    return nullptr;
}

} // namespace

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}

GameObject::~GameObject() {
    // Components go in reverse order, the transform last, so a component's destructor can still reach the
    // ones added before it.
    while (!m_components.empty()) {
        ComponentsChanged();
        m_components.pop_back();
    }
    ComponentsChanged();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    TB_ASSERT_MAIN_THREAD();
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    engine.AddObject(std::move(owned));
    auto transform = std::make_unique<Transform>();
    static_cast<Component*>(transform.get())->m_cloner = &CloneTransform;
    transform->m_gameObject = object;
    object->m_transform = transform.get();
    object->m_components.push_back(std::move(transform));
    object->m_transform->Link(parent, -1);
    object->m_activeInHierarchy = parent == nullptr || parent->gameObject()->activeInHierarchy();
    return object;
}

Component* GameObject::GetComponentAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_components.size())) return nullptr;
    return m_components[static_cast<size_t>(index)].get();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        std::unique_ptr<Transform> replacement(t);
        component.release();
        Transform* raw = replacement.get();
        ReplaceTransform(std::move(replacement));
        return raw;
    }
    return Attach(std::move(component));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    TB_ASSERT_MAIN_THREAD();
    if (m_destroying) {
        Log::Error("AddComponent on '" + m_name + "' while it is being destroyed; ignored");
        return nullptr;
    }
    component->m_gameObject = this;
    Component* raw = component.get();
    m_components.push_back(std::move(component));
    ComponentsChanged();
    if (auto* b = raw->AsBehaviour()) {
        Engine& engine = Engine::Current();
        engine.Register(b);
        if (m_activeInHierarchy) engine.WakeBehaviour(b);
    }
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = m_transform;
    replacement->m_gameObject = this;
    replacement->m_localPosition = old->m_localPosition;
    replacement->m_localEuler = old->m_localEuler;
    replacement->m_localScale = old->m_localScale;
    replacement->m_parent = old->m_parent;
    replacement->m_children = std::move(old->m_children);
    old->m_children.clear();
    for (Transform* child : replacement->m_children) child->m_parent = replacement.get();
    auto& siblings = old->Siblings();
    for (auto& s : siblings) {
        if (s == old) s = replacement.get();
    }
    m_transform = replacement.get();
    m_components.front() = std::move(replacement); // the old transform goes here
    ComponentsChanged();
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* child : m_transform->m_children) child->gameObject()->CollectSubtree(out);
}

void GameObject::SetActive(bool active) {
    TB_ASSERT_MAIN_THREAD();
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive();
}

namespace {

// The behaviours of one activity change, one list per nesting depth: a hook that changes activity again while
// its list is walked gets the next one. The lists are kept between changes (a pool turns objects on and off all
// the time), each behind its own pointer so that a list stays where it is while deeper ones are added. The engine
// holds a list while it is walked: a behaviour that a hook destroys reads null in it from then on.
struct ActivityLists {
    std::vector<std::unique_ptr<std::vector<Behaviour*>>> byDepth;
    size_t depth = 0;
};
ActivityLists g_activity;

// Takes the list of the next depth for one activity change and gives it back, emptied, when it goes.
class ActivityList {
public:
    ActivityList() {
        if (g_activity.depth == g_activity.byDepth.size())
            g_activity.byDepth.push_back(std::make_unique<std::vector<Behaviour*>>());
        m_list = g_activity.byDepth[g_activity.depth++].get();
    }
    ~ActivityList() {
        m_list->clear();
        --g_activity.depth;
    }
    ActivityList(const ActivityList&) = delete;
    ActivityList& operator=(const ActivityList&) = delete;
    std::vector<Behaviour*>& list() { return *m_list; }

private:
    std::vector<Behaviour*>* m_list;
};

} // namespace

void GameObject::CollectActivity(bool now, std::vector<Behaviour*>& changed) {
    m_activeInHierarchy = now;
    for (const auto& c : m_components) {
        if (auto* b = c->AsBehaviour()) changed.push_back(b);
    }
    for (Transform* child : m_transform->m_children) {
        GameObject* go = child->gameObject();
        // A child follows its parent unless it is off itself, and then its subtree stays as it is too.
        if (go->m_activeSelf && go->m_activeInHierarchy != now) go->CollectActivity(now, changed);
    }
}

void GameObject::RefreshActive() {
    const Transform* parent = m_transform->parent();
    const bool now = m_activeSelf && (parent == nullptr || parent->gameObject()->activeInHierarchy());
    if (now == m_activeInHierarchy) return; // the subtree below follows this node, so it is unchanged too
    // Every object that changes takes the same state: on when this one comes on (a child that is off itself
    // stays off), off when it goes off. So one change only wakes or only puts to sleep.
    ActivityList taken;
    std::vector<Behaviour*>& changed = taken.list();
    CollectActivity(now, changed);
    if (changed.empty()) return;
    Engine& engine = Engine::Current();
    const Engine::HeldList held(engine, changed);
    // Index loops: a hook never adds to the list, but it may clear entries of behaviours it destroys.
    if (now) {
        for (size_t i = 0; i < changed.size(); ++i) {
            Behaviour* b = changed[i];
            if (b && b->gameObject()->activeInHierarchy()) engine.WakeBehaviour(b);
        }
    } else {
        for (size_t i = 0; i < changed.size(); ++i) {
            if (Behaviour* b = changed[i]) engine.DisableBehaviour(b, true);
        }
    }
}

void GameObject::RemoveComponent(Component* component) {
    for (auto it = m_components.begin(); it != m_components.end(); ++it) {
        if (it->get() == component) {
            std::unique_ptr<Component> doomed = std::move(*it);
            m_components.erase(it);
            ComponentsChanged();
            return; // `doomed` frees the component here
        }
    }
}

GameObject* GameObject::Find(std::string_view name) {
    const size_t slash = name.find('/');
    if (slash == std::string_view::npos) {
        return FindActive([name](GameObject* go) { return go->name() == name; });
    }
    const std::string_view first = name.substr(0, slash);
    for (Transform* root : Engine::Current().roots()) {
        if (root->name() != first) continue;
        Transform* found = root->Find(name.substr(slash + 1));
        if (found && found->gameObject()->activeInHierarchy()) return found->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindActive([tag](GameObject* go) { return go->CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindActive([&](GameObject* go) {
        if (go->CompareTag(tag)) out.push_back(go);
        return false;
    });
    return out;
}

// ---- Destroy, Instantiate -----------------------------------------------------------------------------------------

void Destroy(GameObject* object) {
    if (!object || object->m_destroyRequested || object->m_destroying) return;
    object->m_destroyRequested = true;
    Engine::Current().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component) return;
    if (auto* go = dynamic_cast<Transform*>(component)) {
        Log::Error("Destroy: the transform of '" + go->name() + "' cannot be removed; destroy its object instead");
        return;
    }
    if (component->m_destroyRequested) return;
    component->m_destroyRequested = true;
    if (GameObject* owner = component->gameObject()) owner->ComponentsChanged();
    Engine::Current().QueueDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    if (!object) return;
    Engine::Current().DestroyNow(object);
}

void DestroyImmediate(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("DestroyImmediate: the transform of '" + component->name() + "' cannot be removed");
        return;
    }
    Engine::Current().RemoveComponentNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->transform()->root()->gameObject()->m_dontDestroyOnLoad = true;
}

GameObject* GameObject::CloneTree(const GameObject* source, Transform* parent, CloneMap& map,
                                  std::vector<GameObject*>& made) {
    Engine& engine = Engine::Current();
    std::unique_ptr<GameObject> owned(new GameObject(source->m_name));
    GameObject* copy = owned.get();
    engine.AddObject(std::move(owned));
    made.push_back(copy);
    copy->m_tag = source->m_tag;
    copy->m_activeSelf = source->m_activeSelf;
    copy->m_activeInHierarchy =
        source->m_activeSelf && (parent == nullptr || parent->gameObject()->activeInHierarchy());
    map.Add(source, copy);

    std::unique_ptr<Component> cloned = source->m_transform->Clone();
    std::unique_ptr<Transform> transform(dynamic_cast<Transform*>(cloned.get()));
    if (transform) {
        cloned.release();
    } else {
        transform = std::make_unique<Transform>(*source->m_transform);
    }
    transform->m_gameObject = copy;
    copy->m_transform = transform.get();
    map.Add(source->m_transform, transform.get());
    copy->m_components.push_back(std::move(transform));
    copy->ComponentsChanged();
    copy->m_transform->Link(parent, -1);

    for (size_t i = 1; i < source->m_components.size(); ++i) {
        const Component* original = source->m_components[i].get();
        if (original->m_destroyRequested) continue;
        std::unique_ptr<Component> c = original->Clone();
        if (!c) {
            Log::Warning("Instantiate: a component of '" + source->m_name + "' cannot be copied; left out");
            continue;
        }
        c->m_gameObject = copy;
        map.Add(original, c.get());
        Component* raw = c.get();
        copy->m_components.push_back(std::move(c));
        copy->ComponentsChanged();
        if (auto* b = raw->AsBehaviour()) engine.Register(b);
    }
    for (Transform* child : source->m_transform->m_children) {
        CloneTree(child->gameObject(), copy->m_transform, map, made);
    }
    return copy;
}

GameObject* GameObject::InstantiateTree(const GameObject* original, Transform* parent, CloneMap& map) {
    if (!original) return nullptr;
    TB_ASSERT_MAIN_THREAD();
    // Copy first, then remap, then wake: Awake sees a complete tree whose handles point inside it.
    std::vector<GameObject*> made;
    GameObject* root = CloneTree(original, parent, map, made);
    root->m_name += "(Clone)";
    for (GameObject* go : made) {
        for (const auto& c : go->m_components) c->RemapReferences(map);
    }
    const Ref<GameObject> keep(root);
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* go : made) {
        if (!go->m_activeInHierarchy) continue;
        for (const auto& c : go->m_components) {
            if (auto* b = c->AsBehaviour()) behaviours.emplace_back(b);
        }
    }
    Engine& engine = Engine::Current();
    for (const auto& b : behaviours) {
        if (b && b->gameObject()->activeInHierarchy()) engine.WakeBehaviour(b.Get());
    }
    return keep.Get();
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    CloneMap map;
    return GameObject::InstantiateTree(original, parent, map);
}

Component* detail::InstantiateFor(const Component* original, Transform* parent) {
    if (!original || !original->gameObject()) return nullptr;
    CloneMap map;
    const Ref<GameObject> root(GameObject::InstantiateTree(original->gameObject(), parent, map));
    if (!root) return nullptr;
    const Object* copy = map.Find(original);
    return copy == original ? nullptr : const_cast<Component*>(static_cast<const Component*>(copy));
}

std::vector<GameObject*> detail::AllObjects() {
    std::vector<GameObject*> out;
    Engine& engine = Engine::Current();
    out.reserve(engine.m_objectCount);
    for (const auto& o : engine.m_objects) {
        if (o) out.push_back(o.get());
    }
    return out;
}

} // namespace plat
