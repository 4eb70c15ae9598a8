// The team at a kick-off: its controllers bound again, its players on their kick-off spots and what was playing
// during the last phase of play stopped.
#include "global/src/ai/cTeam.h"

#include "engine/global/src/effects/EmissionManager.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/FormationManager.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr float kGoalieKickoffX = 18.0f; // metres from the centre spot, on the goalkeeper's own half
// A full turn is 65536 in these 16-bit angles, so half turn minus facing reflects a direction
// across the y axis. A facing of 0 becomes 32768, which points the opposite way along x.
constexpr u16 kHalfTurn = 32768;

// Facings at kick-off per kick-off slot (16-bit angles).
const u16 g_aAdvantagePlayerFacingDirections[5] = {180, 180, 180, 180, 0};
const u16 g_aNeutralPlayerFacingDirections[5] = {0, 0, 0, 0, 0};

// The world sounds that may still play when play stops.
const eWorldSFX kLingeringWorldSounds[] = {
    WORLDSFX_FILTER_START,       BALLSFX_KICK_S2S_FLAME,  STADSFX_GEN_CAMERA_SHAKE,
    STADSFX_GEN_FIREWORKS_FLOOR, STADSFX_PIPE_STEAM_LOOP, BALLSFX_PASS_PERFECT_FLY,
};
const eWorldSFX kLingeringPowerupSounds[] = {
    PWRUPSFX_BOMB_ACTIVATE,    PWRUPSFX_PUCK_BARBO_MOVE, PWRUPSFX_PUCK_FREEZE_MOVE, PWRUPSFX_PUCK_GREEN_MOVE,
    PWRUPSFX_PUCK_RED_MOVE,    PWRUPSFX_PUCK_GEN_MOVE,   PWRUPSFX_SNAPJAW_MOVE,
};

// Overtime counts as play, and without a game the answer is no. UpdateControllers relies on this
// to keep a goalkeeper from taking a controller outside play.
bool InPlay()
{
    return g_pGame != nullptr &&
           (g_pGame->m_eGameState == cGame::GS_GAMEPLAY || g_pGame->m_eGameState == cGame::GS_OVERTIME);
}

// A sidekick plays with its captain's style: the values it copies from the captain's tuning.
void CopyCaptainStyle(FielderTweaks& to, const FielderTweaks& from)
{
    // The values are written into the sidekick's own tuning object field by field, so whatever is
    // not listed here keeps the sidekick's value. Repeating the copy at the next kick-off gives
    // the same result.
    to.fAggression = from.fAggression;
    to.fPassing = from.fPassing;
    to.fDekeing = from.fDekeing;
    to.fShotMinSpeed = from.fShotMinSpeed;
    to.fShotMaxSpeed = from.fShotMaxSpeed;
    to.fShotChipMinSpeed = from.fShotChipMinSpeed;
    to.fShotChipMaxSpeed = from.fShotChipMaxSpeed;
    to.fPassGroundSpeedMax = from.fPassGroundSpeedMax;
    to.fPassGroundSpeedMin = from.fPassGroundSpeedMin;
    to.fPassVolleySpeedMax = from.fPassVolleySpeedMax;
    to.fPassVolleySpeedMin = from.fPassVolleySpeedMin;
}

} // namespace

// Works in two passes: each of the four pads is first released or bound according to the side it
// plays on, then one pad may move to the ball owner. A binding that is already right is left
// alone, so a caller wanting a fresh distribution must release the players first, as
// ResetCharacters does.
void cTeam::UpdateControllers()
{
    // Without the manager no pad counts as playing here, so the loop releases those still bound to
    // this team.
    const GameInfoManager* info = GameInfoManager::Exists() ? GameInfoManager::Instance() : nullptr;
    for (int c = 0; c < 4; ++c) {
        cAIPad* pad = &AIPadManager::mAIPads[c];
        const bool playsHere = info != nullptr && info->GetPlayingSide(static_cast<unsigned short>(c)) == m_nSide;
        cPlayer* bound = nullptr;
        cPlayer* free = nullptr;
        // One scan finds both the player holding this pad and the first player without one. It is
        // repeated for each pad because earlier rounds change the bindings: a player released from
        // pad 0 can be picked up by pad 1.
        for (cPlayer* p : m_pPlayers) {
            if (p == nullptr)
                continue;
            if (bound == nullptr && p->m_pController == pad)
                bound = p;
            if (free == nullptr && p->m_pController == nullptr)
                free = p;
        }
        if (!playsHere) {
            if (bound != nullptr)
                bound->SetAIPad(nullptr);
        } else if (bound == nullptr && free != nullptr) {
            // The lowest free slot gets the pad. When every player already has one, the pad stays
            // unbound.
            free->SetAIPad(pad);
        }
    }

    // The owner of the ball takes a controller of its team (a goalkeeper only in play).
    cPlayer* owner = g_pBall != nullptr ? g_pBall->m_pOwner : nullptr;
    if (owner == nullptr || owner->m_pController != nullptr || (owner->m_eClassType == GOALIE && !InPlay()))
        return;
    // The ball is shared by both teams, so its owner may be an opponent, who must not receive one
    // of this team's pads.
    if (std::find(std::begin(m_pPlayers), std::end(m_pPlayers), owner) == std::end(m_pPlayers))
        return;
    // The first player in slot order that has a pad gives it up, and only one pad moves. With no
    // pad on the team the owner stays without one.
    for (cPlayer* p : m_pPlayers) {
        if (p != nullptr && p->m_pController != nullptr) {
            // Read before the release, because the pad is known here only through the player that
            // is about to lose it.
            cAIPad* pad = p->m_pController;
            p->SetAIPad(nullptr);
            owner->SetAIPad(pad);
            return;
        }
    }
}

