// Pose trees in replay frames: a node reference is a present byte, a type byte and the node's body (child
// count, child references, the class's fields). Clips and retarget maps are stored as replay handles.
#include "engine/global/src/sanim/AnimRetarget.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SAnimHandles.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"

namespace {

// Gives back false, so a failing step can report and return in one expression. Only the level
// where the failure happens calls this; the callers above just pass the false on, so a rejected
// frame is reported once.
bool Fail(const char* why)
{
    zkPrintf("Error: replay frame rejected: %s\n", why);
    return false;
}

// 0 to 1 in `bits` bits of fraction: truncation of the clamped value times 2^bits (so 1.0 is 2^bits).
u32 Compress(f32 v, s32 bits)
{
    // The first comparison is false for NaN, so NaN is stored as 0.
    const f32 clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return static_cast<u32>(zkFloatToInt<s32>(clamped * static_cast<f32>(1 << bits)));
}

// The same power of two as in Compress, so a value loses less than one step on the way: 0.3 in 7
// bits is stored as 38 and reads back as 0.296875.
f32 Expand(u32 v, s32 bits)
{
    return static_cast<f32>(v) / static_cast<f32>(1 << bits);
}

// The child counts a frame may give each class.
bool ChildCountFits(ePoseNodeType type, s32 count)
{
    // The count read from a frame becomes a loop bound over the three child slots, so it has to
    // pass here before it is used.
    switch (type) {
    case POSE_NODE_SANIM_CONTROLLER:
        return count == 0;
    case POSE_NODE_SINGLE_AXIS_BLENDER:
        return count == 2 || count == 3;
    default:
        return count == 2;
    }
}

} // namespace

// Saves depth first: the virtual Replay writes the node's body, and its base part calls back here
// for each child.
bool ReplayPoseNode(SaveFrame& frame, const cPoseNode* pNode)
{
    if (pNode == nullptr)
        return frame.mFrame.WriteU8(0) || Fail("frame full");
    const ePoseNodeType type = pNode->GetType();
    if (type < POSE_NODE_BLENDER || type > POSE_NODE_SINGLE_AXIS_BLENDER)
        zkBreak();  // every node class has one of the four types
    if (!frame.mFrame.WriteU8(1) || !frame.mFrame.WriteU8(static_cast<u8>(type)))
        return Fail("frame full");
    return pNode->Replay(frame);
}

bool ReplayPoseNode(LoadFrame& frame, cPoseNode** ppNode)
{
    *ppNode = nullptr;
    u8 present;
    if (!frame.mFrame.ReadU8(&present))
        return Fail("read past the end of the frame");
    if (present == 0)
        return true;
    u8 type;
    if (!frame.mFrame.ReadU8(&type))
        return Fail("read past the end of the frame");
    // Bounds the recursion a frame can cause. A null reference has already returned above, so it
    // is accepted at any depth.
    if (frame.mDepth >= kMaxReplayDepth)
        return Fail("pose tree nested too deeply");
    cPoseNode* node = nullptr;
    switch (type) {
    case POSE_NODE_BLENDER:
        node = new cPN_Blender;
        break;
    case POSE_NODE_FEATHER:
        node = new cPN_Feather;
        break;
    case POSE_NODE_SANIM_CONTROLLER:
        node = new cPN_SAnimController;
        break;
    case POSE_NODE_SINGLE_AXIS_BLENDER:
        node = new cPN_SingleAxisBlender;
        break;
    default:
        return Fail("unknown pose node type");
    }
    // Lowered again on failure as well, so the depth matches the number of nodes still open.
    ++frame.mDepth;
    const bool ok = node->Replay(frame);
    --frame.mDepth;
    if (!ok) {
        // The destructor also destroys the children already read into the node, so a frame
        // rejected halfway leaves no nodes behind.
        delete node;
        return false;
    }
    *ppNode = node;
    return true;
}

bool cPoseNode::Replay(SaveFrame& frame) const
{
    if (!frame.mFrame.WriteS32(m_nNumChildren))
        return Fail("frame full");
    for (s32 i = 0; i < m_nNumChildren; ++i)
        if (!ReplayPoseNode(frame, m_aChildren[i]))
            return false;
    return true;
}

