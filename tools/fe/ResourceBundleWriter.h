// The writer of front-end resource bundles (".Res", ".Dmn"): a bundle archive whose entries are texture records,
// each stored under the lower name hash of its texture, the hash front-end packages refer to it by.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// Builds the bundle from a texture manifest (the format of the graphics textures, tools/gl/GlSource.h). Texture
// names must be lower case and unique: false, with the reason in *pError, for a bad line, an upper-case name or
// two textures of one hash.
bool BuildResourceBundle(const std::string& manifestPath, std::vector<u8>* pOut, std::string* pError);
