#include "framework/EventDispatcher.h"

#include "platform/engine/MainThread.h"
#include "platform/sys/Log.h"
#include "platform/sys/TypeName.h"

#include <fmt/format.h>

namespace game {

MyEventHandler::MyEventHandler(Static function) {
    if (function == nullptr) return;
    SetMethod(function);
    m_thunk = &CallStatic;
}

bool MyEventHandler::CallStatic(const MyEventHandler& h, const EventObjects& objs) {
    h.GetMethod<Static>()(objs);
    return true;
}

bool MyEventHandler::operator==(const MyEventHandler& other) const {
    if (!*this || !other) return !*this && !other;
    return m_target == other.m_target && *m_type == *other.m_type && m_method == other.m_method;
}

std::string MyEventHandler::TargetTypeName() const {
    if (m_type == nullptr) return "null";
    if (m_target == nullptr) return "static";
    // The method type names its class: "void (Cls::*)(...)".
    return plat::TypeName(*m_type);
}

EventDispatcher::EventDispatcher() : szErrorMessage("DispatchEvent Error, Event:{0}, Error:{1}, {2}") {}

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher bus;
    return bus;
}

void EventDispatcher::Reset() {
    instance().listeners.clear();
}

void EventDispatcher::Register(const std::string& evt, const MyEventHandler& handler) {
    TB_ASSERT_MAIN_THREAD();
    if (!handler) return;
    auto it = listeners.find(evt);
    if (it == listeners.end()) {
        listeners.emplace(evt, std::make_shared<const std::vector<MyEventHandler>>(1, handler));
        return;
    }
    auto next = std::make_shared<std::vector<MyEventHandler>>(*it->second);
    next->push_back(handler);
    it->second = std::move(next);
}

void EventDispatcher::Unregister(const std::string& evt, const MyEventHandler& handler) {
    TB_ASSERT_MAIN_THREAD();
    if (!handler) return;
    auto it = listeners.find(evt);
    if (it == listeners.end()) return;
    const auto& current = *it->second;
    for (size_t i = current.size(); i-- > 0;) {
        if (!(current[i] == handler)) continue;
        if (current.size() == 1) {
            listeners.erase(it);
            return;
        }
        auto next = std::make_shared<std::vector<MyEventHandler>>(current);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        it->second = std::move(next);
        return;
    }
}

void EventDispatcher::DispatchEvent(std::string_view evt, const EventObjects& objs) {
    TB_ASSERT_MAIN_THREAD();
    const auto it = listeners.find(evt);
    if (it == listeners.end()) return;
    // Holding the list keeps it alive even when a handler replaces or removes the entry.
    const HandlerList list = it->second;
    for (size_t i = 0; i < list->size(); ++i) {
        const MyEventHandler& handler = (*list)[i];
        std::string error;
        // A handler that throws is logged and the dispatch goes on to the next one: one broken listener must not
        // keep the others from hearing the event.
        try {
            handler.Invoke(objs);
            continue;
        } catch (const std::exception& e) {
            error = e.what();
        } catch (...) {
            error = "unknown exception";
        }
        // C++ keeps no stack trace of a throw; the handler's place in the list and its class stand in for it.
        const std::string trace =
            fmt::format("at handler {} of {} ({})", i + 1, list->size(), handler.TargetTypeName());
        plat::Log::Error(fmt::format(fmt::runtime(szErrorMessage), evt, error, trace));
    }
}

void EventDispatcher::ClearEvents(const std::string& key) {
    listeners.erase(key);
}

size_t EventDispatcher::HandlerCount(std::string_view evt) const {
    const auto it = listeners.find(evt);
    return it == listeners.end() ? 0 : it->second->size();
}

} // namespace game
