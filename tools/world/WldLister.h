// A text listing of a world file (".wld"), for the zklist tool and the tests.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>

// One line per record in file order: its kind, name, hash and position, with the fields of its kind (an object's
// model, flags, layer and radius; a light's intensity, colour and emit flags); the physics container as its
// element count. A short record or a damaged chunk gives an "Error: " line and ends the listing.
std::string ListWorldFile(const u8* pData, size_t size);
