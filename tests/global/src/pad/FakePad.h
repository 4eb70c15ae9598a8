// A scripted pad for the frame tasks' tests, installed in the pad manager's slots for the life of the object.
// Its Update records the active category on the call trace (slot 0 only), so tests see which category the
// pad manager updated and when.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "engine/qorra/src/pad/PlatPad.h"
#include "global/src/pad/PadActions.h"
#include "platform/pad/PAD.h"

class FakePad : public cGlobalPad {
public:
    bool IsConnected() override { return mbConnected; }
    bool IsPressed(int button, bool) override { return (mHeld & static_cast<u32>(button)) != 0; }
    f32 GetPressure(int button, bool remap) override { return IsPressed(button, remap) ? 1.0f : 0.0f; }
    f32 GetPressureDerivative(int, bool) override { return 0.0f; }
    bool PlatJustPressed(int button, bool) override { return (mJustPressed & static_cast<u32>(button)) != 0; }
    bool PlatJustReleased(int, bool) override { return false; }
    f32 GetButtonStateTime(int, bool) override { return 0.0f; }
    f32 AnalogLeftX() override { return mAxes[0]; }
    f32 AnalogLeftY() override { return mAxes[1]; }
    f32 AnalogRightX() override { return mAxes[2]; }
    f32 AnalogRightY() override { return mAxes[3]; }
    bool RumbleActive() override { return false; }
    void StartRumble(float, float, float) override {}
    void StopRumble() override {}
    void Update(float dt) override
    {
        if (m_nPadNum == 0)
            zkCallTrace::Record(padStatus == &padCategories[1] ? "pad update (fixed step)" : "pad update (frame)", dt);
        cGlobalPad::Update(dt);
    }

    bool mbConnected = true;
    u32 mHeld = 0;
    u32 mJustPressed = 0;
    f32 mAxes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// Four scripted pads in the four slots; the previous pads come back on destruction.
class ScopedFakePads {
public:
    ScopedFakePads()
    {
        for (int i = 0; i < 4; ++i) {
            mpSaved[i] = cPadManager::m_aPads[i];
            mPads[i].m_nPadNum = i;
            cPadManager::m_aPads[i] = &mPads[i];
        }
    }
    ~ScopedFakePads()
    {
        for (int i = 0; i < 4; ++i)
            cPadManager::m_aPads[i] = mpSaved[i];
    }
    FakePad& operator[](int i) { return mPads[i]; }

private:
    FakePad mPads[4];
    cGlobalPad* mpSaved[4] = {};
};

// The game's action table, as the shell installs it with its pads, for the life of the object: the screens read
// the directions by action.
class ScopedPadActionTable {
public:
    ScopedPadActionTable() : mpSaved(cPadManager::m_pRemapArray), mSavedCount(cPadManager::m_nRemapCount)
    {
        cPadManager::m_pRemapArray = g_pPadRemapArray;
        cPadManager::m_nRemapCount = PAD_NUM_ACTIONS;
    }
    ~ScopedPadActionTable()
    {
        cPadManager::m_pRemapArray = mpSaved;
        cPadManager::m_nRemapCount = mSavedCount;
    }
    ScopedPadActionTable(const ScopedPadActionTable&) = delete;
    ScopedPadActionTable& operator=(const ScopedPadActionTable&) = delete;

private:
    s32* mpSaved;
    u32 mSavedCount;
};

#include "global/src/pad/FlickDetection.h"

// Records each flick-detection update (its read of slot 0) on the call trace while installed.
class ScopedFlickTrace : public FlickStickView {
public:
    ScopedFlickTrace()
    {
        FlickDetection::Initialize();
        FlickDetection::SetStickView(this);
    }
    ~ScopedFlickTrace() override { FlickDetection::SetStickView(nullptr); }
    f32 GetCStickMovementStickMagnitude(int slot) override
    {
        if (slot == 0)
            zkCallTrace::Record("FlickDetection::Update");
        return 0.0f;
    }
    u16 GetCStickMovementStickDirection(int) override { return 0; }
};
