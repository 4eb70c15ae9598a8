// Name hashes and plain text helpers. Both hashes are stored in tables and data files: keep them bit-exact.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// h = 0xFFFFFFFF; for each byte (unsigned): h = h * 33 + byte. "" -> 0xFFFFFFFF, "abc" -> 0x11D45.
u32 zkStringHash(const char* str);
// The same over the text with A-Z lowered (other bytes, 0x80-0xFF included, unchanged).
u32 zkStringLowerHash(const char* str);
