#pragma once
// Shortcuts to the cultures the number and date tests check their formats in.

#include "platform/sys/Culture.h"

namespace testing_support {

inline const plat::Culture& En() {
    return plat::Culture::Get("en-US");
}
inline const plat::Culture& Id() {
    return plat::Culture::Get("id-ID");
}
inline const plat::Culture& Pt() {
    return plat::Culture::Get("pt-BR");
}

} // namespace testing_support
