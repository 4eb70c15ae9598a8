// The one writer of the card's banner and icon texture files: a file holding one direct-colour image (16-bit
// opaque colour, big-endian), laid out so the game finds it: the word at byte 8 is the image table, its first
// word the image header, the header's word at byte 8 the pixel data.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// A texture file of one `width` x `height` image of `pixels` (2 bytes each, as stored).
std::vector<u8> CardArtBytes(u16 width, u16 height, const std::vector<u8>& pixels);
// The same from a readable source: "size W H", "top RRGGBB" and "bottom RRGGBB" lines give a vertical gradient;
// '#' starts a comment. False, with `error` set, on a bad line or a missing size.
bool CardArtFromSource(const std::string& text, std::vector<u8>& out, std::string& error);
