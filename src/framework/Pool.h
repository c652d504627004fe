#pragma once
// Pool<T>: a stack of reusable objects. The pool owns every element it makes and lends them out by pointer;
// Recycle takes one back. An element can be recycled once per Get: a second recycle of the same element (at any
// time, not only right after the first), a foreign element or null is refused with an error line and changes
// nothing. Main thread only.

#include "platform/sys/Log.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Tarnwick {

template <class T> class Pool {
public:
    using Action = std::function<void(T&)>;

    static constexpr const char* kAlreadyReleasedError =
        "Internal error. Trying to destroy object that is already released to pool.";
    static constexpr const char* kForeignElementError = "Internal error. Trying to release an object of another pool.";

    explicit Pool(Action actionOnGet = {}, Action actionOnRecycle = {})
        : _actionOnGet(std::move(actionOnGet)), _actionOnRecycle(std::move(actionOnRecycle)) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A free element, or a new one (count + 1); the get action runs on it.
    T* Get();
    // Takes `element` back: the recycle action runs and it goes on top of the free stack. Answers false and logs
    // the error text (lastError) when the element is already free, not from this pool, or null.
    bool Recycle(T* element);
    // Drops every free element and sets count to 0; lent elements stay valid.
    void Clear();

    int activeCount() const { return count - inactiveCount(); }
    int inactiveCount() const { return static_cast<int>(_stack.size()); }
    // The text of the last refused recycle ("" when none was refused).
    const std::string& lastError() const { return m_lastError; }

    int count = 0; // elements made by this pool since the last Clear

private:
    bool Refuse(const char* error);

    std::vector<T*> _stack; // free elements, last recycled on top
    Action _actionOnGet;
    Action _actionOnRecycle;
    std::unordered_map<const T*, std::unique_ptr<T>> m_owned; // every element this pool made and still holds
    std::unordered_set<const T*> m_free;
    std::string m_lastError;
};

template <class T> T* Pool<T>::Get() {
    T* element = nullptr;
    if (!_stack.empty()) {
        element = _stack.back();
        _stack.pop_back();
        m_free.erase(element);
    } else {
        auto made = std::make_unique<T>();
        element = made.get();
        m_owned.emplace(element, std::move(made));
        ++count;
    }
    if (_actionOnGet) _actionOnGet(*element);
    return element;
}

template <class T> bool Pool<T>::Refuse(const char* error) {
    m_lastError = error;
    plat::Log::Error(error);
    return false;
}

template <class T> bool Pool<T>::Recycle(T* element) {
    if (element == nullptr || m_owned.find(element) == m_owned.end()) return Refuse(kForeignElementError);
    if (m_free.count(element) != 0) return Refuse(kAlreadyReleasedError);
    if (_actionOnRecycle) _actionOnRecycle(*element);
    _stack.push_back(element);
    m_free.insert(element);
    return true;
}

template <class T> void Pool<T>::Clear() {
    for (T* element : _stack) m_owned.erase(element);
    _stack.clear();
    m_free.clear();
    count = 0;
}

} // namespace Tarnwick
