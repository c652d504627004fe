#pragma once
// Object: the base of scene objects and components. It carries the identity that Ref<T> handles follow; a copy
// (used when a template is instantiated) is a new object with a new identity.

#include "platform/engine/Ref.h"

namespace plat {

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // A number unique to this object within the process.
    int GetInstanceID() const { return m_id; }

protected:
    // Makes every Ref to this object read null now (destruction calls it before the object is freed).
    void DetachRefs() noexcept;

private:
    friend detail::RefBlock* detail::BlockOf(const Object*) noexcept;
    detail::RefBlock* m_block;
    int m_id;
};

} // namespace plat
