/*
 * Turns the JSON description of an atlas into shared Sprite records and finds them by name. Parse
 * checks each value as it reads it and gives up at the first one of the wrong shape, so the caller
 * gets a complete atlas or null with the reason in `error`. The sprites stay in authored order in
 * one vector, and a map from name to index into that vector serves GetSprite.
 */
#include "platform/assets/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace plat {

namespace {

// Reads an array of `n` non-negative numbers into `out`; false when the value has another shape.
template <size_t N> bool ReadNumbers(const nlohmann::json& value, std::array<float, N>& out) {
    // The length must match exactly: a "rect" of three or five numbers is refused, not padded or
    // cut.
    if (!value.is_array() || value.size() != N) return false;
    for (size_t i = 0; i < N; ++i) {
        // The check runs per element, so `out` may be partly overwritten when this returns false;
        // callers then drop the whole atlas.
        if (!value[i].is_number() || value[i].get<double>() < 0.0) return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Parse(std::string path, std::string_view json, std::string& error) {
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // test turns into an error.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas(std::move(path)));
    // The size is optional and stays 0 by 0 when absent. It is read before the sprites because
    // each of them gets a copy of it.
    if (const auto tex = doc.find("texture"); tex != doc.end()) {
        std::array<float, 2> size{};
        if (!ReadNumbers(*tex, size)) {
            error = "\"texture\" is not [width, height]";
            return nullptr;
        }
        atlas->m_width = size[0];
        atlas->m_height = size[1];
    }
    const auto sprites = doc.find("sprites");
    if (sprites == doc.end() || !sprites->is_array()) {
        error = "\"sprites\" is not an array";
        return nullptr;
    }
    for (const auto& s : *sprites) {
        struct {
            std::string name;
            std::array<float, 4> rect{0, 0, 0, 0};
            std::array<float, 4> border{0, 0, 0, 0};
            float pixelsPerUnit = 100.0f;
            std::optional<std::array<float, 3>> colour; // red, green, blue, 0 to 255
        } desc;
        // A bare text is the short form: "btn_green" gives a sprite with an empty rect, no border
        // and 100 pixels per unit.
        if (s.is_string()) {
            desc.name = s.get<std::string>();
        } else if (s.is_object() && s.contains("name") && s["name"].is_string()) {
            desc.name = s["name"].get<std::string>();
            if (s.contains("rect") && !ReadNumbers(s["rect"], desc.rect)) {
                error = "sprite '" + desc.name + "': \"rect\" is not [x, y, width, height]";
                return nullptr;
            }
            if (s.contains("border") && !ReadNumbers(s["border"], desc.border)) {
                error = "sprite '" + desc.name + "': \"border\" is not [left, bottom, right, top]";
                return nullptr;
            }
            if (s.contains("pixelsPerUnit")) {
                const auto& ppu = s["pixelsPerUnit"];
                if (!ppu.is_number() || ppu.get<double>() <= 0.0) {
                    error = "sprite '" + desc.name + "': \"pixelsPerUnit\" is not a positive number";
                    return nullptr;
                }
                desc.pixelsPerUnit = ppu.get<float>();
            }
            if (s.contains("colour")) {
                std::array<float, 3> rgb{};
                // ReadNumbers has already refused negative channels, so only the upper bound is
                // left to test.
                if (!ReadNumbers(s["colour"], rgb) || *std::max_element(rgb.begin(), rgb.end()) > 255.0f) {
                    error = "sprite '" + desc.name + "': \"colour\" is not [red, green, blue] from 0 to 255";
                    return nullptr;
                }
                desc.colour = rgb;
            }
        } else {
            error = "a sprite is neither a name nor an object with a \"name\"";
            return nullptr;
        }
        if (desc.name.empty()) {
            error = "a sprite has an empty name";
            return nullptr;
        }
        // The name is entered before the sprite is appended, so size() is the index the sprite is
        // about to get: 2 for the third one. A failed emplace means the name is taken.
        if (!atlas->m_byName.emplace(desc.name, atlas->m_sprites.size()).second) {
            error = "sprite '" + desc.name + "' appears twice";
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = desc.name;
        sprite->texture = atlas->name();
        sprite->textureSize = Vector2(atlas->m_width, atlas->m_height);
        sprite->rect = Rect(desc.rect[0], desc.rect[1], desc.rect[2], desc.rect[3]);
        sprite->border = Vector4(desc.border[0], desc.border[1], desc.border[2], desc.border[3]);
        sprite->pixelsPerUnit = desc.pixelsPerUnit;
        // Channels are scaled from 0-255 to 0-1, so [255, 51, 0] becomes (1, 0.2, 0). Without
        // "colour" the Sprite keeps its own default.
        if (desc.colour)
            sprite->colour = Color((*desc.colour)[0] / 255.0f, (*desc.colour)[1] / 255.0f, (*desc.colour)[2] / 255.0f);
        atlas->m_sprites.push_back(std::move(sprite));
    }
    return atlas;
}

SpritePtr SpriteAtlas::GetSprite(std::string_view spriteName) const {
    const auto it = m_byName.find(std::string(spriteName));
    return it == m_byName.end() ? nullptr : m_sprites[it->second];
}

} // namespace plat
