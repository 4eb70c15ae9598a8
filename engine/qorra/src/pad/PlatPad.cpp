// The console pad: sampling, categories and the cPlatPad queries.
#include "engine/qorra/src/pad/PlatPad.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkMath.h"

#include <cstring>

// VBlankPadUpdate reads samples into s_Next and swaps an accepted one into s_Current;
// UpdatePlatPad then turns it into scaled axes, edges and hold times in the active category.
// cPlatPad answers connection and held buttons from s_Current, but edges, times, sticks and
// triggers from the category padStatus points to, so the category must be selected before its
// update and queries. Each category keeps its own previous buttons, so a press already seen by one
// is still a new edge for the other.
PADStatus PadStatus::s_A[PAD_MAX_CONTROLLERS];
PADStatus PadStatus::s_B[PAD_MAX_CONTROLLERS];
PADStatus* PadStatus::s_Current = PadStatus::s_A;
PADStatus* PadStatus::s_Next = PadStatus::s_B;

PadStatus padCategories[2];
PadStatus* padStatus = &padCategories[0];
const u32 g_nPadMasks[PAD_MAX_CONTROLLERS] = {PAD_CHAN0_BIT, PAD_CHAN1_BIT, PAD_CHAN2_BIT, PAD_CHAN3_BIT};
bool cPlatPad::m_bDisableRumble = false;

// ---- sampling ----

u16 AnalogToDPadBits(s8 stickX, s8 stickY)
{
    static const u16 sectorBits[8] = {
        PAD_BUTTON_RIGHT,
        PAD_BUTTON_RIGHT | PAD_BUTTON_UP,
        PAD_BUTTON_UP,
        PAD_BUTTON_UP | PAD_BUTTON_LEFT,
        PAD_BUTTON_LEFT,
        PAD_BUTTON_LEFT | PAD_BUTTON_DOWN,
        PAD_BUTTON_DOWN,
        PAD_BUTTON_DOWN | PAD_BUTTON_RIGHT,
    };
    // A centred stick has no direction and must leave here, since an angle of 0 would select
    // Right.
    if (stickX == 0 && stickY == 0)
        return 0;
    // The unsigned angle brings downward directions into the positive range: stick (30, -40) is
    // about -53 degrees, becomes about 307, and 306 / 45 selects sector 6, Down.
    const u16 angle = zkRadiansToAngle(zkATan2f(static_cast<f32>(stickY), static_cast<f32>(stickX)));
    // 360/65536 is exact in single precision; degrees run 0 to 359.
    const s32 degrees = zkFloatToInt(static_cast<f32>(angle) * 0.0054931640625f);
    return sectorBits[(degrees / 45) & 7];
}

void VBlankPadUpdate()
{
    PADRead(PadStatus::s_Next);
    PADClampCircle(PadStatus::s_Next);
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        // Returning before the swap leaves s_Current on the last accepted sample; the rejected one
        // is overwritten by the next read.
        if (PadStatus::s_Next[port].err == PAD_ERR_TRANSFER)
            return;
    }
    PADStatus* const newest = PadStatus::s_Next;
    PadStatus::s_Next = PadStatus::s_Current;
    PadStatus::s_Current = newest;
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        const cGlobalPad* pad = cPadManager::GetPad(port);
        // The bits are merged into the accepted sample itself, so IsPressed, edges and hold times
        // treat them like real direction-pad presses.
        if (pad && pad->m_bMapLeftAnalogToDPad)
            newest[port].button |= AnalogToDPadBits(newest[port].stickX, newest[port].stickY);
    }
}

void InitPlatPad()
{
    PADRead(PadStatus::s_Current);
    // With the previous buttons at zero, a button already held at start-up counts as just pressed
    // in the first update.
    padCategories[0].Clear();
    padCategories[1].Clear();
}

void UseDefaultPad()
{
    padStatus = &padCategories[0];
}

void UseFixedUpdatePad()
{
    padStatus = &padCategories[1];
}

void UpdatePlatPad(float dt)
{
    padStatus->Update(dt);
}

// ---- categories ----

void PadStatus::Clear()
{
    std::memset(m_QorraPads, 0, sizeof(m_QorraPads));
    std::memset(m_JustPressed, 0, sizeof(m_JustPressed));
    std::memset(m_JustReleased, 0, sizeof(m_JustReleased));
    std::memset(m_PreviousButtons, 0, sizeof(m_PreviousButtons));
    std::memset(m_PreviousErr, 0, sizeof(m_PreviousErr));
}

