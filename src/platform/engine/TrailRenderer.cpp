/*
 * Stores timestamped points and leaves the faded ones out on reading; they stay in the list until
 * Clear.
 */
#include "platform/engine/TrailRenderer.h"

#include "platform/engine/Time.h"

namespace plat {

void TrailRenderer::AddPosition(Vector3 position) {
    if (!m_emitting) return;
    m_points.push_back({position, Time::time()});
}

// Points are added in clock order, so the scan stops at the first live one: with m_time 5 at clock
// 10, a point from 4 has faded and one from 5 still counts.
size_t TrailRenderer::FirstLive() const {
    const double now = Time::time();
    size_t i = 0;
    while (i < m_points.size() && now - m_points[i].at > static_cast<double>(m_time)) ++i;
    return i;
}

int TrailRenderer::positionCount() const {
    return static_cast<int>(m_points.size() - FirstLive());
}

Vector3 TrailRenderer::GetPosition(int index) const {
    const size_t i = FirstLive() + static_cast<size_t>(index < 0 ? 0 : index);
    return i < m_points.size() ? m_points[i].position : Vector3{};
}

} // namespace plat
