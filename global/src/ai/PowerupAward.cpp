// The power-up tables, their stadium set-up, the award and the sounds.
#include "global/src/ai/PowerupAward.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/physics/PhysicsObject.h"
#include "global/src/ai/AIUtil.h"
#include "global/src/ai/CharacterTweaks.h"
#include "global/src/ai/GameTweaks.h"
#include "global/src/ai/MatchHazards.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/MatchSounds.h"
#include "global/src/ai/PowerupKinds.h"
#include "global/src/ai/Fielder.h"
#include "global/src/ai/cGame.h"
#include "global/src/ai/cTeam.h"
#include "global/src/db/GameInfoManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// Decides which power-up a team wins and how many, lends model clones to thrown objects and plays
// the power-up sounds. For an award, weights and score become running totals, a random roll picks
// a kind from them, a second draw picks the count, and the team receives both. InitializePowerups
// must have run for the current stadium before TakePowerupModel can lend a clone, and
// ReturnPowerupModel makes the clone available again. Sounds are looked up by kind and event and
// sent through g_matchSounds, so they follow whatever entries are installed at that moment.
PowerupBase* g_pPowerups[kNumPowerupSlots] = {};
PowerupModelPool powerupModelPool;

// Each kind's object memory: one block of 16 slots at first, growing by 16.
BasicSlotPool<GreenPuck> m_GreenPuckSlotPool(16, 16);
BasicSlotPool<RedPuck> m_RedPuckSlotPool(16, 16);
BasicSlotPool<BarboPuck> m_BarboPuckSlotPool(16, 16);
BasicSlotPool<FreezePuck> m_FreezePuckSlotPool(16, 16);
BasicSlotPool<Slick> m_SlickSlotPool(16, 16);
BasicSlotPool<Fusebug> m_FusebugSlotPool(16, 16);

// PlaySound indexes this table directly with the kind and the event, so rows must stay in
// ePowerUpType order and columns in ePowerupSound order. An entry of -1 makes the event silent for
// that kind.
const s32 powerupSounds[POWERUP_NUM_TYPES][PWRUP_SOUND_NUM] = {
    // acquire, activate, in effect, hit, bounce wall, bounce ground, explode, end
    {PWRUPSFX_PUCK_GREEN_ACQUIRE, PWRUPSFX_PUCK_GREEN_ACTIVATE, PWRUPSFX_PUCK_GREEN_MOVE, PWRUPSFX_PUCK_GREEN_HIT,
     PWRUPSFX_PUCK_GREEN_BOUNCE_WALL, PWRUPSFX_PUCK_GREEN_BOUNCE_GROUND, PWRUPSFX_BOMB_HIT, PWRUPSFX_PUCK_GEN_SHATTER},
    {PWRUPSFX_PUCK_RED_ACQUIRE, PWRUPSFX_PUCK_RED_ACTIVATE, PWRUPSFX_PUCK_RED_MOVE, PWRUPSFX_PUCK_RED_HIT,
     PWRUPSFX_PUCK_RED_BOUNCE_WALL, PWRUPSFX_PUCK_RED_BOUNCE_GROUND, PWRUPSFX_BOMB_HIT, PWRUPSFX_PUCK_GEN_SHATTER},
    {PWRUPSFX_PUCK_BARBO_ACQUIRE, PWRUPSFX_PUCK_BARBO_ACTIVATE, PWRUPSFX_PUCK_BARBO_MOVE, PWRUPSFX_PUCK_BARBO_HIT,
     PWRUPSFX_PUCK_BARBO_BOUNCE_WALL, PWRUPSFX_PUCK_BARBO_BOUNCE_GROUND, -1, PWRUPSFX_PUCK_GEN_SHATTER},
    {PWRUPSFX_PUCK_FREEZE_ACQUIRE, PWRUPSFX_PUCK_FREEZE_ACTIVATE, PWRUPSFX_PUCK_FREEZE_MOVE, PWRUPSFX_PUCK_FREEZE_HIT,
     PWRUPSFX_PUCK_FREEZE_BOUNCE_WALL, PWRUPSFX_PUCK_FREEZE_BOUNCE_GROUND, PWRUPSFX_BOMB_HIT,
     PWRUPSFX_PUCK_GEN_SHATTER},
    {PWRUPSFX_BANA_ACQUIRE, PWRUPSFX_BANA_ACTIVATE, -1, PWRUPSFX_BANA_HIT, PWRUPSFX_BANA_BOUNCE, PWRUPSFX_BANA_BOUNCE,
     PWRUPSFX_BOMB_HIT, PWRUPSFX_BANA_HIT},
    // The bomb's row keeps its own order: its activate entry is its movement sound, its in-effect entry its
    // activation sound.
    {PWRUPSFX_BOMB_ACQUIRE, PWRUPSFX_BOMB_MOVE, PWRUPSFX_BOMB_ACTIVATE, PWRUPSFX_BOMB_END, -1, -1, PWRUPSFX_BOMB_HIT,
     PWRUPSFX_BOMB_HIT},
    {PWRUPSFX_SNAPJAW_ACQUIRE, PWRUPSFX_SNAPJAW_ACTIVATE, PWRUPSFX_SNAPJAW_MOVE, PWRUPSFX_SNAPJAW_HIT, -1,
     PWRUPSFX_SNAPJAW_BOUNCE, -1, -1},
    {PWRUPSFX_MUSH_ACQUIRE, PWRUPSFX_MUSH_ACTIVATE, -1, -1, -1, -1, -1, PWRUPSFX_MUSH_END},
    {PWRUPSFX_AEGIS_ACQUIRE, PWRUPSFX_AEGIS_ACTIVATE, -1, PWRUPSFX_AEGIS_HIT, -1, -1, -1, PWRUPSFX_AEGIS_END},
};

