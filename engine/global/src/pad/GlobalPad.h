// The engine's pad interface: cGlobalPad, one per controller slot, and the static cPadManager holding the four
// pads and the action remap table.
//
// Every query takes (button, remap): a mask of PAD_BUTTON_* / PAD_TRIGGER_* bits, or, when remap is true, an
// action value that the remap table turns into a mask. Actions must lie within the table (0 to 37 in the game);
// masks must have their highest bit at index 0 to 12. Both are the caller's duty.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

class cGlobalPad {
public:
    virtual ~cGlobalPad() {}

    virtual bool IsConnected() = 0;
    virtual bool IsPressed(int button, bool remap) = 0;
    // 0 for released up to about 1.
    virtual f32 GetPressure(int button, bool remap) = 0;
    virtual f32 GetPressureDerivative(int button, bool remap) = 0;
    virtual bool PlatJustPressed(int button, bool remap) = 0;
    virtual bool PlatJustReleased(int button, bool remap) = 0;
    // Seconds the button has been held; 0 while released.
    virtual f32 GetButtonStateTime(int button, bool remap) = 0;
    // Sticks scaled to about -1 to 1; y up.
    virtual f32 AnalogLeftX() = 0;
    virtual f32 AnalogLeftY() = 0;
    virtual f32 AnalogRightX() = 0;
    virtual f32 AnalogRightY() = 0;
    virtual bool RumbleActive() = 0;
    // duration in seconds; the other two arguments are unused.
    virtual void StartRumble(float duration, float, float) = 0;
    virtual void StopRumble() = 0;
    // Recomputes the polar sticks from the Analog* values. dt is unused here.
    virtual void Update(float dt);

    // True in the first update of the caller's category after the button went down (or up).
    bool JustPressed(int button, bool remap) { return PlatJustPressed(button, remap); }
    bool JustReleased(int button, bool remap) { return PlatJustReleased(button, remap); }

    void EnableLeftAnalogToDPadMap() { m_bMapLeftAnalogToDPad = 1; }
    void DisableLeftAnalogToDPadMap() { m_bMapLeftAnalogToDPad = 0; }

    s32 m_nPadNum = 0; // port 0 to 3, also the slot in cPadManager
    // Polar sticks: a full turn is 65536, counter-clockwise from +x. A centred stick keeps its last angle.
    zkPolar polarAnalogLeft = {0, 0.0f};
    zkPolar polarAnalogRight = {0, 0.0f};
    // The sampling callback ORs direction-pad bits derived from the left stick into this port's sample.
    u8 m_bMapLeftAnalogToDPad = 0;
};

class cPadManager {
public:
    // Updates pads 0 to 3 in order, then keeps dt. Empty slots are skipped.
    static void Update(float dt);
    // The pad of slot 0 to 3 (null before the pads are created).
    static cGlobalPad* GetPad(int slot) { return m_aPads[slot]; }
    static s32* GetRemapArray() { return m_pRemapArray; }
    // The mask of an action of the remap table; false for no table or an action outside it.
    static bool GetRemappedMask(int action, int* pMask);

    static cGlobalPad* m_aPads[4];
    static s32* m_pRemapArray;
    static u32 m_nRemapCount; // entries of m_pRemapArray
    static f32 m_DeltaT;
};

// Index of the highest set bit of the 32-bit mask; -1 for 0.
int GetButtonIndex(int mask);
// The button mask of `button`: through the remap table when `remap` is set.
inline int PadButtonMask(int button, bool remap)
{
    return remap ? cPadManager::m_pRemapArray[button] : button;
}
