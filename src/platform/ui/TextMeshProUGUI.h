#pragma once
// TextMeshProUGUI: the rich text-mesh control (a separate kind from the plain Text, so that look-ups by kind
// tell them apart). Headless it keeps the same fields as Text.

#include "platform/ui/Text.h"

namespace plat {

class TextMeshProUGUI : public TextBase {};

} // namespace plat
