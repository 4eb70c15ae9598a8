// Stick-flick detection.
#include "global/src/pad/FlickDetection.h"

#include "global/src/pad/FlickDetection_local.h"

#include "engine/global/src/pad/GlobalPad.h"

namespace {

// Samples the second stick of four pad slots once per Update and turns each sample into a letter
// in that slot's ring: u, l, d or r by quadrant, or FLICK_NONE when the push is too short.
// Readings come through s_view, so a replacement view changes the letters without touching the
// rings. Initialize must run first, since Update skips a ring that has no storage.
constexpr s32 kHistoryLength = 16;
constexpr f32 kFlickMagnitude = 0.6f;
constexpr f32 kCStickDeadZone = 0.5f;

StaticRing<char> history[4];
char historyStorage[4 * kHistoryLength];

// The pads' second sticks as they are, with the camera's joystick turn taken as zero.
class PadStickView : public FlickStickView {
public:
    f32 GetCStickMovementStickMagnitude(int slot) override
    {
        const cGlobalPad* pad = cPadManager::GetPad(slot);
        const f32 r = pad ? pad->polarAnalogRight.r : 0.0f;
        // Rescales 0.5 to 1 onto 0 to 1, so the 0.6 threshold needs a raw r above 0.8. A missing
        // pad gives -1 and records FLICK_NONE.
        return (r - kCStickDeadZone) / (1.0f - kCStickDeadZone);
    }
    u16 GetCStickMovementStickDirection(int slot) override
    {
        const cGlobalPad* pad = cPadManager::GetPad(slot);
        const u16 a = pad ? pad->polarAnalogRight.a : 0;
        return static_cast<u16>(a - 0x4000);
    }
};

PadStickView s_padView;
FlickStickView* s_view = &s_padView;

char Letter(u16 direction)
{
    if (direction >= 0x2000 && direction < 0x6000)
        return 'u';
    if (direction >= 0x6000 && direction < 0xA000)
        return 'l';
    if (direction >= 0xA000 && direction < 0xE000)
        return 'd';
    // Covers the quadrant that wraps through zero, 0xE000 to 0x1FFF.
    return 'r';
}

} // namespace

void FlickDetection::Initialize()
{
    for (int i = 0; i < 4; ++i) {
        history[i].mStorage = &historyStorage[kHistoryLength * i];
        history[i].mCapacity = kHistoryLength;
        history[i].mSize = 0;
        history[i].mEnd = 0;
    }
}

void FlickDetection::Update()
{
    for (int slot = 0; slot < 4; ++slot) {
        StaticRing<char>& ring = history[slot];
        // Before Initialize the rings have no storage: nothing to record into.
        if (!ring.mStorage || ring.mCapacity <= 0)
            continue;
        char letter = FLICK_NONE;
        if (s_view->GetCStickMovementStickMagnitude(slot) > kFlickMagnitude)
            letter = Letter(s_view->GetCStickMovementStickDirection(slot));
        ring.mStorage[ring.mEnd] = letter;
        ring.mEnd = (ring.mEnd + 1) % ring.mCapacity;
        // The size stops at 16; from then on mEnd is the oldest letter and the next one
        // overwritten.
        ring.mSize = ring.mSize + 1 < ring.mCapacity ? ring.mSize + 1 : ring.mCapacity;
    }
}

void FlickDetection::SetStickView(FlickStickView* view)
{
    s_view = view ? view : &s_padView;
}

const StaticRing<char>& FlickDetectionHistory(int slot)
{
    return history[slot];
}
