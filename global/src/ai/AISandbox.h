// The AI's shared scratch space for one match: CreateGame creates the instance and DestroyGame destroys it.
// (Stand-in until the AI lands: an empty singleton.)
#pragma once

#include "engine/global/src/core/zkSingleton.h"

class AISandbox : public zkSingleton<AISandbox> {};
