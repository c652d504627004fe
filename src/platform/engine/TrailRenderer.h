#pragma once
// TrailRenderer: a fading line behind a moving object. Headless it keeps its settings and the points that were
// added to it; a point older than `time` seconds of the engine clock has faded and is no longer counted.

#include "platform/engine/Renderer.h"

#include <vector>

namespace plat {

class TrailRenderer : public Renderer {
public:
    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds < 0.0f ? 0.0f : seconds; }
    float startWidth() const { return m_startWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void SetEndWidth(float w) { m_endWidth = w; }
    Color startColor() const { return m_startColor; }
    void SetStartColor(Color c) { m_startColor = c; }
    Color endColor() const { return m_endColor; }
    void SetEndColor(Color c) { m_endColor = c; }
    // New points are taken only while emitting.
    bool emitting() const { return m_emitting; }
    void SetEmitting(bool on) { m_emitting = on; }

    // Records a point of the trail now (ignored while not emitting).
    void AddPosition(Vector3 position);
    // The live (not yet faded) points, oldest first.
    int positionCount() const;
    Vector3 GetPosition(int index) const;
    // Removes every point.
    void Clear() { m_points.clear(); }

private:
    struct Point {
        Vector3 position;
        double at;
    };
    size_t FirstLive() const;

    float m_time = 5.0f;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    Color m_startColor;
    Color m_endColor;
    bool m_emitting = true;
    std::vector<Point> m_points;
};

} // namespace plat
