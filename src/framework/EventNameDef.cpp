/*
 * Joins the shared prefix and a prop type's name into that prop's event name: "Rake" gives
 * "REFRESH_PROPNUMRake".
 */
#include "framework/EventNameDef.h"

namespace game {

std::string EventNameDef::RefreshPropNum(std::string_view propTypeName) {
    std::string name(REFRESH_PROP_STATE);
    name += propTypeName;
    return name;
}

} // namespace game
