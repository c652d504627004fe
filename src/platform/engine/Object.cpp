/*
 * Gives each object its own heap-allocated RefBlock, whose back pointer is nulled on detach or
 * destruction before the block is released.
 */
#include "platform/engine/Object.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<int> g_nextId{1};

} // namespace

detail::RefBlock* detail::BlockOf(const Object* object) noexcept {
    return object->m_block;
}

Object::Object() : m_block(new detail::RefBlock), m_id(g_nextId.fetch_add(1, std::memory_order_relaxed)) {
    m_block->object = this;
}

// Delegates so that the copy never shares the source's block, which both destructors would
// release.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    m_block->object = nullptr;
    m_block->Release();
}

void Object::DetachRefs() noexcept {
    m_block->object = nullptr;
}

} // namespace plat
