// The animated camera: its animation list, the ".cam" readers and the playback.
#include "global/src/camera/cAnimCamera.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/loader/zkChunk.h"
#include "global/src/ai/MatchClock.h"
#include "global/src/camera/CamFileFormat.h"
#include "global/src/world/ScreenEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The list owns its animations: Adopt puts them in and the two free methods delete them. A
// camera's m_pActiveCameraData only borrows a link.
cCameraData* cAnimCamera::m_cameraDataList = nullptr;

namespace {

constexpr float kDofBehindTarget = 2.0f; // the focus lies this far behind the target
constexpr float kEndTolerance = 1e-6f;

// Every animated camera alive, so freeing an animation never leaves one playing it.
std::vector<cAnimCamera*>& LiveCameras()
{
    // Built on first use, so a camera constructed during the start-up of globals still finds it
    // ready.
    static std::vector<cAnimCamera*> cameras;
    return cameras;
}

cCameraData* Find(u32 hash)
{
    // Only hashes are compared. The list is newest first, so of two animations with the same name
    // the later one is found until it is freed.
    for (cCameraData* d = cAnimCamera::m_cameraDataList; d != nullptr; d = d->next)
        if (d->m_uHashID == hash)
            return d;
    return nullptr;
}

zkVector3 Lerp(const zkVector3& a, const zkVector3& b, float u)
{
    return {{{a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)}}};
}

float Distance(const zkVector3& a, const zkVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Reads the key fields of one data chunk: `floats` per key into each key's field at `member`.
bool ReadKeyFloats(const zkChunk& c, cCameraData& data, float* (*field)(cCameraKey&), u32 floats, const char* what)
{
    // Dividing the size, rather than multiplying the key count, cannot overflow. For 10 keys of 3
    // floats, 119 bytes give 119 / 4 / 3 = 9 and are refused, while 120 pass. Data beyond the last
    // key is ignored.
    if (c.DataSize() / 4 / floats < data.m_uKeyCount) {
        zkPrintf("Error: %s: chunk 0x%X holds fewer than %u keys\n", what, c.Type(), data.m_uKeyCount);
        return false;
    }
    const u8* p = c.mpData;
    for (u32 k = 0; k < data.m_uKeyCount; ++k) {
        float* out = field(data.m_pKey[k]);
        for (u32 i = 0; i < floats; ++i, p += 4)
            out[i] = ReadBEF32(p);
    }
    return true;
}

// The animation in the chunks of `walk`, or null (reported) when they are damaged.
std::unique_ptr<cCameraData> ReadChildren(zkChunkWalk& walk, u32 rangeSize, const char* what)
{
    auto data = std::make_unique<cCameraData>();
    zkChunk c;
    bool first = true;
    while (walk.Next(&c)) {
        const u32 type = c.Type();
        if (type == kCamCountChunk) {
            // A chunk too short to hold a count reads as 0, which the test below refuses.
            const u32 count = c.DataSize() >= 4 ? ReadBE32(c.mpData) : 0;
            // Every key takes at least 4 bytes of some data chunk, so a count the range cannot hold is damage.
            if (!first || count == 0 || count > rangeSize / 4) {
                zkPrintf("Error: %s: the key count (%u) must come first and be 1 to %u\n", what, count, rangeSize / 4);
                return nullptr;
            }
            data->m_uKeyCount = count;
            // The keys start from their defaults, so an absent data chunk leaves, for example, the
            // identity rotation or a field of view of 0.
            data->m_pKey = new cCameraKey[count];
        } else if (first) {
            zkPrintf("Error: %s: the key count must come first\n", what);
            return nullptr;
        } else {
            bool ok = true;
            switch (type) {
            case kCamPositionChunk:
                ok = ReadKeyFloats(c, *data, [](cCameraKey& k) { return k.mPosition.e; }, 3, what);
                break;
            case kCamTargetChunk:
                ok = ReadKeyFloats(c, *data, [](cCameraKey& k) { return k.mTarget.e; }, 3, what);
                break;
            case kCamFovChunk:
                ok = ReadKeyFloats(c, *data, [](cCameraKey& k) { return &k.mFov; }, 1, what);
                break;
            case kCamValueChunk:
                ok = ReadKeyFloats(c, *data, [](cCameraKey& k) { return &k.mValue; }, 1, what);
                break;
            case kCamRotationChunk:
                ok = ReadKeyFloats(c, *data, [](cCameraKey& k) { return k.mRotation.e; }, 4, what);
                break;
            default:
                // Unknown chunk types are skipped, not treated as damage.
                break;
            }
            if (!ok)
                return nullptr;
        }
        first = false;
    }
    // The loop ends both at the end of the range and at damage, so only this test tells them
    // apart.
    if (walk.Damaged())
        return nullptr;
    // Reached with 0 only when the range held no chunk at all.
    if (data->m_uKeyCount == 0) {
        zkPrintf("Error: %s: no key count\n", what);
        return nullptr;
    }
    return data;
}

bool Adopt(std::unique_ptr<cCameraData> data, const char* name)
{
    // Takes the null of a failed read, so the loaders can pass the result of ReadChildren straight
    // on.
    if (data == nullptr)
        return false;
    data->m_uHashID = zkStringLowerHash(name != nullptr ? name : "");
    data->next = cAnimCamera::m_cameraDataList;
    // The list takes over ownership here; `next` has to be linked to the old head before this.
    cAnimCamera::m_cameraDataList = data.release();
    return true;
}

} // namespace

