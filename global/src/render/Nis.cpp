// One cut-scene instance: slots, camera moves, triggers, posing and the sounds it started.
#include "global/src/render/Nis.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/qorra/src/plataudio/PlatAudio.h"
#include "global/src/ai/cGame.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/CharacterSFX.h"
#include "global/src/gevent/GameEventData.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/render/DrawableBall.h"
#include "global/src/render/DrawableCharacter.h"
#include "global/src/render/RenderSnapshot.h"
#include "global/src/render/ReplayManager.h"
#include "global/src/triggers/CharacterEffects.h"
#include "global/src/world/WorldManager.h"

#include <cstdio>
#include <cstring>

namespace {

// The name of camera move k of a scene.
void CameraMoveName(char (&out)[80], const char* sceneName, s32 k)
{
    // The name is the key under which a move is loaded, selected and freed, so all three must
    // build it here: scene "goal", move 2 gives "goal_2".
    std::snprintf(out, sizeof(out), "%s_%d", sceneName, static_cast<int>(k));
}

zkVector3 V3(float x, float y, float z)
{
    zkVector3 v;
    v.Set(x, y, z);
    return v;
}

// The snapshot the replay manager draws, or null before the first grab.
RenderSnapshot* DrawnSnapshot()
{
    ReplayManager* rm = ReplayManager::Instance();
    // Falls back to the current snapshot while no render snapshot exists; callers must still
    // handle null.
    return rm->mRender != nullptr ? rm->mRender : rm->mCurrent;
}

} // namespace

// Walks the scene's chunks once, giving each animation a character slot with its own clip and
// controller, and registering each camera move under a numbered name. With no data the scene stays
// empty, and the other methods then find no controllers or cameras.
Nis::Nis(NisPlayer& player, NisHeader* header, u8* data, s32 size)
    : mPlayer(player), mHeader(header), mTarget(header->target), mData(data)
{
    // Must be settled before the walk, because each controller is constructed with it.
    mMirrored = player.IsMirrored(mTarget, header->name);
    for (s32& id : mBallId)
        id = -1;
    if (data == nullptr || size <= 0)
        return;
    s32 animation = 0;
    zkChunkWalk walk(data, static_cast<u32>(size), header->name);
    zkChunk chunk;
    while (walk.Next(&chunk)) {
        if (chunk.Type() == kAnimationChunk) {
            // Counts animation chunks in file order, even those later skipped, so a failed clip
            // does not shift the numbers of the ones after it.
            const s32 n = animation++;
            s32 slot = player.TargetToIndex(mTarget, n);
            // Slots are tried in turn: the scene's own target, the home captain's, the away
            // captain's, then the lowest free one. An occupied slot counts as no match, so two
            // clips never share a character.
            if (slot < 0 || slot >= NisPlayer::kNumCharacters || mCharacterControllers[slot] != nullptr)
                slot = player.TargetToIndex(NIS_TARGET_HOME_CAPTAIN, n);
            if (slot < 0 || slot >= NisPlayer::kNumCharacters || mCharacterControllers[slot] != nullptr)
                slot = player.TargetToIndex(NIS_TARGET_AWAY_CAPTAIN, n);
            if (slot < 0 || slot >= NisPlayer::kNumCharacters || mCharacterControllers[slot] != nullptr) {
                slot = -1;
                for (s32 i = 0; i < NisPlayer::kNumCharacters && slot < 0; ++i)
                    if (mCharacterControllers[i] == nullptr)
                        slot = i;
            }
            if (slot < 0)
                continue; // every slot plays already
            cSAnim* anim = cSAnim::Initialize(chunk);
            if (anim == nullptr)
                continue; // reported by the clip
            mAnims[slot] = anim;
            // Remembers the clip's place in the file, not its slot; Render lets clip 0 place the
            // ball.
            mBallId[slot] = n;
            mCharacterControllers[slot] = new cPN_SAnimController(anim, nullptr, PM_HOLD, nullptr, 0, mMirrored);
            // The first clip that gets a slot provides the character from whom dialogue and
            // character sounds come.
            if (mMainCharacterIndex < 0)
                mMainCharacterIndex = slot;
        } else if (chunk.Type() == kCameraChunk) {
            char name[80];
            CameraMoveName(name, header->name, mNumCameras);
            // The count rises only on success, so loaded moves are numbered without gaps and a
            // failed move's name is used again by the next one.
            if (cAnimCamera::LoadCameraAnimation(chunk.mpData, chunk.mpEnd, name))
                ++mNumCameras;
        }
    }
}

