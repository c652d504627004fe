/*
 * Checks scene templates written in JSON and builds live object trees from them, with a registry
 * that maps component type names to readers. Template::Parse validates the shape once, so that
 * Instantiate can walk the document without repeating those checks. While nodes are built, readers
 * may put work that needs other nodes on the TemplateContext, and RunFixups carries it out once
 * the tree is complete. The registry is process-wide state and fills itself at the first lookup.
 */
#include "platform/assets/Template.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/EngineReaders.h"
#include "platform/sys/Log.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace plat {

// ---- Registry -----------------------------------------------------------------------------------------------------

namespace {

struct RegistryEntry {
    ComponentRegistry::Reader reader;
    ComponentRegistry::Getter getter;
};

struct RegistryState {
    std::unordered_map<std::string, RegistryEntry> entries;
    std::vector<void (*)()> installers;
    bool installed = false;
};

// A function-local static is built on first use, so registering from another file's static
// initialiser works whatever the initialisation order.
RegistryState& State() {
    static RegistryState state;
    return state;
}

// Declared early because EnsureInstalled calls it, while its definition sits with the parsing code
// further down.
void RegisterTransform();

void EnsureInstalled() {
    auto& s = State();
    if (s.installed) return;
    // Set before anything runs: an installer that looks up a type comes back into EnsureInstalled
    // and must return at once instead of recursing.
    s.installed = true;
    RegisterTransform();
    RegisterEngineReaders();
    RegisterUiReaders();
    // A copy: an installer may add another, which AddInstaller then runs at once (the list may grow meanwhile).
    const auto installers = s.installers;
    for (auto* install : installers) install();
}

} // namespace

void ComponentRegistry::Register(std::string typeName, Reader reader, Getter getter) {
    // A later registration under the same name replaces the earlier one. Installers run after the
    // built-in readers and can therefore override them, whereas a direct Register made before the
    // first lookup is itself overwritten by a built-in of that name.
    State().entries[std::move(typeName)] = RegistryEntry{std::move(reader), std::move(getter)};
}

const ComponentRegistry::Reader* ComponentRegistry::FindReader(std::string_view typeName) {
    EnsureInstalled();
    auto& entries = State().entries;
    const auto it = entries.find(std::string(typeName));
    // The pointer leads into the map's own entry. Entries are not erased here and unordered_map
    // keeps elements in place when it rehashes, so it stays valid as more types are registered.
    return it == entries.end() ? nullptr : &it->second.reader;
}

Component* ComponentRegistry::GetComponent(const GameObject& object, std::string_view typeName) {
    EnsureInstalled();
    auto& entries = State().entries;
    const auto it = entries.find(std::string(typeName));
    return it == entries.end() ? nullptr : it->second.getter(object);
}

bool ComponentRegistry::Has(std::string_view typeName) {
    return FindReader(typeName) != nullptr;
}

// Adding the same function twice has no effect. Before the first lookup the installer only waits
// in the list; afterwards it runs immediately, since EnsureInstalled will not go through the list
// again.
void ComponentRegistry::AddInstaller(void (*install)()) {
    auto& s = State();
    for (auto* existing : s.installers) {
        if (existing == install) return;
    }
    s.installers.push_back(install);
    if (s.installed) install();
}

// ---- Context ------------------------------------------------------------------------------------------------------

