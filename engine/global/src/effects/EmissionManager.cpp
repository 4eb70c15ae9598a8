// The emission manager: the live controllers, their cap, the effect lights and the replay records.
#include "engine/global/src/effects/EmissionManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkString.h"

#include <cstdarg>
#include <cstring>

namespace {

// New controllers go to the tail, so the head is the oldest. KillOldest relies on this order.
efBaseList controllers;
eGLView defaultView = GLV_Particles;
EffectsLight s_lights[EmissionManager::kMaxLights];
s32 g_nNumLights = 0;
u16 s_nextId = 1;
u32 fx_sTerrain = 0;
u32 numLingeringSystems = 0;
fxReplayPoses s_poses;

constexpr u32 kMaxReplayCallbacks = 64;
// Entries are only added, never moved or removed, so an index handed out stays valid. References
// are the slot plus one, which leaves 0 to mean none.
void (*s_replayCallbacks[kMaxReplayCallbacks])(EmissionController*) = {};
u32 s_numReplayCallbacks = 0;

EmissionController* First()
{
    return static_cast<EmissionController*>(controllers.GetHead());
}

EmissionController* Next(EmissionController* c)
{
    return static_cast<EmissionController*>(c->NextNode);
}

u16 NextId()
{
    const u16 id = s_nextId;
    s_nextId = id >= EmissionManager::kLastAutomaticId ? 0 : static_cast<u16>(id + 1);
    return id;
}

void DeleteAll(efBaseList& list)
{
    // Each controller leaves the list before it is deleted, so a finished callback fired by its
    // destructor no longer finds it there.
    while (efBaseNode* n = list.Remove())
        delete static_cast<EmissionController*>(n);
}

// User data 0 is no wildcard here: it matches only controllers whose user data is 0, unlike in
// IsPlaying.
bool Matches(const EmissionController* c, u32 userData, const EffectsGroup* group)
{
    return c->m_uUserData == userData && (group == nullptr || c->m_pGroup == group);
}

// Quantised vector components: clamped to [-255, 255], stored as (v + 255) x 64 in 16 bits, low byte first.
void WriteQuantised(cReplayFrame& f, const zkVector3& v)
{
    // Steps are 1/64: 10.5 is stored as 265.5 x 64 = 16992 and read back as 16992 / 64 - 255 =
    // 10.5. The clamp keeps the largest value at 510 x 64 = 32640, which fits 16 bits.
    for (f32 x : v.e) {
        const f32 clamped = x < -255.0f ? -255.0f : (x > 255.0f ? 255.0f : x);
        f.WriteU16LowFirst(static_cast<u16>(zkFloatToInt<s32>((clamped + 255.0f) * 64.0f)));
    }
}

bool ReadQuantised(cReplayFrame& f, zkVector3* v)
{
    for (f32& x : v->e) {
        u16 u = 0;
        if (!f.ReadU16LowFirst(&u))
            return false;
        x = static_cast<f32>(u) / 64.0f - 255.0f;
    }
    return true;
}

void WriteF32(cReplayFrame& f, f32 v)
{
    u32 bits;
    // The bit pattern is copied, so ages and ground heights come back exactly, unlike the
    // quantised vectors.
    std::memcpy(&bits, &v, 4);
    f.WriteU32(bits);
}

bool ReadF32(cReplayFrame& f, f32* v)
{
    u32 bits = 0;
    if (!f.ReadU32(&bits))
        return false;
    std::memcpy(v, &bits, 4);
    return true;
}

u32 CallbackReference(const EmissionController::Callback& cb)
{
    // Only plain functions can be named in a replay. Any other kind of callback is written as 0,
    // and loading then leaves the controller's callback as it was.
    if (cb.mTag != EmissionController::Callback::FREE_FUNCTION)
        return 0;
    return EmissionManager::GetReplayCallbackIndex(cb.mFreeFunction);
}

// The order and width of these fields must match ReadController; a change to one needs the same
// change to the other, or every later record in the frame is misread.
void WriteController(cReplayFrame& f, EmissionController* c)
{
    f.WriteS32(c->m_pPose != nullptr && s_poses.IndexOfPose != nullptr ? s_poses.IndexOfPose(c->m_pPose) : -1);
    f.WriteS32(c->m_pAnimController != nullptr && s_poses.IndexOfController != nullptr
                   ? s_poses.IndexOfController(c->m_pAnimController)
                   : -1);
    f.WriteU32(c->m_uUserData);
    WriteF32(f, c->m_fGround);
    f.WriteU16LowFirst(c->m_aFacing);
    f.WriteU8(static_cast<u8>(c->m_GlView));
    WriteQuantised(f, c->m_vPosition);
    WriteQuantised(f, c->m_vDirection);
    WriteQuantised(f, c->m_vVelocity);
    WriteF32(f, c->m_Age);
    f.WriteU32(CallbackReference(c->mUpdateCallback));
    f.WriteU32(CallbackReference(c->mFinishedCallback));
    // A controller that is being recorded runs on the caller's time step again.
    c->m_Replaying = false;
    c->m_ReplayDeltaTime = 0.0f;
}

// The stored plain function of a reference; null for none or an index outside the table.
void (*ReplayCallback(u32 reference))(EmissionController*)
{
    return reference >= 1 && reference <= s_numReplayCallbacks ? s_replayCallbacks[reference - 1] : nullptr;
}

bool ReadController(LoadFrame& frame, EmissionController* c)
{
    cReplayFrame& f = frame.mFrame;
    s32 pose = -1;
    s32 controller = -1;
    u32 userData = 0;
    f32 ground = 0.0f;
    u16 facing = 0;
    u8 view = 0;
    zkVector3 position;
    zkVector3 direction;
    zkVector3 velocity;
    f32 age = 0.0f;
    u32 update = 0;
    u32 finished = 0;
    // Everything is read into locals first, so a frame that ends early leaves the controller's
    // fields untouched.
    if (!f.ReadS32(&pose) || !f.ReadS32(&controller) || !f.ReadU32(&userData) || !ReadF32(f, &ground) ||
        !f.ReadU16LowFirst(&facing) || !f.ReadU8(&view) || !ReadQuantised(f, &position) ||
        !ReadQuantised(f, &direction) || !ReadQuantised(f, &velocity) || !ReadF32(f, &age) ||
        !f.ReadU32(&update) || !f.ReadU32(&finished))
        return false;
    c->m_pPose = pose >= 0 && s_poses.PoseOfIndex != nullptr ? s_poses.PoseOfIndex(pose) : nullptr;
    c->m_pAnimController =
        controller >= 0 && s_poses.ControllerOfIndex != nullptr ? s_poses.ControllerOfIndex(controller) : nullptr;
    c->m_uUserData = userData;
    c->m_fGround = ground;
    c->m_aFacing = facing;
    // The byte is checked against the number of views before it becomes an enum value.
    c->m_GlView = view < GLV_Num ? static_cast<eGLView>(view) : defaultView;
    c->m_vPosition = position;
    c->m_vDirection = direction;
    c->m_vVelocity = velocity;
    c->m_Replaying = true;
    // The step is the distance from the controller's present age to the replay's: a stored age of
    // 2.0 read 0.25 ahead, on a controller at 2.0, gives an age of 2.25 and a step of 0.25. A
    // newly created controller is at age 0, so its first step covers its whole age. Going back in
    // the replay gives a negative step, which Update does not simulate.
    const f32 newAge = age + frame.mNonBlendableAheadOfFrame;
    c->m_ReplayDeltaTime = newAge - c->m_Age;
    c->m_Age = newAge;
    if (auto fn = ReplayCallback(update))
        c->mUpdateCallback = fn;
    if (auto fn = ReplayCallback(finished))
        c->mFinishedCallback = fn;
    return true;
}

} // namespace

