// Debug output: the plain debug print and the debug break.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The engine's debug print. The running game keeps no log: output is discarded.
void zkPrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// An impossible state: reports and stops the program.
[[noreturn]] void zkBreak();
