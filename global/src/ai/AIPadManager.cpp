// The controller slots.
#include "global/src/ai/AIPadManager.h"

#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/MatchView.h"
#include "global/src/pad/FlickDetection.h"
#include "global/src/pad/PadActions.h"

// Gives the AI its view of four controllers by reading polar stick values through each slot's pad
// pointer, turning angles by the camera and rescaling lengths. Startup fills those pointers and
// hands the flick detection a view that reads the same slots, so both see identical second-stick
// values. Until then a slot reads as a centred stick.
float g_fMovementDeadZone = 0.3f;
float g_fCStickDeadZone = 0.5f;
cAIPad AIPadManager::mAIPads[4];

namespace {
u16 FieldDirection(u16 stickAngle)
{
    // The cast to 16 bits wraps the sum to one turn: with a remap of 0, angle 0x1000 becomes
    // 0xD000.
    return static_cast<u16>(stickAngle + g_matchView.JoystickRemap() - 0x4000);
}

float PastDeadZone(float radius, float deadZone)
{
    // With a dead zone of 0.3, radius 0.65 gives 0.5 and full tilt gives 1.
    return (radius - deadZone) / (1.0f - deadZone);
}

// The flick detection's view of the second sticks: the slots'.
class SlotStickView : public FlickStickView {
public:
    f32 GetCStickMovementStickMagnitude(int slot) override
    {
        return AIPadManager::mAIPads[slot].GetCStickMovementStickMagnitude();
    }
    u16 GetCStickMovementStickDirection(int slot) override
    {
        return AIPadManager::mAIPads[slot].GetCStickMovementStickDirection();
    }
};
SlotStickView s_slotView;
} // namespace

void AIPadManager::Startup()
{
    for (int n = 0; n < 4; ++n)
        mAIPads[n].m_pGlobalPad = cPadManager::GetPad(n);
    FlickDetection::SetStickView(&s_slotView);
}

u16 cAIPad::GetMovementStickDirection() const
{
    return m_pGlobalPad != nullptr ? FieldDirection(m_pGlobalPad->polarAnalogLeft.a) : 0;
}

float cAIPad::GetMovementStickMagnitude() const
{
    return PastDeadZone(m_pGlobalPad != nullptr ? m_pGlobalPad->polarAnalogLeft.r : 0.0f, g_fMovementDeadZone);
}

u16 cAIPad::GetCStickMovementStickDirection() const
{
    return m_pGlobalPad != nullptr ? FieldDirection(m_pGlobalPad->polarAnalogRight.a) : 0;
}

float cAIPad::GetCStickMovementStickMagnitude() const
{
    return PastDeadZone(m_pGlobalPad != nullptr ? m_pGlobalPad->polarAnalogRight.r : 0.0f, g_fCStickDeadZone);
}

bool cAIPad::IsTurboPressed() const
{
    return m_pGlobalPad != nullptr && m_pGlobalPad->GetPressure(PAD_TURBO, true) > 0.2f;
}
