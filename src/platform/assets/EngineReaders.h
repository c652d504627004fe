#pragma once
// Template readers of the engine's and the UI toolkit's components, built into the registry.

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Sprite.h"

#include <functional>
#include <string>

#include <memory>

namespace plat {

// An animator controller from its authored JSON ("clips", "states", "parameters", "transitions",
// "defaultState"); throws on a value of the wrong shape (the caller reports it).
std::shared_ptr<const AnimatorController> ReadAnimatorController(const Json& controller);

void RegisterEngineReaders();
// The UI toolkit's readers (canvas, rect transform, images, texts, buttons, toggles, layouts).
void RegisterUiReaders();
// Where an Image's authored "sprite" name is looked up (the game's sprite table); unset, sprites stay empty.
void SetTemplateSpriteResolver(std::function<SpritePtr(const std::string&)> resolver);
// The sprite of that name through the installed source, or null.
SpritePtr ResolveTemplateSprite(const std::string& name);

} // namespace plat