// Undoes what the scene started: camera moves, clips, recorded sounds, effects and time dilation.
Nis::~Nis()
{
    for (s32 k = 0; k < mNumCameras; ++k) {
        char name[80];
        CameraMoveName(name, mHeader->name, k);
        cAnimCamera::FreeCameraAnimation(name);
    }
    // The camera last passed to SelectCamera is held by address, so it must outlive the scene.
    if (mCamera != nullptr)
        mCamera->UnselectCameraAnimation();
    for (s32 i = 0; i < NisPlayer::kNumCharacters; ++i) {
        // The controller goes before the clip it plays. Slots that were never filled hold null,
        // which delete accepts.
        delete mCharacterControllers[i];
        if (mAnims[i] != nullptr)
            mAnims[i]->Destroy();
    }
    while (NisAudioData* a = mNisAudioDataList) {
        // The list head moves on before the node is deleted, since the link lives in the node.
        mNisAudioDataList = a->next;
        if (a->audioType == NIS_AUDIO_TYPE_SFX) {
            if (a->isEmitter) {
                if (SFXEmitter* emitter = PlatAudio::GetEmitterFromHandle(a->index)) {
                    // An emitter that was removed and is no longer active is initialised again, by
                    // the low seven bits of its handle: 0x85 gives 5.
                    if (PlatAudio::RemoveEmitter(emitter) && !PlatAudio::IsEmitterActive(emitter))
                        PlatAudio::InitEmitter(a->index & 0x7Fu);
                }
            } else if (Audio::IsSFXPlaying(a->index)) {
                Audio::StopSFX(a->index);
            }
        }
        delete a;
    }
    mPlayer.ResetEffects();
    // A dilation trigger lasts until something changes it, so normal speed is restored here in
    // case the scene ends while slowed.
    if (zkTaskManager::m_pInstance != nullptr)
        zkTaskManager::SetTimeDilation(1.0f);
}

void Nis::AddTrigger(NisTriggerType type, float frameNumber, const char* name, const char* target,
                     const TriggerParams& params)
{
    if (mNumTriggers >= kMaxTriggers) {
        zkPrintf("Error: cut-scene %s has more than %d triggers; the trigger at frame %g is dropped\n", mHeader->name,
                 kMaxTriggers, static_cast<double>(frameNumber));
        return;
    }
    Trigger& t = mTriggers[mNumTriggers++];
    t.type = type;
    t.frameNumber = frameNumber;
    // Null strings become empty ones, because firing reads the first character and searches the
    // text without a null check.
    t.name = name != nullptr ? name : "";
    t.target = target != nullptr ? target : "";
    t.params = params;
}

// Only advances the clips; triggers are fired separately by UpdateTriggers.
void Nis::Update(float dt)
{
    for (cPN_SAnimController* c : mCharacterControllers)
        if (c != nullptr)
            c->Update(dt);
}

// Fires the triggers whose time lies in the window from t0 up to but not including t1, both given
// as fractions of the scene's length in seconds. No fired mark is kept, so successive windows must
// meet without overlapping, or a trigger repeats or is missed. Triggers in the same window fire in
// the order they were added.
void Nis::UpdateTriggers(float t0, float t1, float length)
{
    // Written as a negation so that a NaN length is turned away along with zero and negative ones,
    // before the division.
    if (!(length > 0.0f))
        return;
    for (s32 i = 0; i < mNumTriggers; ++i) {
        // Frames run at 30 per second: frame 45 of a 3-second scene gives 45 / 30 / 3 = 0.5.
        const float h = mTriggers[i].frameNumber / 30.0f / length;
        if (t0 <= h && h < t1)
            Fire(mTriggers[i]);
    }
}

