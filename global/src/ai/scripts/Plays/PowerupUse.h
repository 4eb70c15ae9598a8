// A side's power-up in the default plays: whether the fielder the tree runs for uses its side's current power-up
// (queued as USE_POWERUP with the kind, and the opponent to throw at for the thrown kinds), and whom to throw at,
// for the offensive carrier, a defender and a loose-ball chaser. The Snapjaw needs no reason: it is weighed in
// every situation at the caller's confidence.
#pragma once

#include "global/src/ai/FuzzyVariant.h"

class cDecisionEntity;
class cTeam;

namespace Fuzzy {
// Sub-trees called at `confidence`, each returning its best confidence.
FuzzyVariant UsePowerupOffensive(float confidence, cDecisionEntity* entity);
FuzzyVariant UsePowerupDefensive(float confidence, cDecisionEntity* entity);
FuzzyVariant UsePowerupLoose(float confidence, cDecisionEntity* entity);

// The opposing fielder to throw at (FT_PLAYER, the lower slot on ties), or not set with confidence 0 when none
// qualifies. The team is not consulted: the candidates are the other team's four fielders.
FuzzyVariant GetPowerupTargetOffensive(cTeam* team); // one marking the carrier, near it or closing on it
FuzzyVariant GetPowerupTargetDefensive(cTeam* team); // the threat to the own net, else a near one on the ball
FuzzyVariant GetPowerupTargetLoose(cTeam* team);     // the chaser nearest the ball
} // namespace Fuzzy