namespace {

// The master model of each thrown kind, in ePowerUpType order, and the order the pool rows are filled in.
const char* const kMasterModels[kNumThrownPowerupKinds] = {"gameplay/greenpuck", "gameplay/redpuck",
                                                           "gameplay/spikepuck", "gameplay/bluepuck",
                                                           "gameplay/slick",     "gameplay/fusebug"};
// The order decides the generated names, not the rows. With all masters present the freeze puck's
// clones are numbered 0 to 24 and the barbo puck's 25 to 49, while their rows still follow the
// kind's value. Reordering the list therefore changes the name hashes the clones are added under.
const ePowerUpType kFillOrder[kNumThrownPowerupKinds] = {POWERUP_FREEZE_PUCK, POWERUP_BARBO_PUCK,
                                                         POWERUP_GREEN_PUCK,  POWERUP_RED_PUCK,
                                                         POWERUP_SLICK,       POWERUP_FUSEBUG};

bool IsThrownKind(ePowerUpType kind)
{
    return kind >= 0 && kind < kNumThrownPowerupKinds;
}

// Ends the registrations of the pool's clones in the current world and deletes them.
void ReleaseModels(PowerupModelPool& pool)
{
    for (int i = 0; i < kNumPowerupModels; ++i) {
        // The registration has to end first, because its hash is read from the clone that the next
        // statement deletes.
        if (pool.mObjs[i] != nullptr)
            g_matchScene.RemoveDrawable(g_matchScene.DrawableHash(pool.mObjs[i]));
        g_matchScene.DeleteDrawable(pool.mObjs[i]);
        pool.mObjs[i] = nullptr;
        // Marked as not free, so a row that is not filled again, for want of its master, offers
        // nothing to TakePowerupModel.
        pool.mFree[i] = 0;
    }
    pool.mNum = 0;
}

// ---- Award ----

bool PowerupsSwitchedOff()
{
    // Without a game database the option cannot be read and power-ups count as switched on.
    return GameInfoManager::Exists() && !GameInfoManager::Instance()->GetGameplayOptions()->PowerUps;
}

bool SlotEmpty(const PowerUpTeamType& slot)
{
    return slot.eType == POWERUP_NONE;
}

// The chained biter may not be awarded while either team holds one or the stadium's biter or villain is out.
bool BiterBlocked()
{
    // Both teams' slots are searched, so a biter waiting unused in the opponent's list blocks the
    // award too.
    for (const cTeam* team : g_pTeams)
        if (team != nullptr)
            for (const PowerUpTeamType& slot : team->m_ePowerupList)
                if (slot.eType == POWERUP_SNAPJAW)
                    return true;
    const MatchBiter* biter = MatchHazards::Biter();
    const MatchVillain* villain = MatchHazards::Villain();
    return (biter != nullptr && !biter->IsHidden()) ||
           (villain != nullptr && villain->GetState() != VORGATH_STATE_HIDDEN);
}

// The score term: the own lead (negative when trailing) zeroed within the minimum, clamped to the maximum, squared
// with its sign.
int ScoreTerm(const cTeam& team, const GameTweaks& tweaks)
{
    const cTeam* other = team.GetOtherTeam();
    int d = team.m_nScore - (other != nullptr ? other->m_nScore : 0);
    if (std::abs(d) <= tweaks.nScoreDifferenceMinimum) {
        d = 0;
    } else {
        // std::clamp needs its lower bound at or below its upper one; a negative maximum from the
        // tuning would break that, so it is raised to 0.
        const int limit = std::max(tweaks.nScoreDifferenceMaximum, 0);
        d = std::clamp(d, -limit, limit);
    }
    // Squaring makes a large gap weigh far more than a small one. With a minimum of 1 and a
    // maximum of 4, a lead of 1 gives 0, trailing by 3 gives -9, and trailing by 6 is first
    // clamped to -4 and gives -16.
    return d * std::abs(d);
}

} // namespace