void Nis::Fire(const Trigger& t)
{
    switch (t.type) {
    case NIS_TRIGGER_TYPE_EFFECT:
        StartEffect(t);
        break;
    case NIS_TRIGGER_TYPE_TIME_DILATION:
        if (zkTaskManager::m_pInstance != nullptr)
            zkTaskManager::SetTimeDilation(t.params.float1);
        break;
    case NIS_TRIGGER_TYPE_PLAY_SOUND:
        PlaySound(t);
        break;
    case NIS_TRIGGER_TYPE_PLAY_RANDOM_DIALOGUE: {
        const DrawableCharacter* main = MainCharacter();
        if (main == nullptr)
            break; // a scene without characters has nobody to speak
        const u32 h = Audio::cCharacterSFX::PlayNISRandomCharDialogue(
            static_cast<CharDialogueType>(t.params.param2), t.params.param1, 100.0f, -1.0f, true,
            &main->mBip01Position, &main->mVelocity);
        // 0xFFFFFFFF means nothing started; other handles are recorded so that the destructor can
        // end the sound.
        if (h != 0xFFFFFFFFu)
            Record(h, true);
        break;
    }
    case NIS_TRIGGER_TYPE_STOP_SOUND:
        // As in PlaySound, a param1 of -1 selects a world sound, and other values are passed on to
        // the character version.
        if (t.params.param1 == -1)
            Audio::StopWorldSFXbyStr(t.name);
        else
            Audio::StopCharSFXbyStr(t.name, t.params.param1);
        break;
    case NIS_TRIGGER_TYPE_STOP_ALL_STREAMS:
        Audio::StopStreaming();
        break;
    case NIS_TRIGGER_TYPE_REGISTER_GOAL_AUDIO:
        if (g_pGame != nullptr)
            g_pGame->m_nLastTeamToScore = mPlayer.mWinnerSide;
        break;
    case NIS_TRIGGER_TYPE_RAISE_EVENT:
        // The event may not be available, in which case the trigger passes silently. It carries
        // the player's offsets for the two strings rather than the strings themselves.
        if (NISData* d = PostGameEvent<NISData>(GE_NIS)) {
            d->Type = mPlayer.TriggerOffset(t.name);
            d->Param = mPlayer.TriggerOffset(t.target);
        }
        break;
    default: // the stream kinds do nothing; unknown kinds neither
        break;
    }
}

// Returns the character inside the drawn snapshot, so sounds given its position and velocity hold
// pointers into that snapshot. Null before the first grab or when no clip got a slot.
const DrawableCharacter* Nis::MainCharacter() const
{
    RenderSnapshot* s = DrawnSnapshot();
    if (s == nullptr || mMainCharacterIndex < 0)
        return nullptr;
    return &s->mCharacters[mMainCharacterIndex];
}

// Puts the handle at the front of the list, so the destructor ends the newest sound first.
// isEmitter decides there between removing an emitter and stopping a plain sound.
void Nis::Record(u32 handle, bool isEmitter)
{
    NisAudioData* a = new NisAudioData;
    a->audioType = NIS_AUDIO_TYPE_SFX;
    a->index = handle;
    a->isEmitter = isEmitter;
    a->next = mNisAudioDataList;
    mNisAudioDataList = a;
}

