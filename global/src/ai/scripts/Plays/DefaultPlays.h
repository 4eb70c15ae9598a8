// The default plays' decision trees and abort functions, one pair per situation, shared by the twelve plays of
// that situation. (Stand-ins until the plays land: the trees queue nothing and answer 0; nothing aborts.)
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;

namespace Fuzzy {
FuzzyVariant DefaultOffensivePlay(cDecisionEntity* entity);
FuzzyVariant AbortOffensivePlay(cDecisionEntity* entity);
FuzzyVariant DefaultDefencePlay(cDecisionEntity* entity);
FuzzyVariant AbortDefencePlay(cDecisionEntity* entity);
FuzzyVariant DefaultLoosePlay(cDecisionEntity* entity);
FuzzyVariant AbortLoosePlay(cDecisionEntity* entity);
} // namespace Fuzzy
