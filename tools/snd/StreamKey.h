// Keys of the stream-name list for stream ids fixed in the game: a readable prefix and a short suffix chosen so
// that the key's lower-case name hash is the id.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>

// The prefix followed by up to seven characters of a-z, 0-9 and '_' whose lower-case hash is `id`; empty when the
// prefix is not lower-case letters, digits and '_' or no suffix is found.
std::string StreamKeyForId(const std::string& prefix, u32 id);
