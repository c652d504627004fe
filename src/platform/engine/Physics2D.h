#pragma once
// Physics2D: point tests against the hit areas (Collider2D) of the 2D scene. The game uses them to find what a
// tap lands on. "First" is fixed so that taps are reproducible: the collider nearest to the camera (smallest
// world z) wins, and among equals the one whose object was created first.

#include "platform/engine/Collider2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    // The hit object's tag, or "" for no hit.
    std::string tag() const { return collider ? collider->tag() : std::string(); }
};

class Physics2D {
public:
    // The first collider at `point`, or null.
    static Collider2D* OverlapPoint(Vector2 point);
    // Every collider at `point`, first first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    // The first collider at `point` whose object carries `tag`, or null.
    static Collider2D* OverlapPointWithTag(Vector2 point, std::string_view tag);
    // A ray of zero length: the hit at `origin` (the game's tap test). A non-zero direction is not supported
    // by this stand-in and is treated the same way.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction);
    // Whether triggers are hit (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);
    // Back to the defaults (tests).
    static void Reset();
};

} // namespace plat