void fxSetTerrain(u32 terrain)
{
    fx_sTerrain = terrain;
}

u32 fxGetTerrain()
{
    return fx_sTerrain;
}

bool EmissionManager::Startup(eGLView view)
{
    DeleteAll(controllers);
    defaultView = view;
    return true;
}

bool EmissionManager::Shutdown()
{
    zkCallTrace::Record("EmissionManager::Shutdown");
    // Leftover controllers are only reported; they are deleted either way.
    if (controllers.GetCount() != 0)
        tDebugPrintManager::Print(DC_RENDER, "EmissionManager being deleted non-empty\n");
    DeleteAll(controllers);
    return true;
}

EmissionController* EmissionManager::Create(const EffectsGroup* group, u32 id)
{
    if (group == nullptr)
        return nullptr;
    // Only the low 16 bits of a caller's id are kept, so 65537 becomes 1. For a lingering group
    // the constructor may already tell older effects to die before this one joins the list.
    EmissionController* c = new EmissionController(group, id == 0 ? NextId() : static_cast<u16>(id), defaultView);
    controllers.Append(c);
    return c;
}

void EmissionManager::Update(f32 dt)
{
    zkCallTrace::Record("EmissionManager::Update", dt);
    for (EmissionController* c = First(); c != nullptr;) {
        // Fetched first, because the controller may be deleted below.
        EmissionController* next = Next(c);
        if (!c->Update(dt)) {
            controllers.Remove(c);
            delete c;
        }
        c = next;
    }
    // The cap is soft. KillOldest only stops emission, so with 130 controllers two are told to
    // die, and the count falls in later updates once their particles are gone. The comparison also
    // keeps the unsigned subtraction from wrapping.
    if (controllers.GetCount() > kMaxControllers)
        KillOldest(static_cast<s32>(controllers.GetCount() - kMaxControllers), false);
}

