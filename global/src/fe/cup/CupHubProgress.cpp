// The cup hub's progress strip (up to sixteen round markers coloured by the user's results, a looping highlight
// on the current round) and the round message naming the coming round and the user's next opponent.
#include "global/src/fe/cup/CupHubScene.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/cup/CupHubScene_local.h"

using namespace cuphub;

namespace {

constexpr s32 kMarkers = 16;
// Must stay outside 0 to 15, the values a visible marker can have.
constexpr s32 kNoValue = -100;

const char* const kMarkerNames[kMarkers] = {
    "PROGRESS_WHITE",    "PROGRESS_WHITE2",  "PROGRESS_WHITE3",  "PROGRESS_WHITE4",
    "PROGRESS_WHITE5",   "PROGRESS_WHITE6",  "PROGRESS_WHITE7",  "PROGRESS_WHITE8",
    "PROGRESS_WHITE9",   "PROGRESS_WHITE10", "PROGRESS_WHITE11", "PROGRESS_WHITE12",
    "PROGRESS_WHITE13",  "PROGRESS_WHITE14", "PROGRESS_WHITE15", "PROGRESS_WHITE16"};

// Indexed by eHubColour, so the order has to follow that enum.
const zkColour kMarkerColours[NUM_HUB_COLOURS] = {HIGHLIGHT_COLOUR_RED, HIGHLIGHT_COLOUR_GREEN, HIGHLIGHT_COLOUR_BLUE,
                                                  HIGHLIGHT_COLOUR_YELLOW};

// Reads info without a check, so the caller must have ruled out null.
bool IsKnockoutTournament(const GameInfoManager* info)
{
    return info->IsInTournamentMode() && info->mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT;
}

// A league round's result byte as a colour: 0 won, 1 lost, 2 lost in overtime; others stay blue.
eHubColour LeagueColour(const s8* result)
{
    switch (result != nullptr ? *result : -1) {
    case 0: return HUB_COLOUR_GREEN;
    case 1: return HUB_COLOUR_RED;
    case 2: return HUB_COLOUR_YELLOW;
    default: return HUB_COLOUR_BLUE;
    }
}

// A knockout round's result: won green, lost (in overtime or not) red.
eHubColour KnockoutColour(const s8* result)
{
    switch (result != nullptr ? *result : -1) {
    case 0: return HUB_COLOUR_GREEN;
    case 1:
    case 2: return HUB_COLOUR_RED;
    default: return HUB_COLOUR_BLUE;
    }
}

// The value of each marker for n rounds: its round position, kNoValue for a marker not shown.
void MarkerValues(s32 n, bool knockoutTournament, s32 (&values)[kMarkers])
{
    for (s32& v : values)
        v = kNoValue;
    // The values are positions to compare with the current round, not always consecutive. Five
    // rounds use markers 0, 3, 6, 9 and 12 with values 0 to 4, and a sixth adds marker 15 with
    // value 5.
    switch (n) {
    case 2:
        values[0] = 0;
        values[15] = 15;
        break;
    case 3:
        values[0] = 0;
        values[7] = knockoutTournament ? 7 : 1;
        values[15] = knockoutTournament ? 15 : 2;
        break;
    case 5:
    case 6:
        for (s32 k = 0; k < 5; ++k)
            values[3 * k] = k;
        if (n == 6)
            values[15] = 5;
        break;
    case 7:
    case 9:
        // Seven rounds sit on the even markers 0 to 12 with values 0 to 6. For nine, the last two
        // markers have the values 14 and 15, the positions UpdateProgressIndicator gives the
        // knockout rounds of a GM_VORGATH_CUP.
        for (s32 i = 0; i <= 12; i += 2)
            values[i] = i / 2;
        if (n == 9) {
            values[14] = 14;
            values[15] = 15;
        }
        break;
    default:
        // Other counts use one marker per round from the left and hide the rest; more than sixteen
        // rounds are cut off at the last marker.
        for (s32 i = 0; i < kMarkers && i < n; ++i)
            values[i] = i;
        break;
    }
}

} // namespace