void Nis::PlaySound(const Trigger& t)
{
    // A float1 of -1 stands for the default of 100.
    const float v = t.params.float1 == -1.0f ? 100.0f : t.params.float1;
    if (t.params.param1 == -1) {
        u32 h = 0xFFFFFFFFu;
        if (t.target[0] != '\0') {
            World* world = WorldManager::s_World;
            const HelperObject* helper =
                world != nullptr ? world->FindHelperObject(world->GetHashIdForGenericName(t.target)) : nullptr;
            if (helper == nullptr)
                return;
            // The sound follows the pointers while it plays; it is started as an emitter, which destruction removes
            // before the positions go with the scene.
            static const zkVector3 kNoDirection = {};
            // The trigger's index picks its own position entry, so t must be an element of
            // mTriggers and not a copy. Each trigger having its own entry keeps one placed sound
            // from moving another.
            zkVector3& position = mSoundPositions[&t - mTriggers];
            // The fourth row of the helper's matrix is its place in the world.
            position = V3(helper->m_worldMatrix.m41, helper->m_worldMatrix.m42, helper->m_worldMatrix.m43);
            h = Audio::PlayWorldSFXbyStr(t.name, v, -1.0f, true, true, &position, &kNoDirection, true);
        } else {
            h = Audio::PlayWorldSFXbyStr(t.name, 100.0f, -1.0f, false, true, nullptr, nullptr);
        }
        // A world sound may come back as an emitter or as a plain handle, so the kind is asked of
        // the handle.
        if (h != 0xFFFFFFFFu)
            Record(h, PlatAudio::IsEmitterHandle(h));
        return;
    }
    const DrawableCharacter* main = MainCharacter();
    if (main == nullptr)
        return; // a scene without characters has nobody to sound from
    const u32 h = Audio::PlayCharSFXbyStr(t.name, t.params.param1, v, -1.0f, true, &main->mBip01Position,
                                          &main->mVelocity);
    if (h != 0xFFFFFFFFu)
        Record(h, true);
}

// The target's text chooses what the effect follows: "ball" anywhere in it means the ball,
// otherwise "bip0" means a character, and anything else names a helper object in the world. The
// target is resolved before the controller is created, so an unknown one leaves no emitter behind.
void Nis::StartEffect(const Trigger& t)
{
    const EffectsGroup* group = fxGetGroup(t.name);
    if (group == nullptr)
        return;
    const char* target = t.target;
    s32 slot = -1;
    const HelperObject* helper = nullptr;
    if (std::strstr(target, "ball") == nullptr && std::strstr(target, "bip0") != nullptr) {
        // The fifth character is read next, so shorter names are refused.
        if (std::strlen(target) < 5)
            return;
        // Names count from 1 and indices from 0: "bip02" gives 1, while "bip00" gives -1 and is
        // raised to 0. The digit is taken from a fixed place, which expects the name to begin with
        // "bip0".
        s32 number = target[4] - '1';
        if (number < 0)
            number = 0;
        slot = mPlayer.TargetToIndex(mTarget, number);
        if (slot < 0 || slot >= NisPlayer::kNumCharacters)
            return;
    } else if (std::strstr(target, "ball") == nullptr) {
        World* world = WorldManager::s_World;
        helper = world != nullptr ? world->FindHelperObject(world->GetHashIdForGenericName(target)) : nullptr;
        if (helper == nullptr)
            return;
    }
    EmissionController* c = EmissionManager::Create(group, 0);
    if (c == nullptr)
        return;
    // Effects meant to stop with the scene carry the player's tag; the rest carry 0.
    c->m_uUserData = t.params.param1 == NIS_EFFECT_STOP_AT_END ? NisPlayer::kEffectOwnerTag : 0u;
    if (std::strstr(target, "ball") != nullptr) {
        c->SetUpdateCallback(UpdateEmitterFromBall);
    } else if (slot >= 0) {
        bool offset = false;
        for (s32 i = 0; i < group->m_nNumSpecs; ++i) {
            const zkVector3& o = group->m_pSpecs[i].m_vLocalOffset;
            // One spec with a non-zero local offset is enough to choose the updater that works
            // with a coordinate system.
            offset = offset || o.x != 0.0f || o.y != 0.0f || o.z != 0.0f;
        }
        const u32 index = static_cast<u32>(slot);
        // The slot index is captured by value, because the callback runs after this method has
        // returned.
        if (offset)
            c->SetUpdateCallback([index](EmissionController* e) { UpdateEmitterFromCharacterIdxWithCoordSys(e, index); });
        else
            c->SetUpdateCallback(
                [index](EmissionController* e) { UpdateEmitterFromCharacterIdxWithoutAnimController(e, index); });
    } else {
        // A helper's place is set once, with no callback. The pointer cannot be null here, since
        // the helper case returned earlier without one.
        c->SetVelocity(V3(0.0f, 0.0f, 1.0f));
        c->SetPosition(V3(helper->m_worldMatrix.m41, helper->m_worldMatrix.m42, helper->m_worldMatrix.m43));
        c->m_fGround = 0.02f;
    }
}