void PadStatus::Update(float dt)
{
    u32 resetMask = 0;
    for (s32 port = 0; port < PAD_MAX_CONTROLLERS; ++port) {
        const PADStatus& s = s_Current[port];
        tQorraPad& p = m_QorraPads[port];
        // Errors other than the two handled here leave the port's axes and hold times as they
        // were.
        if (s.err == PAD_ERR_NONE) {
            // Scales the clamped integers to fractions: a left stick value of 56 gives 1.0, -28
            // gives -0.5, and a trigger at 75 gives 0.5.
            p.fAnalogLeftX = static_cast<f32>(s.stickX) / 56.0f;
            p.fAnalogLeftY = static_cast<f32>(s.stickY) / 56.0f;
            p.fAnalogRightX = static_cast<f32>(s.substickX) / 44.0f;
            p.fAnalogRightY = static_cast<f32>(s.substickY) / 44.0f;
            p.fTriggerLeft = static_cast<f32>(s.triggerLeft) / 150.0f;
            p.fTriggerRight = static_cast<f32>(s.triggerRight) / 150.0f;
            // Both edges need the old word, so it is replaced only afterwards. With previous bits
            // 0101 and current bits 0110, pressed is 0010 and released is 0001.
            m_JustPressed[port] = s.button & ~m_PreviousButtons[port];
            m_JustReleased[port] = m_PreviousButtons[port] & ~s.button;
            m_PreviousButtons[port] = s.button;
            m_PreviousErr[port] = s.err;
            for (int i = 0; i < PAD_NUM_BUTTON_TIMES; ++i) {
                if (s.button & (1u << i)) {
                    p.fButtonStateTime[i] += dt;
                } else {
                    p.fButtonStateTime[i] = 0.0f;
                    p.fButtonTimeSinceLastRepeat[i] = 0.0f;
                }
            }
        } else if (s.err == PAD_ERR_NO_CONTROLLER) {
            // This also clears bRumbleActive, so the countdown below skips a port without a
            // controller.
            std::memset(&p, 0, sizeof(p));
            resetMask |= g_nPadMasks[port];
        }
        // Outside the error branches, so a motor still stops on time while samples fail. The test
        // is strict: a timer at exactly 0 runs until the next update.
        if (p.bRumbleActive) {
            p.fRumbleTimer -= dt;
            if (p.fRumbleTimer < 0.0f) {
                p.bRumbleActive = 0;
                PADControlMotor(port, PAD_MOTOR_STOP);
            }
        }
    }
    if (resetMask != 0)
        PADReset(resetMask);
}

// ---- cPlatPad ----

bool cPlatPad::IsConnected()
{
    const s8 err = PadStatus::s_Current[m_nPadNum].err;
    return err == PAD_ERR_NONE || err == PAD_ERR_TRANSFER;
}

bool cPlatPad::IsPressed(int button, bool remap)
{
    return (PadStatus::s_Current[m_nPadNum].button & PadButtonMask(button, remap)) != 0;
}

f32 cPlatPad::GetPressure(int button, bool remap)
{
    // Only a mask equal to one trigger gives an analogue value; other buttons give 1 or 0.
    const int mask = PadButtonMask(button, remap);
    if (mask == PAD_TRIGGER_L)
        return padStatus->m_QorraPads[m_nPadNum].fTriggerLeft;
    if (mask == PAD_TRIGGER_R)
        return padStatus->m_QorraPads[m_nPadNum].fTriggerRight;
    return (PadStatus::s_Current[m_nPadNum].button & mask) != 0 ? 1.0f : 0.0f;
}

f32 cPlatPad::GetPressureDerivative(int, bool)
{
    return 0.0f;
}

bool cPlatPad::PlatJustPressed(int button, bool remap)
{
    return (padStatus->m_JustPressed[m_nPadNum] & PadButtonMask(button, remap)) != 0;
}

bool cPlatPad::PlatJustReleased(int button, bool remap)
{
    return (padStatus->m_JustReleased[m_nPadNum] & PadButtonMask(button, remap)) != 0;
}

f32 cPlatPad::GetButtonStateTime(int button, bool remap)
{
    const int index = GetButtonIndex(PadButtonMask(button, remap));
    // Keeps a button without a timer, such as Start, from indexing outside the 12 entries.
    if (index < 0 || index >= PAD_NUM_BUTTON_TIMES)
        return 0.0f;
    return padStatus->m_QorraPads[m_nPadNum].fButtonStateTime[index];
}

f32 cPlatPad::AnalogLeftX()
{
    return padStatus->m_QorraPads[m_nPadNum].fAnalogLeftX;
}

f32 cPlatPad::AnalogLeftY()
{
    return padStatus->m_QorraPads[m_nPadNum].fAnalogLeftY;
}

f32 cPlatPad::AnalogRightX()
{
    return padStatus->m_QorraPads[m_nPadNum].fAnalogRightX;
}

f32 cPlatPad::AnalogRightY()
{
    return padStatus->m_QorraPads[m_nPadNum].fAnalogRightY;
}

bool cPlatPad::RumbleActive()
{
    return padStatus->m_QorraPads[m_nPadNum].bRumbleActive != 0;
}

void cPlatPad::StartRumble(float duration, float, float)
{
    if (m_bDisableRumble)
        return;
    PADControlMotor(m_nPadNum, PAD_MOTOR_RUMBLE);
    // The timer belongs to the category active now, and only that category's updates count it
    // down. A second call replaces the remaining time instead of adding to it.
    tQorraPad& p = padStatus->m_QorraPads[m_nPadNum];
    p.fRumbleTimer = duration;
    p.bRumbleActive = 1;
}

void cPlatPad::StopRumble()
{
    // Does not look at m_bDisableRumble, so a motor started before rumble was disabled can still
    // be stopped.
    padStatus->m_QorraPads[m_nPadNum].bRumbleActive = 0;
    PADControlMotor(m_nPadNum, PAD_MOTOR_STOP_HARD);
}