// Fills one colour per round in playing order, not per marker. Rounds without a result stay blue,
// as does every round in tournament mode or without a current cup.
void CupHubScene::SetRoundColours(eHubColour* colours, s32 count)
{
    for (s32 k = 0; k < count; ++k)
        colours[k] = HUB_COLOUR_BLUE;
    GameInfoManager* info = Info();
    if (info == nullptr || info->IsInTournamentMode() || info->mCurrentCup == nullptr)
        return;
    const s16 round = info->GetCurrentRoundNumber();
    if (!info->mDoingKnockout) {
        // In the first round nothing has been played, so there is no previous round to read.
        if (round == info->GetFirstRoundNumber())
            return;
        BaseCup* cup = info->mCurrentCup;
        const s32 prev = info->GetPreviousRoundNumber(round);
        // Covers rounds 0 to prev, limited by both the caller's array and the cup's own number of
        // rounds.
        for (s32 k = 0; k <= prev && k < count && k < cup->GetNumRounds(); ++k)
            colours[k] = LeagueColour(cup->GetRoundResults(k));
        return;
    }
    // In the knockout the league's results come from the previous cup and fill the first b
    // entries; the knockout's follow them. With a league of 7 rounds, the first knockout result
    // goes to entry 7 and the second to entry 8.
    BaseCup* league = info->mPreviousCup;
    const s32 b = league != nullptr ? league->GetNumRounds() : 0;
    for (s32 k = 0; k < b && k < count; ++k)
        colours[k] = LeagueColour(league->GetRoundResults(k));
    BaseCup* knockout = info->mCurrentCup;
    // The first knockout result is read only in rounds that come after it; in round -3 its entry
    // stays blue.
    if ((round == -2 || round == -1 || round == -5) && b < count)
        colours[b] = KnockoutColour(knockout->GetRoundResults(0));
    if (round == -5 && b + 1 < count)
        colours[b + 1] = KnockoutColour(knockout->GetRoundResults(1));
}

// Works out the position p of the round to show, then goes through the markers: those with a value
// below p get a result colour, and the one equal to p gets the highlight. It also refreshes the
// round message.
void CupHubScene::UpdateProgressIndicator()
{
    GameInfoManager* info = Info();
    if (info == nullptr)
        return;
    s32 n = info->GetNumRounds();
    s16 r = info->GetCurrentRoundNumber();
    // When a replay starts after a round, the strip first shows the round just played and hides
    // the message. The flag is cleared here, so the next call shows the current round.
    if (info->mDidRoundJustEnd && mDoAnimations && r != BaseCup::kRoundOver) {
        r = info->GetPreviousRoundNumber(-7);
        info->mDidRoundJustEnd = false;
        UpdateRoundMessage(true);
    } else {
        UpdateRoundMessage(false);
    }
    eHubColour colours[kMarkers];
    SetRoundColours(colours, kMarkers);

    TLComponentInstance* strip = FindComponent(ActiveSlide(), "Layer", "PROGRESS2");
    TLSlide* slide = strip != nullptr ? strip->GetActiveSlide() : nullptr;
    if (slide == nullptr)
        return;
    TLComponentInstance* highlight = FindComponent(slide, "highlite");
    if (highlight != nullptr && highlight->GetActiveSlide() != nullptr)
        highlight->GetActiveSlide()->m_uPlayMode = TLPM_LOOPING;

    const bool knockoutTournament = IsKnockoutTournament(info);
    s32 p = r;
    // These cups always use the layout for 9 or 16 markers, whatever GetNumRounds returned. League
    // rounds keep their own number as position, and the knockout rounds go to 14 and 15.
    if (info->mCurrentMode == GM_VORGATH_CUP || info->mCurrentMode == GM_SUPER_VORGATH_CUP) {
        n = info->mCurrentMode == GM_VORGATH_CUP ? 9 : 16;
        if (r == -3)
            p = 14;
        else if (r == -2 || r == -1)
            p = 15;
    } else if (knockoutTournament) {
        // Turns the negative round numbers into the marker values for two or three rounds: with
        // three, rounds -4, -3 and -2 become 0, 7 and 15.
        if (n == 2 && r == -3)
            p = 0;
        else if (n == 2 && r == -2)
            p = 15;
        else if (n == 3 && r == -4)
            p = 0;
        else if (n == 3 && r == -3)
            p = 7;
        else if (n == 3 && r == -2)
            p = 15;
    }

    // Uses n as replaced above, so the 9 and 16 marker layouts leave the joiner as it is.
    if (n == 5 || n == 7 || n == 10 || n == 14)
        if (TLComponentInstance* joiner = FindComponent(slide, "progress_joiner"))
            joiner->SetActiveSlide(n == 10 ? "10" : n == 14 ? "14" : "Slide2");

    s32 values[kMarkers];
    MarkerValues(n, knockoutTournament, values);
    const bool over = r == BaseCup::kRoundOver;
    if (over) {
        // With the cup over, p is the last marker shown, and the test below colours that marker
        // too instead of stopping before it.
        p = knockoutTournament || info->mCurrentMode == GM_VORGATH_CUP ? 15 : n - 1;
        if (highlight != nullptr)
            highlight->m_bVisible = false;
    }
    // Counts the coloured markers, since values can jump. In the nine-marker layout at position
    // 15, the marker with value 14 comes after seven others and so takes colours[7].
    s32 k = 0;
    for (s32 i = 0; i < kMarkers; ++i) {
        TLInstance* marker = FindIn(slide, kMarkerNames[i]);
        if (marker == nullptr)
            continue;
        const s32 v = values[i];
        if (v == kNoValue) {
            marker->m_bVisible = false;
            continue;
        }
        if ((v >= 0 && v < p) || (v == p && over)) {
            const eHubColour c = k < kMarkers ? colours[k] : HUB_COLOUR_INVALID;
            ++k;
            if (c >= 0 && c < NUM_HUB_COLOURS)
                marker->SetAssetColour(kMarkerColours[c]);
        }
        // Moves the one highlight onto the current round's marker; at the end of the cup it has
        // already been hidden.
        if (v == p && highlight != nullptr) {
            const zkVector3 at = *marker->GetAssetPosition();
            highlight->SetAssetPosition(at.x, at.y, at.z);
        }
    }
}

