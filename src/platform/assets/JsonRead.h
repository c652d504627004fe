#pragma once
// Small readers of authored JSON values for the template readers. A value of the wrong shape throws
// nlohmann::json's type error, which the template copy reports and survives.

#include "platform/engine/Math.h"
#include "platform/engine/Rect.h"

#include <nlohmann/json.hpp>

namespace plat::json_read {

inline float Num(const nlohmann::json& a, size_t i, float def) {
    return i < a.size() ? a.at(i).get<float>() : def;
}
// [x, y] into `out` when `key` is present.
inline void Vec2(const nlohmann::json& p, const char* key, Vector2& out) {
    const auto it = p.find(key);
    if (it == p.end()) return;
    out = Vector2(Num(*it, 0, out.x), Num(*it, 1, out.y));
}
inline void Vec3(const nlohmann::json& p, const char* key, Vector3& out) {
    const auto it = p.find(key);
    if (it == p.end()) return;
    out = Vector3(Num(*it, 0, out.x), Num(*it, 1, out.y), Num(*it, 2, out.z));
}
inline void Vec4(const nlohmann::json& p, const char* key, Vector4& out) {
    const auto it = p.find(key);
    if (it == p.end()) return;
    out = Vector4(Num(*it, 0, out.x), Num(*it, 1, out.y), Num(*it, 2, out.z), Num(*it, 3, out.w));
}
// [r, g, b] or [r, g, b, a], channels in [0, 1].
inline void Col(const nlohmann::json& p, const char* key, Color& out) {
    const auto it = p.find(key);
    if (it == p.end()) return;
    out = Color(Num(*it, 0, out.r), Num(*it, 1, out.g), Num(*it, 2, out.b), Num(*it, 3, out.a));
}
template <class T> void Get(const nlohmann::json& p, const char* key, T& out) {
    const auto it = p.find(key);
    if (it != p.end()) out = it->get<T>();
}

} // namespace plat::json_read
