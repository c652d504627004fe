#pragma once
// UIEvent<Args...>: the listener list of a control (a button's click, a toggle's value change). Listeners run in
// the order they were added; one that throws is logged and the others still run. A copy (a control copied from a
// template) starts without listeners: listeners belong to the code that added them, not to the template.

#include "platform/sys/Log.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Adds a listener (null is ignored); answers an id for RemoveListener.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = ++m_nextId;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->id == id) {
                m_listeners.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    int listenerCount() const { return static_cast<int>(m_listeners.size()); }

    // Calls every listener; listeners added or removed meanwhile take effect from the next call.
    void Invoke(Args... args) const {
        const auto listeners = m_listeners;
        for (const auto& l : listeners) {
            try {
                l.fn(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("UI event listener failed: ") + e.what());
            } catch (...) {
                Log::Exception("UI event listener failed");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

} // namespace plat