// Fills the strip's text with the coming round and the teams' names, or hides it when asked to or
// when the cup is over.
void CupHubScene::UpdateRoundMessage(bool hide)
{
    TLComponentInstance* strip = FindComponent(ActiveSlide(), "Layer", "PROGRESS2");
    TLTextInstance* text = strip != nullptr ? FindText(strip->GetActiveSlide(), "Text") : nullptr;
    GameInfoManager* info = Info();
    if (text == nullptr || info == nullptr)
        return;
    const s16 round = info->GetCurrentRoundNumber();
    if (hide || round == BaseCup::kRoundOver) {
        text->m_bVisible = false;
        return;
    }
    text->m_bVisible = true;
    WideString format;
    WideString label;
    // Rounds -4 to -1 are named, with -2 and -1 both shown as the final. Other rounds count from 0
    // and are shown from 1, so round 0 reads as 1.
    if (round >= -4 && round <= -1) {
        format = Loc(FEStringIds::kCupHubRoundKnockout);
        label = Loc(round == -4   ? FEStringIds::kStandingsQuarter
                    : round == -3 ? FEStringIds::kStandingsSemi
                                  : FEStringIds::kStandingsFinal);
    } else {
        format = Loc(FEStringIds::kCupHubRoundLeague);
        label = Number(round + 1);
    }
    // A single space stands in for each name that isn't filled in below, for instance when there
    // is no current game or the user's team is not in it.
    const u16 blank[2] = {u' ', 0};
    WideString a(blank);
    WideString b(blank);
    if (const BasicGameInfo* game = info->GetCurrentGameInfo()) {
        // With several human teams there is no single opponent, so both names are given. Otherwise
        // only the opponent is named, as b, whichever side the user's team is on.
        if (info->IsInTournamentMode() && info->GetNumHumanTeams() > 1) {
            a = Loc(GetLOCTeamName(game->mTeamIndex[0]));
            b = Loc(GetLOCTeamName(game->mTeamIndex[1]));
        } else if (game->mTeamIndex[0] == info->GetUserSelectedCupTeam()) {
            b = Loc(GetLOCTeamName(game->mTeamIndex[1]));
        } else if (game->mTeamIndex[1] == info->GetUserSelectedCupTeam()) {
            b = Loc(GetLOCTeamName(game->mTeamIndex[0]));
        }
    }
    // The text is built in a member buffer, which outlives the local strings used here.
    FECopyText(mProgressBuffer, Format(format, label, a, b));
    text->SetString(mProgressBuffer);
}
