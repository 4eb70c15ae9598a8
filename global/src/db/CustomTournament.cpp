// The custom tournament's ownership of its cup.
#include "global/src/db/CustomTournament.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"

#include <algorithm>
#include <new>

namespace {

// Gives every cup type the same signature for the table below. The memory comes from zkMalloc, so
// a cup is released by an explicit destructor call and zkFree, not by delete.
template <typename CupType>
BaseCup* NewCup()
{
    return new (zkMalloc(sizeof(CupType), 8, false)) CupType();
}

// Every cup a tournament can build.
struct Choice {
    eTournamentMode mMode;
    int mTeams;
    int mMeetings; // 0 for a knockout
    BaseCup* (*mpMake)();
};
const Choice kChoices[] = {
    {TM_LEAGUE, 3, 1, NewCup<Cup<3, 3>>},    {TM_LEAGUE, 4, 1, NewCup<Cup<4, 3>>},
    {TM_LEAGUE, 5, 1, NewCup<Cup<5, 5>>},    {TM_LEAGUE, 6, 1, NewCup<Cup<6, 5>>},
    {TM_LEAGUE, 7, 1, NewCup<Cup<7, 7>>},    {TM_LEAGUE, 8, 1, NewCup<Cup<8, 7>>},
    {TM_LEAGUE, 3, 2, NewCup<Cup<3, 6>>},    {TM_LEAGUE, 4, 2, NewCup<Cup<4, 6>>},
    {TM_LEAGUE, 5, 2, NewCup<Cup<5, 10>>},   {TM_LEAGUE, 6, 2, NewCup<Cup<6, 10>>},
    {TM_LEAGUE, 7, 2, NewCup<Cup<7, 14>>},   {TM_LEAGUE, 8, 2, NewCup<Cup<8, 14>>},
    {TM_KNOCKOUT, 4, 0, NewCup<Knockout<4>>}, {TM_KNOCKOUT, 8, 0, NewCup<Knockout<8>>}};

} // namespace

CustomTournament::CustomTournament()
{
    // The save area fits the largest cup a tournament can build, whatever the choice.
    for (const Choice& choice : kChoices) {
        // Each trial cup passes through ReleaseCup, so m_cupSerial already stands at 14 when the
        // constructor ends. The largest image is that of Cup<8, 14>, 2345 bytes.
        m_cup = choice.mpMake();
        m_largestCupSize = std::max(m_largestCupSize, static_cast<s32>(m_cup->GetSaveDataSize()));
        ReleaseCup();
    }
}

CustomTournament::~CustomTournament()
{
    ReleaseCup();
}

void CustomTournament::ReleaseCup()
{
    // A second call finds null and does nothing, so the serial counts only cups that really
    // existed.
    if (m_cup != nullptr) {
        m_cup->~BaseCup();
        zkFree(m_cup);
        m_cup = nullptr;
        ++m_cupSerial;
    }
}

BaseCup* CustomTournament::ConstructCup()
{
    ReleaseCup();
    m_cupConstructed = false;
    // At most one entry may match, since the loop runs on and a second match would overwrite the
    // first cup's pointer. A league of 6 teams with 2 meetings picks Cup<6, 10>; a knockout
    // ignores the meetings.
    for (const Choice& choice : kChoices)
        if (choice.mMode == m_tournMode && choice.mTeams == m_numTeams &&
            (m_tournMode == TM_KNOCKOUT || choice.mMeetings == m_numGamesPerTeam))
            m_cup = choice.mpMake();
    if (m_cup == nullptr) {
        zkPrintf("Error: no tournament cup for mode %d, %d teams, %d meetings\n", m_tournMode, m_numTeams,
                 m_numGamesPerTeam);
        return nullptr;
    }
    zkPrintf("Tournament Cup Constructed\n");
    m_cupConstructed = true;
    return m_cup;
}

// Writes only what the current cup needs: with a Knockout<4>, 7 + 382 bytes, leaving the rest of
// the area untouched.
void CustomTournament::SerializeData(void* dst) const
{
    zkBEWriter out(dst, kHeaderSize);
    out.S32(m_tournMode);
    out.U8(m_numTeams);
    out.U8(m_numGamesPerTeam);
    out.Bool(m_cupConstructed && m_cup != nullptr);
    if (m_cupConstructed && m_cup != nullptr)
        m_cup->SerializeData(static_cast<u8*>(dst) + kHeaderSize);
}

void CustomTournament::DeserializeData(const void* src)
{
    zkBEReader in(src, kHeaderSize);
    m_tournMode = static_cast<eTournamentMode>(in.S32());
    m_numTeams = in.U8();
    m_numGamesPerTeam = in.U8();
    const bool constructed = in.Bool();
    // The old cup goes even when the image holds none. The choice is read before this because
    // ConstructCup picks the cup type from it.
    ReleaseCup();
    m_cupConstructed = false;
    if (constructed && ConstructCup() != nullptr)
        m_cup->DeserializeData(static_cast<const u8*>(src) + kHeaderSize);
}