GameObject* TemplateContext::FindObject(std::string_view path) const {
    if (m_root == nullptr) return nullptr;
    // Paths are relative to the copy's root, so an empty path or "." is the way to refer to the
    // root itself.
    if (path.empty() || path == ".") return m_root;
    Transform* found = m_root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Accepts two forms: "btnPlay" gives the GameObject, and {"path": "btnPlay", "component":
// "Button"} gives that component on it. Failures are logged and answered with null, so callers
// need not report them again. The target node must already exist, which is why readers call this
// from a deferred fixup.
Object* TemplateContext::Resolve(const Json& reference) {
    std::string path;
    std::string component;
    if (reference.is_string()) {
        path = reference.get<std::string>();
    } else if (reference.is_object() && reference.contains("path") && reference["path"].is_string()) {
        path = reference["path"].get<std::string>();
        if (reference.contains("component") && reference["component"].is_string()) {
            component = reference["component"].get<std::string>();
        }
    } else {
        Warn("a reference is neither a path nor {\"path\", \"component\"}");
        return nullptr;
    }
    GameObject* object = FindObject(path);
    if (object == nullptr) {
        Warn("reference to missing node '" + path + "'");
        return nullptr;
    }
    if (component.empty()) return object;
    Component* c = ComponentRegistry::GetComponent(*object, component);
    if (c == nullptr) Warn("node '" + path + "' has no " + component);
    return c;
}

void TemplateContext::Warn(std::string_view message) {
    Log::Warning("Template " + m_templateName + ": " + std::string(message));
}

void TemplateContext::RunFixups() {
    // A fixup may schedule more; run until none are left.
    for (size_t i = 0; i < m_fixups.size(); ++i) {
        // Moved out before the call because a fixup that schedules another may make the vector
        // reallocate, which would move the function while it is running. The loop goes by index
        // and re-reads size() for the same reason.
        auto fixup = std::move(m_fixups[i]);
        if (fixup) fixup();
    }
    m_fixups.clear();
}

// ---- Parse --------------------------------------------------------------------------------------------------------

namespace {

// Validates one node and, recursively, its children. `count` is shared by the whole walk, while
// `where` grows into a path such as "/MainView/btnPlay" for the messages. BuildNode relies on what
// is proved here: names and component types are texts, and "components" and "children" are arrays.
// Other component properties are not checked; a reader meets those later.
bool CheckNode(const nlohmann::json& node, int depth, int& count, std::string& where, std::string& error) {
    if (!node.is_object()) {
        error = where + ": a node is not an object";
        return false;
    }
    // The root has depth 0, so a node at depth 64 still passes and one at 65 is refused.
    if (depth > Template::kMaxDepth) {
        error = where + ": nested deeper than " + std::to_string(Template::kMaxDepth);
        return false;
    }
    if (++count > Template::kMaxNodes) {
        error = "more than " + std::to_string(Template::kMaxNodes) + " nodes";
        return false;
    }
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string()) {
        error = where + ": a node has no \"name\" text";
        return false;
    }
    const std::string here = where + "/" + name->get<std::string>();
    for (const char* flag : {"active"}) {
        if (node.contains(flag) && !node[flag].is_boolean()) {
            error = here + ": \"" + flag + "\" is not true or false";
            return false;
        }
    }
    if (node.contains("tag") && !node["tag"].is_string()) {
        error = here + ": \"tag\" is not a text";
        return false;
    }
    if (node.contains("components")) {
        const auto& components = node["components"];
        if (!components.is_array()) {
            error = here + ": \"components\" is not an array";
            return false;
        }
        for (const auto& c : components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = here + ": a component has no \"type\" text";
                return false;
            }
        }
    }
    if (node.contains("children")) {
        const auto& children = node["children"];
        if (!children.is_array()) {
            error = here + ": \"children\" is not an array";
            return false;
        }
        for (const auto& child : children) {
            std::string childWhere = here;
            if (!CheckNode(child, depth + 1, count, childWhere, error)) return false;
        }
    }
    return true;
}

// The built-in reader for plain transforms: local position, Euler angles and scale.
void RegisterTransform() {
    ComponentRegistry::Register<Transform>("Transform", [](Transform& t, const Json& p, TemplateContext&) {
        auto vec3 = [&](const char* key, Vector3 def) {
            const auto it = p.find(key);
            if (it == p.end() || !it->is_array() || it->size() < 2) return def;
            const auto& a = *it;
            // Elements that are missing or not numbers keep the current value: [10, 20] on a
            // transform whose z is 5 gives (10, 20, 5). Arrays shorter than two are ignored
            // altogether.
            auto num = [&](size_t i, float d) { return i < a.size() && a[i].is_number() ? a[i].get<float>() : d; };
            return Vector3(num(0, def.x), num(1, def.y), num(2, def.z));
        };
        t.SetLocalPosition(vec3("localPosition", t.localPosition()));
        t.SetLocalEulerAngles(vec3("localEulerAngles", t.localEulerAngles()));
        t.SetLocalScale(vec3("localScale", t.localScale()));
    });
}

} // namespace

std::shared_ptr<Template> Template::Parse(std::string path, std::string_view json, std::string& error) {
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return nullptr;
    }
    // CheckNode counts the nodes as it validates them, and the total becomes nodeCount().
    int count = 0;
    std::string where;
    if (!CheckNode(doc, 0, count, where, error)) return nullptr;
    return std::shared_ptr<Template>(new Template(std::move(path), std::move(doc), count));
}

// ---- Instantiate --------------------------------------------------------------------------------------------------

namespace {

// Fills in an object that already exists: first the tag, then the components in listed order, then
// the children, depth first. A parent's components are therefore read before its children exist,
// and references to them have to be deferred.
void BuildNode(const nlohmann::json& node, GameObject* object, TemplateContext& ctx,
               std::unordered_set<std::string>& reported) {
    if (const auto tag = node.find("tag"); tag != node.end()) object->SetTag(tag->get<std::string>());
    if (const auto comps = node.find("components"); comps != node.end()) {
        for (const auto& c : *comps) {
            const std::string type = c["type"].get<std::string>();
            const auto* reader = ComponentRegistry::FindReader(type);
            if (reader == nullptr) {
                // `reported` lasts for one Instantiate call, so an unknown type used on fifty
                // nodes is logged once per copy.
                if (reported.insert(type).second) ctx.Warn("unknown component type '" + type + "' skipped");
                continue;
            }
            try {
                (*reader)(*object, c, ctx);
            } catch (const std::exception& e) {
                // A reader reading an authored value of the wrong shape; the component keeps its defaults.
                ctx.Warn(type + " on '" + object->name() + "': " + e.what());
            }
        }
    }
    if (const auto children = node.find("children"); children != node.end()) {
        for (const auto& childNode : *children) {
            GameObject* child = GameObject::Create(childNode["name"].get<std::string>(), object->transform());
            // The flag is applied to the child itself; the root, still inactive, keeps the branch
            // from waking.
            child->SetActive(childNode.value("active", true));
            BuildNode(childNode, child, ctx, reported);
        }
    }
}

} // namespace

GameObject* Template::Instantiate(Transform* parent) const {
    // Built inactive at the scene root, so nothing wakes before the whole copy and its references exist.
    GameObject* root = GameObject::Create(m_doc["name"].get<std::string>() + "(Clone)");
    root->SetActive(false);
    // Must outlive RunFixups, since the deferred functions hold this context by reference.
    TemplateContext ctx(name(), root, &m_shared);
    std::unordered_set<std::string> reported;
    BuildNode(m_doc, root, ctx, reported);
    // Runs before the copy is attached and activated, so behaviours find their references already
    // set when they wake.
    ctx.RunFixups();
    if (parent != nullptr) root->transform()->SetParent(parent, false);
    // BuildNode applies "active" to children only, so the root's own flag is honoured here, as the
    // last step. A template authored with "active": false is returned inactive.
    root->SetActive(m_doc.value("active", true));
    return root;
}

} // namespace plat
