/*
 * Forwards a component's transform, name and tag lookups to its owning object, with null, empty or
 * false answers while it has no owner.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace plat {

namespace {
// name() and tag() return references, so their fallback must outlive the call.
const std::string kEmpty;
} // namespace

Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    return m_gameObject ? m_gameObject->name() : kEmpty;
}

const std::string& Component::tag() const {
    return m_gameObject ? m_gameObject->tag() : kEmpty;
}

bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject && m_gameObject->CompareTag(tag);
}

std::unique_ptr<Component> Component::Clone() const {
    // The copy constructor carries the cloner over, so a copy made through it can be cloned again.
    return m_cloner ? m_cloner(*this) : nullptr;
}

} // namespace plat
