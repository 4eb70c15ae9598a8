// The AI's shared scratch space for one match: CreateGame creates the instance and DestroyGame destroys it.
// It holds nothing: the match's AI keeps its state in the teams, the fielders and the AI's random state.
#pragma once

#include "engine/global/src/core/zkSingleton.h"

class AISandbox : public zkSingleton<AISandbox> {};