void EmissionManager::Render()
{
    zkCallTrace::Record("EmissionManager::Render");
    // Lights are collected during drawing, so those of one frame stay readable until the next
    // Render.
    g_nNumLights = 0;
    for (EmissionController* c = First(); c != nullptr; c = Next(c))
        c->Render();
}

void EmissionManager::Kill(u32 userData, const EffectsGroup* group)
{
    for (EmissionController* c = First(); c != nullptr; c = Next(c)) {
        // Die does not unlink the controller, so the walk can go on from it. It remains in the
        // list, and IsPlaying still finds it, until an update sees its last system finish.
        if (Matches(c, userData, group))
            c->Die();
    }
}

void EmissionManager::Destroy(u32 userData, const EffectsGroup* group)
{
    for (EmissionController* c = First(); c != nullptr;) {
        EmissionController* next = Next(c);
        if (Matches(c, userData, group)) {
            controllers.Remove(c);
            delete c;
        }
        c = next;
    }
}

bool EmissionManager::IsPlaying(u32 userData, const EffectsGroup* group)
{
    for (EmissionController* c = First(); c != nullptr; c = Next(c)) {
        if ((userData == 0 || c->m_uUserData == userData) && (group == nullptr || c->m_pGroup == group))
            return true;
    }
    return false;
}

void EmissionManager::DestroyAll()
{
    for (EmissionController* c = First(); c != nullptr;) {
        EmissionController* next = Next(c);
        // Controllers whose view differs from the default, for example after a replay set it, are
        // left alone.
        if (c->m_GlView == defaultView) {
            controllers.Remove(c);
            delete c;
        }
        c = next;
    }
}

bool EmissionManager::IsStillAlive(const EmissionController* controller)
{
    return controllers.Contains(controller);
}

efBaseList& EmissionManager::GetContainer()
{
    return controllers;
}

void EmissionManager::KillOldest(s32 n, bool lingeringOnly)
{
    // Die leaves a controller in the list, so the age of the last one taken is what stops the next
    // pass from taking it again. With ages 9, 9 and 4 and n = 2, the passes take the first 9 and
    // then the 4; the second 9 is not younger than 9 and is passed over.
    f32 previousAge = 0.0f;
    for (s32 pass = 0; pass < n; ++pass) {
        EmissionController* taken = nullptr;
        for (EmissionController* c = First(); c != nullptr; c = Next(c)) {
            // Controllers that have not yet advanced are spared, so an effect created this frame
            // is not killed before it has been seen.
            if ((lingeringOnly && !c->IsLingering()) || c->m_uUserData == EmissionController::kProtected ||
                !(c->m_Age > 0.0f))
                continue;
            if (pass == 0 || c->m_Age < previousAge) {
                taken = c;
                break;
            }
        }
        // With nobody eligible left, further passes would find nothing either.
        if (taken == nullptr)
            return;
        previousAge = taken->m_Age;
        taken->Die();
    }
}

void EmissionManager::AddEffectsLight(const EffectsLight& light)
{
    // Lights past the third are dropped, so the controllers drawn first win.
    if (g_nNumLights < kMaxLights)
        s_lights[g_nNumLights++] = light;
}

const EffectsLight* EmissionManager::GetLight(s32 i)
{
    return i >= 0 && i < g_nNumLights ? &s_lights[i] : nullptr;
}