CustomPowerups CurrentCustomPowerups()
{
    return GameInfoManager::Exists() ? GameInfoManager::Instance()->GetCheatOptions()->mCustomPowerups : CP_OFF;
}

const FielderTweaks* PowerupTweaksOf(const cFielder* fielder)
{
    // The cast relies on a fielder's m_pTweaks pointing to FielderTweaks. A fielder without tweaks
    // yields null, just as a null fielder does, so callers need one test.
    return fielder != nullptr ? static_cast<const FielderTweaks*>(fielder->m_pTweaks) : nullptr;
}

PowerupModelPool::~PowerupModelPool()
{
    for (DrawableObject*& model : mObjs) {
        g_matchScene.DeleteDrawable(model);
        model = nullptr;
    }
}

void BuildPowerupAwardThresholds(const cTeam& team, const GameTweaks& g, int (&T)[10], int* scoreTerm)
{
    const int s = ScoreTerm(team, g);
    if (scoreTerm != nullptr)
        *scoreTerm = s;
    // The user's options zeroed the game weights of the kinds they switch off; the characters' weights add as
    // they are. The aegis and the chained biter have game weights only.
    const FielderTweaks* captain = PowerupTweaksOf(team.GetFielder(0));
    const FielderTweaks* sidekick = PowerupTweaksOf(team.GetFielder(1));
    // The member pointer reads the same field from captain and sidekick; whichever of them is
    // missing adds 0 to the game's weight.
    const auto weight = [captain, sidekick](s32 game, s32 FielderTweaks::*character) {
        return game + (captain != nullptr ? captain->*character : 0) + (sidekick != nullptr ? sidekick->*character : 0);
    };
    const int red = weight(g.nChanceForRedPuck, &FielderTweaks::nChanceForRedPuck);
    const int green = weight(g.nChanceForGreenPuck, &FielderTweaks::nChanceForGreenPuck);
    const int barbo = weight(g.nChanceForBarboPuck, &FielderTweaks::nChanceForBarboPuck);
    const int freeze = weight(g.nChanceForFreezePuck, &FielderTweaks::nChanceForFreezePuck);
    const int tonic = weight(g.nChanceForTonic, &FielderTweaks::nChanceForTonic);
    const int slick = weight(g.nChanceForSlick, &FielderTweaks::nChanceForSlick);
    const int bomb = weight(g.nChanceForFusebug, &FielderTweaks::nChanceForFusebug);
    // A trailing team has a negative s, so subtracting it raises the chance. While blocked, the
    // score term is left out as well; otherwise a trailing team could still win the biter.
    const int biter = BiterBlocked() ? 0 : g.nChanceForSnapjaw - s;

    // Each threshold starts from the previous one clamped at 0. The leading team's chances move from the strong
    // kinds to the weak ones (the bomb is not shifted); the biter and the aegis go only to a team trailing by
    // enough.
    const auto m = [](int t) { return std::max(t, 0); };
    // Worked example with s = -4, weights of 2 for the biter, 3 for the aegis, 5 for the bomb and
    // 10 for the others: T[1] to T[9] become 6, 13, 27, 41, 47, 52, 58, 64 and 70. The red puck
    // spans 14 rolls and the slick 6, although their weights are equal.
    T[0] = 0;
    T[1] = biter;
    T[2] = m(T[1]) + g.nChanceForAegis - s;
    // As s is a signed square, -1 means trailing by one goal, so both kinds need a deficit of at
    // least two. Clearing T[2] also makes the barbo puck start from 0, which must happen before
    // T[3] is computed.
    if (s >= -1)
        T[1] = T[2] = 0;
    T[3] = m(T[2]) + barbo - s;
    T[4] = m(T[3]) + red - s;
    T[5] = m(T[4]) + slick + s;
    T[6] = m(T[5]) + bomb;
    T[7] = m(T[6]) + tonic + s;
    T[8] = m(T[7]) + green + s;
    T[9] = m(T[8]) + freeze + s;
}

