#pragma once
// ListPool<T>: one process-wide pool of lists per element type; a recycled list is emptied and handed out
// again by the next Get. Main thread only.

#include "framework/Pool.h"

#include <vector>

namespace Tarnwick {

template <class T> class ListPool {
public:
    ListPool() = delete;

    // An empty list, reused when one is free.
    static std::vector<T>* Get() { return listPool().Get(); }
    // Empties `element` and keeps it for the next Get; false (and logged) when it is already free or foreign.
    static bool Recycle(std::vector<T>* element) { return listPool().Recycle(element); }
    // Drops the free lists (tests).
    static void Clear() { listPool().Clear(); }

    static Pool<std::vector<T>>& listPool() {
        static Pool<std::vector<T>> pool({}, [](std::vector<T>& list) { list.clear(); });
        return pool;
    }
};

} // namespace Tarnwick
