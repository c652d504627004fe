#pragma once
// ComponentRegistry: the one table of component types that templates may name. Each entry creates (or, for a
// transform kind, takes) its component on a scene object and reads its authored properties from JSON. Readers
// must not throw: a property of the wrong shape is reported through the context and left at its default.
// Main thread only.
//
//   ComponentRegistry::Register<Button>("Button", [](Button& b, const Json& p, TemplateContext& ctx) {
//       b.SetInteractable(p.value("interactable", true));
//   });

#include "platform/engine/GameObject.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plat {

using Json = nlohmann::json;

// What a reader may ask while one template is being copied into the scene.
class TemplateContext {
public:
    using SharedCache = std::unordered_map<const void*, std::shared_ptr<const void>>;
    TemplateContext(std::string templateName, GameObject* root, SharedCache* shared = nullptr)
        : m_templateName(std::move(templateName)), m_root(root), m_shared(shared) {}

    const std::string& templateName() const { return m_templateName; }
    GameObject* root() const { return m_root; }
    // Runs `fixup` once every node and component of the copy exists, before any behaviour on it wakes. Readers
    // resolve references to other nodes here.
    void Defer(std::function<void()> fixup) { m_fixups.push_back(std::move(fixup)); }
    // The node at `path` below the root: "" or "." is the root itself, "a/b" walks child names. Null when absent.
    GameObject* FindObject(std::string_view path) const;
    // The object or component that a reference names: a path string (the node), or {"path": ..., "component":
    // type name} (that component of the node). Null, and one warning, when it names nothing.
    Object* Resolve(const Json& reference);
    // One log line naming the template, for authored data that cannot be used.
    void Warn(std::string_view message);

    // State that every copy of this template shares, built once from the authored value `key` (an animator's
    // controller): the cached value, or the result of `make`, remembered for later copies.
    template <class T>
    std::shared_ptr<const T> Shared(const Json& key, const std::function<std::shared_ptr<const T>()>& make) {
        if (m_shared == nullptr) return make();
        auto& slot = (*m_shared)[&key];
        if (!slot) slot = make();
        return std::static_pointer_cast<const T>(slot);
    }

    void RunFixups();

private:
    std::string m_templateName;
    GameObject* m_root;
    SharedCache* m_shared;
    std::vector<std::function<void()>> m_fixups;
};

class ComponentRegistry {
public:
    // Adds the component to `object` and reads `props` into it; answers the component or null.
    using Reader = std::function<Component*(GameObject& object, const Json& props, TemplateContext& ctx)>;
    // The component of this type on `object`, or null.
    using Getter = std::function<Component*(const GameObject& object)>;

    // Registers (or replaces) a type by name.
    static void Register(std::string typeName, Reader reader, Getter getter);
    // Registers T: added through AddComponent<T> (a transform kind replaces the object's transform), then `read`.
    template <class T>
    static void Register(std::string typeName, std::function<void(T&, const Json&, TemplateContext&)> read) {
        Register(
            std::move(typeName),
            [read](GameObject& object, const Json& props, TemplateContext& ctx) -> Component* {
                T* component = nullptr;
                if constexpr (std::is_base_of_v<Transform, T>) component = object.GetComponent<T>();
                if (component == nullptr) component = object.AddComponent<T>();
                if (component != nullptr && read) read(*component, props, ctx);
                return component;
            },
            [](const GameObject& object) -> Component* { return object.GetComponent<T>(); });
    }

    static const Reader* FindReader(std::string_view typeName);
    static Component* GetComponent(const GameObject& object, std::string_view typeName);
    static bool Has(std::string_view typeName);
    // Types that other libraries register install themselves through hooks that run once, on first use of the
    // registry (the UI toolkit's readers are built in; higher layers add theirs with AddInstaller).
    static void AddInstaller(void (*install)());
};

} // namespace plat