// The first threshold above the roll wins. The roll was drawn against the total before a custom
// set zeroes entries, and kept entries are not recomputed, so a kept kind also takes the rolls of
// the removed kinds just before it. With totals 27, 41, 64 and 70 for the kept pucks, rolls 0 to
// 26 give barbo, 27 to 40 red, 41 to 63 green and the rest freeze.
ePowerUpType PickAwardedPowerup(int (&T)[10], int roll, CustomPowerups custom)
{
    ePowerUpType fallback = POWERUP_TONIC;
    const auto keepOnly = [&T](std::initializer_list<int> kept) {
        for (int i = 1; i <= 9; ++i)
            if (std::find(kept.begin(), kept.end(), i) == kept.end())
                T[i] = 0;
    };
    switch (custom) {
    case CP_PUCKS:
        keepOnly({3, 4, 8, 9});
        fallback = POWERUP_GREEN_PUCK;
        break;
    case CP_ENCHANCEMENT:
        keepOnly({2, 7});
        break;
    case CP_EXPLOSIVE:
        keepOnly({6});
        fallback = POWERUP_FUSEBUG;
        break;
    case CP_FREEZING:
        keepOnly({9});
        fallback = POWERUP_FREEZE_PUCK;
        break;
    default:
        break;
    }
    static const ePowerUpType kKinds[8] = {POWERUP_SNAPJAW, POWERUP_AEGIS, POWERUP_BARBO_PUCK, POWERUP_RED_PUCK,
                                           POWERUP_SLICK,   POWERUP_FUSEBUG, POWERUP_TONIC, POWERUP_GREEN_PUCK};
    for (int i = 1; i <= 8; ++i)
        if (roll < T[i])
            return kKinds[i - 1];
    // A roll below the full total always satisfies this test while T[9] is intact. The fallback
    // serves the custom sets that zeroed T[9], for rolls above their last kept threshold.
    return roll <= T[9] ? POWERUP_FREEZE_PUCK : fallback;
}

int PowerupAwardCount(ePowerUpType kind, float r, const GameTweaks& t, const FielderTweaks* captain,
                      CustomPowerups custom)
{
    // These two sets override all the chances, including the captain's.
    if (custom == CP_GIANT || custom == CP_EXPLOSIVE)
        return 1;
    const float multiples = captain != nullptr ? captain->fChanceForMultiples : 0.0f;
    // The captain's bonus is split evenly between the five and three chances, so its full value
    // goes into getting more than one object.
    const float m = 0.5f * multiples;
    float five = 0.0f;
    float three = 0.0f;
    switch (kind) {
    case POWERUP_GREEN_PUCK:
    case POWERUP_FREEZE_PUCK:
        five = t.fPuckFiveChance;
        three = t.fPuckThreeChance;
        break;
    case POWERUP_SLICK:
        five = t.fSlickFiveChance;
        three = t.fSlickThreeChance;
        break;
    case POWERUP_FUSEBUG:
        five = t.fFusebugFiveChance;
        three = t.fFusebugThreeChance;
        break;
    case POWERUP_RED_PUCK:
    case POWERUP_BARBO_PUCK:
        // Singly or in threes, never five.
        return r < multiples + t.fPuckFiveChance + t.fPuckThreeChance ? 3 : 1;
    default:
        // Kinds without a multiple chance, such as the tonic and the aegis, come singly.
        return 1;
    }
    // The tests share one draw, so the second includes the first. With multiples 0.2, five 0.1 and
    // three 0.3, r below 0.2 gives five objects, r from 0.2 to below 0.6 gives three, and the rest
    // give one.
    if (r < m + five)
        return 5;
    return r < 2.0f * m + five + three ? 3 : 1;
}