// Controllers are settled first because the choice of who stands on the first spot depends on
// them. Placement and clean-up of each player follow, and effects, sounds and the power-up timer
// come last.
void cTeam::ResetCharacters()
{
    // UpdateControllers keeps existing bindings, so releasing everybody first makes it hand out
    // the pads again from the lowest slot.
    for (cPlayer* p : m_pPlayers)
        if (p != nullptr)
            p->SetAIPad(nullptr);
    UpdateControllers();

    // A human kicks off: when the captain has no controller, the first player with one takes its spot.
    cPlayer* slots[5];
    // The swap below works on a copy, so players trade only kick-off spots and facings while
    // m_pPlayers keeps its order.
    std::copy(std::begin(m_pPlayers), std::end(m_pPlayers), slots);
    cPlayer* captain = m_pPlayers[0];
    // This happens when UpdateControllers has moved the captain's pad to the ball owner. With a
    // single pad and the owner in slot 2, slots 0 and 2 trade spots.
    if (captain != nullptr && captain->m_pController == nullptr) {
        for (int i = 1; i < 5; ++i) {
            if (slots[i] != nullptr && slots[i]->m_pController != nullptr) {
                std::swap(slots[0], slots[i]);
                break;
            }
        }
    }

    // The side that conceded last kicks off with the advantage.
    const cTeam* other = GetOtherTeam();
    // With no game or no other team the kick-off is neutral.
    const bool advantage = g_pGame != nullptr && other != nullptr && g_pGame->m_nLastTeamToScore == other->m_nSide;
    const FormationSpec* formation = FormationManager::GetKickoffFormationSpec(
        advantage ? FORMATION_OFF_DEF_KICKOFF_ADVANTAGE : FORMATION_OFF_DEF_KICKOFF_NEUTRAL);
    const u16* facings = advantage ? g_aAdvantagePlayerFacingDirections : g_aNeutralPlayerFacingDirections;
    const cNet* otherNet = GetOtherNet();
    // True when this team attacks towards negative x. A missing net counts as not mirrored.
    const bool mirrored = otherNet != nullptr && otherNet->m_v3NetLocation.x < 0.0f;
    // Taken from the fielder slot and not from slots[0], which may hold another player after the
    // swap.
    const cFielder* captainFielder = GetFielder(0);
    const auto* captainTweaks =
        captainFielder != nullptr ? static_cast<const FielderTweaks*>(captainFielder->m_pTweaks) : nullptr;

    for (int s = 0; s < 5; ++s) {
        cPlayer* p = slots[s];
        if (p == nullptr)
            continue;
        // The default spot, kept by slots beyond the formation's positions. It lies on the team's
        // own half: x is 18 when the other net is at negative x, otherwise -18.
        zkVector3 position = {{{mirrored ? kGoalieKickoffX : -kGoalieKickoffX, 0.0f, 0.0f}}};
        if (s < FormationSpec::kNumPositions) {
            zkVector2 spot;
            formation->m_Positions[s].GetLocationForTeam(spot, m_nSide);
            position.Set(spot.x, spot.y, 0.0f);
        }
        u16 facing = facings[s];
        // The two sides are treated differently: a mirrored team has its facing reflected and
        // keeps y, the other keeps its facing and has y negated.
        if (mirrored)
            facing = static_cast<u16>(kHalfTurn - facing);
        else
            position.y = -position.y;

        p->SetPosition(position);
        p->SetFacingDirection(facing);
        // Movement and desired directions get the same angle as the facing, so none of them still
        // points where the last phase of play left it.
        p->m_aActualMovementDirection = facing;
        p->ResetDesiredDirections(facing);
        p->m_ePositionSeekState = PSS_ARRIVED;
        p->ResetEffects();
        p->EndBlur();
        if (p->m_eClassType == FIELDER) {
            auto* f = static_cast<cFielder*>(p);
            f->ClearQueuedDesire();
            f->CleanUpDesire();
            f->CleanUpAction();
            f->ClearTimers();
            f->ClearPowerupAnimState();
            // The captain is excluded by both tests, so its tuning is only ever the source. Both
            // tuning pointers must exist before the copy.
            if (!f->IsCaptain() && f != captainFielder && captainTweaks != nullptr && f->m_pTweaks != nullptr)
                CopyCaptainStyle(*static_cast<FielderTweaks*>(f->m_pTweaks), *captainTweaks);
        }
        // After the clears, so that the whistle's action is the one that stays.
        p->InitActionPostWhistle();
    }

    StopGameplayEffectsAndSounds();
    mfPowerupTimer = 0.0f;
}

// The sound lists and the character ids are not tied to one team, so a reset of either team stops
// these for the whole match. Only the player loop is limited to this team.
void cTeam::StopGameplayEffectsAndSounds()
{
    for (cPlayer* p : m_pPlayers) {
        if (p == nullptr)
            continue;
        // The class type is checked first because the cast is valid only for fielders; the tracked
        // sounds are stopped for goalkeepers too.
        if (p->m_eClassType == FIELDER)
            static_cast<cFielder*>(p)->CleanUpPowerupEffect();
        p->StopPlayingAllTrackedSFX();
    }
    for (eWorldSFX sound : kLingeringWorldSounds)
        g_matchSounds.Stop(MatchSoundPlayer::Stadium, sound);
    for (eWorldSFX sound : kLingeringPowerupSounds)
        g_matchSounds.Stop(MatchSoundPlayer::Powerup, sound);
    for (u32 id = 0; id < kNumCharacters; ++id)
        EmissionManager::Destroy(id, nullptr);
}
