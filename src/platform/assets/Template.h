#pragma once
// Template: a scene template (prefab) held in a bundle as JSON, copied into the scene by Instantiate.
//
//   {
//     "name": "MainView", "tag": "Untagged", "active": true,
//     "components": [ {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
//                     {"type": "PrefabBinder", "items": [{"name": "btnPlay", "obj": {"path": "btnPlay",
//                                                                               "component": "Button"}}]} ],
//     "children": [ {"name": "btnPlay", "components": [...], "children": [...]} ]
//   }
//
// Components are created by type name from ComponentRegistry, in the order listed; a type it does not know is
// reported and skipped. The whole copy is built inactive, references between its nodes are resolved, and only
// then is it placed and activated, so every behaviour wakes with its authored state and references in place.

#include "platform/assets/Asset.h"
#include "platform/engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat {

class Template final : public Asset {
public:
    // Limits on authored trees, far above what screens use.
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNodes = 20000;

    // Parses and checks the document's shape (nodes are objects with a "name"; "children" and "components" are
    // arrays; every component has a "type"). Null with `error` set when it does not hold.
    static std::shared_ptr<Template> Parse(std::string path, std::string_view json, std::string& error);

    // A new copy placed under `parent` (null: the scene root), keeping the template's local layout. The copy's
    // root is named after the template's root node plus "(Clone)".
    GameObject* Instantiate(Transform* parent = nullptr) const;

    const nlohmann::json& document() const { return m_doc; }
    int nodeCount() const { return m_nodeCount; }

private:
    Template(std::string path, nlohmann::json doc, int nodes)
        : Asset(std::move(path), AssetKind::Template), m_doc(std::move(doc)), m_nodeCount(nodes) {}

    nlohmann::json m_doc;
    int m_nodeCount;
    // What copies share (animator controllers), keyed by the authored value it was built from.
    mutable std::unordered_map<const void*, std::shared_ptr<const void>> m_shared;
};

} // namespace plat