ePowerUpType PowerupBase::AwardPowerup(cTeam* team)
{
    if (team == nullptr || g_pGame == nullptr || g_pGame->m_pGameTweaks == nullptr)
        return POWERUP_NONE;
    if (g_pGame->mIsPure || PowerupsSwitchedOff())
        return POWERUP_NONE;
    // With both slots taken the award is refused before the roll, so a refusal leaves
    // zkDefaultSeed where it was.
    if (!SlotEmpty(team->m_ePowerupList[0]) && !SlotEmpty(team->m_ePowerupList[1]))
        return POWERUP_NONE;
    const GameTweaks& tweaks = *g_pGame->m_pGameTweaks;
    int T[10];
    BuildPowerupAwardThresholds(*team, tweaks, T);
    // No chance left for any kind: nothing is awarded (a roll modulo 0 or a negative total has no meaning).
    if (T[9] <= 0)
        return POWERUP_NONE;
    // The roll must come before PickAwardedPowerup, which may zero T[9] in place and with it the
    // range to draw from.
    const int roll = static_cast<int>(zkRandom(static_cast<u32>(T[9]), &zkDefaultSeed));
    const CustomPowerups custom = CurrentCustomPowerups();
    const ePowerUpType kind = PickAwardedPowerup(T, roll, custom);
    const FielderTweaks* captain = PowerupTweaksOf(team->GetFielder(0));
    const int count = PowerupAwardCount(kind, RandomUnitBelowOne(), tweaks, captain, custom);
    team->SetCurrentPowerUp(kind, count);
    return kind;
}

// ---- Sounds ----

namespace {

// Turns a kind and an event into a sound request. A bad index, a silent table entry and a failed
// play all give kPowerupSoundError, so callers have one failure value to handle.
PowerupSoundHandle PlaySound(ePowerUpType kind, ePowerupSound event, PhysicsObject* body, const zkVector3* position,
                             float volume)
{
    if (kind < 0 || kind >= POWERUP_NUM_TYPES || event < 0 || event >= PWRUP_SOUND_NUM)
        return kPowerupSoundError;
    const s32 id = powerupSounds[kind][event];
    if (id < 0)
        return kPowerupSoundError;
    Audio::SoundAttributes request;
    request.Init();
    // The acquire sound is played 2D and needs no place; all other events are positioned.
    const bool is3D = event != PWRUP_SOUND_ACQUIRE;
    request.SetSoundType(static_cast<unsigned>(id), is3D);
    if (is3D) {
        // These sounds run on while the object moves, so they follow its body; the bomb's activate
        // entry counts because it holds the movement sound. Other events keep the place where they
        // began, which lets an end sound outlast the body that caused it.
        const bool attached = event == PWRUP_SOUND_IN_EFFECT ||
                              (kind == POWERUP_FUSEBUG && event == PWRUP_SOUND_ACTIVATE);
        // An explicit position wins over the body. With neither given, the request goes out
        // without a place.
        if (position != nullptr)
            request.UseStationaryPosVector(*position);
        else if (body != nullptr && attached)
            request.UsePhysObj(body);
        else if (body != nullptr)
            request.UseStationaryPosVector(body->GetPosition());
    }
    request.mf_Volume = volume;
    const u32 handle = g_matchSounds.Play(MatchSoundPlayer::Powerup, request);
    return handle == PlatAudio::GetSndIDError() ? kPowerupSoundError : static_cast<PowerupSoundHandle>(handle);
}

} // namespace