// ---- The animation list ----

bool cAnimCamera::LoadCameraAnimation(const char* fileName, const char* name)
{
    u32 size = 0;
    void* block = zkLoadEntireFile(fileName, &size, 32, AllocateEnd);
    if (block == nullptr)
        return false;
    const bool ok = LoadCameraAnimationFromMemory(static_cast<u8*>(block), size, name, fileName);
    // Freed on success as well: the keys were converted into their own array and nothing points
    // into the block.
    zkFree(block);
    return ok;
}

bool cAnimCamera::LoadCameraAnimationFromMemory(u8* data, u32 size, const char* name, const char* what)
{
    zkChunkWalk top(data, size, what);
    zkChunk outer;
    // Only the first outer chunk is read, and its type is not checked.
    if (!top.Next(&outer)) {
        zkPrintf("Error: %s holds no camera animation\n", what);
        return false;
    }
    zkChunkWalk walk(outer, what);
    return Adopt(ReadChildren(walk, outer.DataSize(), what), name);
}

bool cAnimCamera::LoadCameraAnimation(u8* firstChild, u8* endOfChildren, const char* name)
{
    if (firstChild == nullptr || endOfChildren < firstChild) {
        zkPrintf("Error: camera animation %s: no chunks\n", name != nullptr ? name : "");
        return false;
    }
    // Limited before the cast, which would otherwise drop the high bits of a difference wider than
    // 32 bits. The order test above rules out a negative one.
    const u32 size = static_cast<u32>(std::min<uintptr_t>(endOfChildren - firstChild, 0xFFFFFFFFu));
    zkChunkWalk walk(firstChild, size, "cut-scene camera");
    return Adopt(ReadChildren(walk, size, "cut-scene camera"), name);
}

bool cAnimCamera::CameraAnimationExists(const char* name)
{
    return Find(zkStringLowerHash(name != nullptr ? name : "")) != nullptr;
}

void cAnimCamera::FreeCameraAnimation(const char* name)
{
    const u32 hash = zkStringLowerHash(name != nullptr ? name : "");
    // `link` addresses the pointer that leads to the current animation, so removing the head needs
    // no case of its own.
    for (cCameraData** link = &m_cameraDataList; *link != nullptr; link = &(*link)->next) {
        cCameraData* data = *link;
        if (data->m_uHashID != hash)
            continue;
        *link = data->next;
        // Must come before the delete, or a camera playing this animation would keep a dangling
        // pointer. Such a camera holds its last view.
        for (cAnimCamera* camera : LiveCameras())
            if (camera->m_pActiveCameraData == data)
                camera->m_pActiveCameraData = nullptr;
        delete data;
        // An older animation of the same name stays in the list and becomes the one found.
        return;
    }
}

