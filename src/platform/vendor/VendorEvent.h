#pragma once
// VendorEvent: a process-wide notice of a simulated vendor SDK that any number of receivers subscribe to (the
// way an SDK's static C# events work). Raise calls a snapshot of the receivers in subscription order on the
// raising thread; a receiver that throws is logged and the others still hear the notice.

#include "platform/sys/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace plat {

template <class... Args> class VendorEvent {
public:
    using Receiver = std::function<void(Args...)>;

    // Adds a receiver; answers its id for Unsubscribe.
    int Subscribe(Receiver receiver) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto next = std::make_shared<List>(*m_list);
        next->emplace_back(++m_lastId, std::move(receiver));
        m_list = std::move(next);
        return m_lastId;
    }
    void Unsubscribe(int id) {
        std::lock_guard<std::mutex> guard(m_lock);
        auto next = std::make_shared<List>();
        for (const auto& entry : *m_list)
            if (entry.first != id) next->push_back(entry);
        m_list = std::move(next);
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            snapshot = m_list;
        }
        for (const auto& entry : *snapshot) {
            try {
                entry.second(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("vendor notice receiver threw: ") + e.what());
            } catch (...) {
                Log::Exception("vendor notice receiver threw");
            }
        }
    }
    size_t Count() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_list->size();
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_list = std::make_shared<List>();
    }

private:
    using List = std::vector<std::pair<int, Receiver>>;
    mutable std::mutex m_lock;
    std::shared_ptr<const List> m_list = std::make_shared<List>();
    int m_lastId = 0;
};

} // namespace plat
