// The match's presentation before the scene installs its entries: nothing is presented.
#include "global/src/ai/MatchPresentation.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Gives g_matchPresentation callable entries from the start, so the match needs no null checks
// before calling them. Each entry leaves a trace record, and a reset overwrites the whole table,
// installed entries included.
void NoPresentationToReset()
{
    zkCallTrace::Record("MatchPresentation::Reset");
}

// Nothing here starts the kick-off, unlike the installed opening.
void NoOpeningPresentation()
{
    zkCallTrace::Record("MatchPresentation::GameBegin");
}

void NoClosingPresentation(int winnerSide)
{
    zkCallTrace::Record("MatchPresentation::EndOfGame", static_cast<f32>(winnerSide));
}

constexpr MatchPresentation kNoPresentation{NoPresentationToReset, NoOpeningPresentation, NoClosingPresentation};

} // namespace

MatchPresentation g_matchPresentation = kNoPresentation;

void ResetMatchPresentation()
{
    g_matchPresentation = kNoPresentation;
}
