// A scripted pad for the frame tasks' tests, installed in the pad manager's slots for the life of the object.
#pragma once

#include "global/src/main/PadSeam.h"

class FakePad : public cGlobalPad {
public:
    bool IsConnected() override { return mbConnected; }
    bool IsPressed(int button, bool) override { return (mHeld & static_cast<u32>(button)) != 0; }
    bool PlatJustPressed(int button, bool) override { return (mJustPressed & static_cast<u32>(button)) != 0; }
    f32 AnalogLeftX() override { return mAxes[0]; }
    f32 AnalogLeftY() override { return mAxes[1]; }
    f32 AnalogRightX() override { return mAxes[2]; }
    f32 AnalogRightY() override { return mAxes[3]; }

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