s32 EmissionManager::GetNumLights()
{
    return g_nNumLights;
}

u32 EmissionManager::GetNumLingeringSystems()
{
    return numLingeringSystems;
}

void EmissionManager::NoteLingering(s32 change)
{
    // Only the sign of the change matters: each call moves the count by one, and it does not go
    // below 0.
    if (change < 0 && numLingeringSystems > 0)
        --numLingeringSystems;
    else if (change > 0)
        ++numLingeringSystems;
}

void EmissionManager::AddError(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    zkVSNPrintf(text, sizeof(text), format, args);
    va_end(args);
    // The finished text goes through "%s", so a percent sign in it is not taken for a format.
    zkPrintf("Warning: effects: %s", text);
}

EmissionManager* EmissionManager::InstanceForReplayOnly()
{
    // The object holds nothing but the recording flag; the controllers and tables are shared by
    // the whole file.
    static EmissionManager instance;
    return &instance;
}

void EmissionManager::SetReplayPoses(const fxReplayPoses& poses)
{
    s_poses = poses;
}

u32 EmissionManager::GetReplayCallbackIndex(void (*fn)(EmissionController*))
{
    if (fn == nullptr)
        return 0;
    // A function already known keeps its index, so setting the same callback repeatedly uses one
    // slot. With all 64 slots taken, a new function gets 0 and is recorded as none.
    for (u32 i = 0; i < s_numReplayCallbacks; ++i) {
        if (s_replayCallbacks[i] == fn)
            return i + 1;
    }
    if (s_numReplayCallbacks == kMaxReplayCallbacks)
        return 0;
    s_replayCallbacks[s_numReplayCallbacks++] = fn;
    return s_numReplayCallbacks;
}

void EmissionManager::Replay(SaveFrame frame)
{
    // Controllers left over from playback are not carried into a recording, and the loading
    // overload does the same in the other direction.
    if (!mRecording) {
        DeleteAll(controllers);
        mRecording = true;
    }
    cReplayFrame& f = frame.mFrame;
    // The count comes first because the loader needs it to know how many records follow.
    f.WriteU32(controllers.GetCount());
    for (EmissionController* c = First(); c != nullptr; c = Next(c)) {
        f.WriteU16LowFirst(c->m_Id);
        f.WriteU32(c->m_pGroup != nullptr ? c->m_pGroup->m_uHashID : 0);
        WriteController(f, c);
    }
}

void EmissionManager::Replay(LoadFrame frame)
{
    if (mRecording) {
        DeleteAll(controllers);
        mRecording = false;
    }
    cReplayFrame& f = frame.mFrame;
    u32 count = 0;
    if (!f.ReadU32(&count))
        return;
    // Live controllers are set aside and only those named by the frame come back. With ids 4, 5
    // and 6 alive and a frame naming 5 and 7, 5 is kept with its particles, 7 is created, and 4
    // and 6 are deleted at the end. After an early break, those not yet reached are deleted too.
    efBaseList side;
    while (efBaseNode* n = controllers.Remove())
        side.Append(n);
    for (u32 i = 0; i < count; ++i) {
        u16 id = 0;
        u32 groupHash = 0;
        if (!f.ReadU16LowFirst(&id) || !f.ReadU32(&groupHash))
            break;
        EmissionController* c = nullptr;
        for (efBaseNode* n = side.GetHead(); n != nullptr; n = n->NextNode) {
            if (static_cast<EmissionController*>(n)->m_Id == id) {
                c = static_cast<EmissionController*>(n);
                break;
            }
        }
        if (c != nullptr) {
            // The controller is linked through its own NextNode, so it must leave one list before
            // it joins the other.
            side.Remove(c);
            controllers.Insert(c);
        } else {
            // The hash matters only for creating a controller; one found by id keeps the group it
            // has.
            const EffectsGroup* group = fxGetGroupByHash(groupHash);
            if (group == nullptr) {
                zkPrintf("Error: replay names an effect group that is not loaded (%08x); the rest of the frame's "
                         "effects are skipped\n", groupHash);
                break;
            }
            c = new EmissionController(group, id == 0 ? NextId() : id, defaultView);
            controllers.Append(c);
        }
        if (!ReadController(frame, c)) {
            zkPrintf("Error: replay frame ends inside an effect record\n");
            break;
        }
    }
    DeleteAll(side);
}