void cAnimCamera::FreeCameraAnimations()
{
    for (cAnimCamera* camera : LiveCameras())
        camera->m_pActiveCameraData = nullptr;
    while (cCameraData* data = m_cameraDataList) {
        // The head moves on first, because `next` cannot be read once the link is deleted.
        m_cameraDataList = data->next;
        delete data;
    }
}

// ---- Playback ----

cAnimCamera::cAnimCamera() : m_pActiveCameraData(m_cameraDataList)
{
    m_matView.SetIdentity();
    // Pairs with the removal in the destructor. Copying is deleted, so no camera can exist without
    // passing through here.
    LiveCameras().push_back(this);
}

cAnimCamera::~cAnimCamera()
{
    std::erase(LiveCameras(), this);
}

void cAnimCamera::Update(float dt)
{
    if (m_LetManagerDoUpdate)
        Advance(dt);
}

void cAnimCamera::ManualUpdate(float dt)
{
    Advance(dt);
}

void cAnimCamera::SelectCameraAnimation(const char* name)
{
    // Takes effect only with m_bUseSimulationTime, where the next advance then starts at 0.
    // Otherwise a newly found animation carries on from the current m_fAnimationTime. Its view is
    // first built by that next advance.
    m_fLastSimulationTime = -1.0f;
    if (cCameraData* data = Find(zkStringLowerHash(name != nullptr ? name : ""))) {
        m_pActiveCameraData = data;
        return;
    }
    m_fAnimationTime = 0.0f;
    if (m_pActiveCameraData != nullptr)
        BuildAnimViewMatrix(m_matView);
}

void cAnimCamera::Advance(float dt)
{
    if (m_pActiveCameraData == nullptr)
        return;
    // The time lies between keys, so 61 keys make 60 intervals. The loaders refuse a count of 0,
    // which would wrap round here.
    const float duration = static_cast<float>(m_pActiveCameraData->m_uKeyCount - 1) / kCamKeysPerSecond;
    // The first advance on the simulation clock only notes the time and shows the start; later
    // ones step by the difference, and dt is not used.
    if (m_bUseSimulationTime && m_fLastSimulationTime < 0.0f) {
        m_fAnimationTime = 0.0f;
        m_fLastSimulationTime = MatchClock::mSimulationTime;
    } else {
        float step = dt;
        if (m_bUseSimulationTime) {
            step = MatchClock::mSimulationTime - m_fLastSimulationTime;
            m_fLastSimulationTime = MatchClock::mSimulationTime;
        }
        // A single key is a still shot: it is at its end at once.
        m_fAnimationTime = duration > 0.0f ? m_fAnimationTime + step * m_fAnimationSpeed / duration : 1.0f;
    }
    // Frame steps summed in floats fall a hair short of a whole (60 steps of 1/60 give 0.99999994): the end
    // counts from within a millionth of it.
    if (m_fAnimationTime >= 1.0f - kEndTolerance) {
        // A cyclic move keeps what ran over the end: 1.02 goes on at 0.02. An end counted a hair
        // early would give a negative time, which max turns into 0.
        m_fAnimationTime = m_bCyclic ? std::max(0.0f, m_fAnimationTime - 1.0f) : 1.0f;
        if (m_EndOfAnimationCallback != nullptr)
            m_EndOfAnimationCallback();
    }
    // The callback may have unselected the animation; BuildAnimViewMatrix tests for that itself.
    BuildAnimViewMatrix(m_matView);
}