PowerupSoundHandle PowerupBase::PlayPowerupSound(ePowerUpType kind, PowerupSound event, PhysicsObject* body,
                                                 float volume)
{
    return PlaySound(kind, event, body, nullptr, volume);
}

PowerupSoundHandle PowerupBase::PlayPowerupSound(ePowerUpType kind, PowerupSound event, const zkVector3& position,
                                                 float volume)
{
    return PlaySound(kind, event, nullptr, &position, volume);
}

void PowerupBase::StopPowerupInEffectSound(PowerupSoundHandle handle)
{
    // Neither value names a voice, so owners may call this without checking whether a sound ever
    // started.
    if (handle == kPowerupSoundNone || handle == kPowerupSoundError)
        return;
    g_matchSounds.StopSFX(static_cast<u32>(handle));
}

// ---- Tables ----

void InitializePowerups()
{
    // Clones of the previous stadium are deleted first, which lets this run again at the next
    // load. Thrown objects must be gone by then, since a live one would keep a pointer to a
    // deleted clone.
    ReleaseModels(powerupModelPool);
    for (ePowerUpType kind : kFillOrder) {
        // The kind's value fixes its row: kind 4 owns entries 100 to 124.
        const int row = kind * kNumPowerupModelsPerKind;
        DrawableObject* master = g_matchScene.FindDrawable(zkStringLowerHash(kMasterModels[kind]));
        if (master == nullptr) {
            zkPrintf("Error: InitializePowerups: no master model \"%s\" in the stadium; that power-up has no model\n",
                     kMasterModels[kind]);
            // The row keeps the null models and zero flags that ReleaseModels left, so requests
            // for this kind get null.
            continue;
        }
        for (int i = 0; i < kNumPowerupModelsPerKind; ++i) {
            char name[64];
            // The count runs across all kinds, which keeps the names, and so the ids made from
            // them, distinct.
            std::snprintf(name, sizeof(name), "powerup_generated_%d", powerupModelPool.mNum);
            powerupModelPool.mObjs[row + i] = g_matchScene.AddPowerupModel(master, zkStringLowerHash(name));
            powerupModelPool.mFree[row + i] = 1;
            ++powerupModelPool.mNum;
        }
    }
}

void CompactPowerups()
{
    m_GreenPuckSlotPool.FreeEmptyBlocks();
    m_RedPuckSlotPool.FreeEmptyBlocks();
    m_BarboPuckSlotPool.FreeEmptyBlocks();
    m_FreezePuckSlotPool.FreeEmptyBlocks();
    m_SlickSlotPool.FreeEmptyBlocks();
    m_FusebugSlotPool.FreeEmptyBlocks();
}

PowerupBase* FindPowerUp(u32 id)
{
    return PowerupRegistry::Find(id);
}

// Lends the first free clone of the kind's row. The result is null for a kind without objects, a
// row without models, or when all 25 clones are out; the caller must then manage without a model.
DrawableObject* TakePowerupModel(ePowerUpType kind)
{
    if (!IsThrownKind(kind))
        return nullptr;
    const int row = kind * kNumPowerupModelsPerKind;
    for (int i = row; i < row + kNumPowerupModelsPerKind; ++i) {
        if (powerupModelPool.mFree[i] != 0 && powerupModelPool.mObjs[i] != nullptr) {
            powerupModelPool.mFree[i] = 0;
            return powerupModelPool.mObjs[i];
        }
    }
    return nullptr;
}

void ReturnPowerupModel(ePowerUpType kind, DrawableObject* model)
{
    if (!IsThrownKind(kind) || model == nullptr)
        return;
    const int row = kind * kNumPowerupModelsPerKind;
    for (int i = row; i < row + kNumPowerupModelsPerKind; ++i) {
        if (powerupModelPool.mObjs[i] == model) {
            // Hidden before it is marked free, so an idle clone does not stay on show where its
            // last object ended. A model that is not in the kind's row is left untouched.
            g_matchScene.ShowDrawable(model, false);
            powerupModelPool.mFree[i] = 1;
            return;
        }
    }
}