// Poses the snapshot's characters from the controllers at their current times. Slots without a
// controller are left as they are, not hidden.
void Nis::Render(RenderSnapshot& snapshot) const
{
    s32 balls = 0;
    for (s32 i = 0; i < NisPlayer::kNumCharacters; ++i) {
        const cPN_SAnimController* c = mCharacterControllers[i];
        if (c == nullptr)
            continue;
        DrawableCharacter& d = snapshot.mCharacters[i];
        d.mVisible = true;
        zkVector3 translation = {};
        u16 facing = 0;
        c->GetSAnim()->GetRootTrans(c->GetTime(), &translation);
        c->GetSAnim()->GetRootRot(c->GetTime(), &facing);
        if (mMirrored) {
            translation.x = -translation.x;
            // Negating x turns a heading a into half a turn minus a, where 0x8000 is half a turn:
            // 0x2000 becomes 0x6000. The cast wraps negative results back into the 16-bit range.
            facing = static_cast<u16>(0x8000u - facing);
        }
        const zkVector3 offset = mHeader->stadiumOffset;
        // The stadium offset is added after mirroring, so the offset itself is not flipped.
        d.EvaluateFrom(*c, V3(translation.x + offset.x, translation.y + offset.y, translation.z + offset.z), facing);
        if (mBallId[i] >= 0 && balls < mHeader->numBalls && balls < mPlayer.mMaxNumBallsVisible) {
            if (mBallId[i] == 0) {
                snapshot.mBall.mVisible = true;
                // The ball is taken from the character's pose, so the character must be evaluated
                // first.
                snapshot.mBall.EvaluateFrom(d);
            }
            ++balls;
        }
    }
}

bool Nis::SelectRandomCamera(cAnimCamera& camera)
{
    if (mNumCameras <= 0)
        return false;
    // The test above keeps the random range from being empty.
    SelectCamera(camera, static_cast<int>(zkRandom(static_cast<u32>(mNumCameras), &zkDefaultSeed)));
    return true;
}

void Nis::SelectCamera(cAnimCamera& camera, int i)
{
    if (mNumCameras <= 0)
        return;
    char name[80];
    // The unsigned remainder brings any index into range: with 3 moves, 5 selects move 2 and -1
    // selects move 0.
    CameraMoveName(name, mHeader->name, static_cast<s32>(static_cast<u32>(i) % static_cast<u32>(mNumCameras)));
    camera.SelectCameraAnimation(name);
    camera.m_Mirror = V3(mMirrored ? -1.0f : 1.0f, 1.0f, 1.0f);
    camera.m_fAnimationTime = 0.0f;
    // Built after the mirror and the zero time are set, so the first view shows the start of the
    // new move and not the previous move's time.
    camera.BuildAnimViewMatrix(camera.m_matView);
    // Scenes with "cup" in their name, in lower case, repeat their camera move.
    camera.m_bCyclic = std::strstr(mHeader->name, "cup") != nullptr;
    // Kept so that the destructor can unselect the move it frees.
    mCamera = &camera;
}