bool cPoseNode::Replay(LoadFrame& frame)
{
    s32 count;
    if (!frame.mFrame.ReadS32(&count))
        return Fail("read past the end of the frame");
    if (!ChildCountFits(GetType(), count))
        return Fail("child count out of range");
    // Replaces the count from the default constructor, which is 2 for a single-axis blender even
    // when the frame holds 3 inputs.
    m_nNumChildren = count;
    for (s32 i = 0; i < count; ++i)
        if (!ReplayPoseNode(frame, &m_aChildren[i]))
            return false;
    return true;
}

// The blender's time and the single-axis blender's position: the node's body, then one compressed byte.
static bool SaveWithByte(const cPoseNode& node, SaveFrame& frame, f32 value)
{
    // The qualified call skips virtual dispatch; a plain Replay would enter the class's own
    // override again and never end.
    return node.cPoseNode::Replay(frame) &&
           (frame.mFrame.WriteU8(static_cast<u8>(Compress(value, 7))) || Fail("frame full"));
}

static bool LoadWithByte(cPoseNode& node, LoadFrame& frame, f32* pValue)
{
    u8 b;
    if (!node.cPoseNode::Replay(frame))
        return false;
    if (!frame.mFrame.ReadU8(&b))
        return Fail("read past the end of the frame");
    *pValue = Expand(b, 7);
    return true;
}

bool cPN_Blender::Replay(SaveFrame& frame) const
{
    // The duration is not stored. A loaded blender shows the mix at the saved time, but its
    // duration is 0, so an Update would finish the fade at once.
    return SaveWithByte(*this, frame, m_fBlendTime);
}

bool cPN_Blender::Replay(LoadFrame& frame)
{
    return LoadWithByte(*this, frame, &m_fBlendTime);
}

bool cPN_SingleAxisBlender::Replay(SaveFrame& frame) const
{
    return SaveWithByte(*this, frame, m_fSmoothedWeight);
}

bool cPN_SingleAxisBlender::Replay(LoadFrame& frame)
{
    return LoadWithByte(*this, frame, &m_fSmoothedWeight);
}

bool cPN_SAnimController::Replay(SaveFrame& frame) const
{
    if (!cPoseNode::Replay(frame))
        return false;
    // Bit 0 carries the mirror flag and the handle sits above it: handle 5 mirrored is stored as
    // 11, and 11 >> 1 gives 5 back. A handle therefore has to fit in 31 bits.
    const u32 clip = (m_pSAnim != nullptr ? m_pSAnim->GetReplayHandle() << 1 : 0) | (m_bMirror ? 1u : 0u);
    const u32 map = m_pAnimRetarget != nullptr ? m_pAnimRetarget->m_uReplayHandle : 0;
    if (!frame.mFrame.WriteU16LowFirst(static_cast<u16>(Compress(m_fTime, 15))) || !frame.mFrame.WriteU32(clip) ||
        !frame.mFrame.WriteU32(map))
        return Fail("frame full");
    return true;
}

bool cPN_SAnimController::Replay(LoadFrame& frame)
{
    u16 time;
    u32 clip;
    u32 map;
    if (!cPoseNode::Replay(frame))
        return false;
    // The order has to match the save: children first, then time, clip and map.
    if (!frame.mFrame.ReadU16LowFirst(&time) || !frame.mFrame.ReadU32(&clip) || !frame.mFrame.ReadU32(&map))
        return Fail("read past the end of the frame");
    m_fTime = Expand(time, 15);
    m_bMirror = (clip & 1u) != 0;
    // A clip or map destroyed since the frame was written reads back as none.
    m_pSAnim = static_cast<const cSAnim*>(SAnimHandles::Find(clip >> 1, SAnimHandles::KIND_CLIP));
    m_pAnimRetarget = static_cast<const AnimRetarget*>(SAnimHandles::Find(map, SAnimHandles::KIND_RETARGET));
    return true;
}