void cAnimCamera::BuildAnimViewMatrix(zkMatrix4& out)
{
    // Without an animation the last view is handed out again.
    if (m_pActiveCameraData == nullptr) {
        out = m_matView;
        return;
    }
    const cCameraData& data = *m_pActiveCameraData;
    const s32 last = static_cast<s32>(data.m_uKeyCount) - 1;
    // With 5 keys, time 0.3 gives f = 1.2: key 1, and a fifth of the way to key 2.
    const float f = m_fAnimationTime * static_cast<float>(last);
    // m_fAnimationTime is public, so a value outside 0 to 1 must not index outside the keys.
    const s32 i = std::clamp(zkFloatToInt<s32>(f), 0, last);
    const cCameraKey& a = data.m_pKey[i];
    zkVector3 position = a.mPosition;
    // The target does not steer the view, which takes its direction from the rotation. It serves
    // GetTargetPosition and the focus distance.
    zkVector3 target = a.mTarget;
    zkQuaternion rotation = a.mRotation;
    float fov = a.mFov;
    // At the end, or with a single key, there is no following key to read, and the key found is
    // used as it is.
    if (m_fAnimationTime < 1.0f && i < last) {
        const cCameraKey& b = data.m_pKey[i + 1];
        const float u = f - static_cast<float>(i);
        position = Lerp(a.mPosition, b.mPosition, u);
        target = Lerp(a.mTarget, b.mTarget, u);
        fov = a.mFov + u * (b.mFov - a.mFov);
        zkQuatSlerp(rotation, a.mRotation, b.mRotation, u);
    }

    DepthOfFieldManager::Instance()->m_fDistanceFromCamera = Distance(m_vecCamera, m_vecTarget) + kDofBehindTarget;

    // The orientation is mirrored with the move: a reflection (an odd number of flipped axes) keeps the vector part
    // along the unflipped axes and turns the angle; two flipped axes are a half turn about the third, which keeps
    // the vector part along the flipped ones.
    const bool mirrored = m_Mirror.x != 1.0f || m_Mirror.y != 1.0f || m_Mirror.z != 1.0f;
    // Mirror (-1, 1, 1) has the product -1, so the vector part is multiplied by (1, -1, -1).
    // Mirror (-1, -1, 1) has the product 1 and multiplies it by (-1, -1, 1).
    const float handedness = m_Mirror.x * m_Mirror.y * m_Mirror.z < 0.0f ? -1.0f : 1.0f;
    for (int k = 0; k < 3; ++k) {
        position.e[k] *= m_Mirror.e[k];
        target.e[k] *= m_Mirror.e[k];
        if (mirrored)
            rotation.e[k] *= handedness * m_Mirror.e[k];
    }
    // Added after the mirroring, so the move is mirrored about its own origin and not about the
    // offset point.
    zkVecAdd(m_vecCamera, position, m_OffsetPos);
    zkVecAdd(m_vecTarget, target, m_OffsetPos);
    m_Fov = fov;

    // The camera's world transform: its orientation, then the turn about the offset point.
    zkMatrix4 turn, world;
    zkMakeRotationMatrixZ(turn, zkAngleToRadians(mFacingAngle));
    zkQuatToMatrix(world, rotation);
    zkMultMatrices(world, world, turn);
    // The offset is taken off and put back below so that the turn goes round the offset point. The
    // turn enters only the matrix: m_vecCamera and m_vecTarget stay unturned.
    zkVector3 relative = {{{m_vecCamera.x - m_OffsetPos.x, m_vecCamera.y - m_OffsetPos.y, m_vecCamera.z - m_OffsetPos.z}}};
    zkMultDirVectorMatrix(relative, relative, turn);
    zkVector3 eye;
    zkVecAdd(eye, relative, m_OffsetPos);
    world.SetTranslation(eye);
    // The view is the inverse of the camera's world transform. Mirroring went into the quaternion
    // and not into this matrix, which therefore stays a rotation and a translation, as this
    // inversion needs.
    zkInvertRotTransMatrix(out, world);
    m_matView = out;
}
