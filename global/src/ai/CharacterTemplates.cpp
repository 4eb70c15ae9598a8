// The ten characters of a match (stand-in: passive fielders and goalkeepers without models, skeleton or body).
#include "global/src/ai/CharacterTemplates.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/cFielder.h"
#include "global/src/ai/cTeam.h"
#include "global/src/triggers/OrvaneAnimTagScriptInterpreter.h"

namespace {
void DeleteCharacters()
{
    for (cCharacter*& c : g_pCharacters) {
        delete c;
        c = nullptr;
    }
}
} // namespace

void CreateCharacters()
{
    DeleteCharacters();
    // The match's one animation-tag interpreter exists before any character's triggers are set up.
    CreateAnimScriptInterp(true);
    for (int i = 0; i < kNumCharacters; ++i) {
        const s32 side = i / 5;
        cPlayer* p;
        if (i == 4 || i == 9)
            p = NewGoalie(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        else
            p = NewFielder(i % 5, side, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        p->mIndex = i;
        g_pCharacters[i] = p;
        // Each player joins its team (characters 0-4 the home side, 5-9 the away side) when the match has one.
        if (cTeam* team = g_pTeams[side]) {
            p->m_pTeam = team;
            team->SetPlayer(p, i % 5);
        }
    }
}

void DestroyCharacters()
{
    zkCallTrace::Record("DestroyCharacters");
    DestroyAnimScriptInterp();
    for (cTeam* team : g_pTeams)
        if (team != nullptr)
            for (int i = 0; i < 5; ++i)
                team->SetPlayer(nullptr, i);
    DeleteCharacters();
}
