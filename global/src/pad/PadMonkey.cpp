// The random pad.
#include "global/src/pad/PadMonkey.h"

#include "engine/global/src/core/zkBasicString.h"
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFormat.h"
#include "engine/global/src/core/zkMath.h"
#include "global/src/pad/PadActions.h"
#include "platform/pad/PAD.h"

#include <cstdio>

namespace {

// Plays a pad by chance: Update draws a connection, button pressures and stick positions from the
// shared seed, and the queries answer from two pressure buffers, this update's and the one before.
// Pressure turns a button or action into a bit index for the pressed, released and pressure
// queries, and kDownPressure separates up from down. UpdateMonkeyState loads the chances from the
// configuration and then runs one Update per pad.
constexpr f32 kDownPressure = 0.5f;

} // namespace

PadMonkey::PadMonkey(int pad)
{
    m_nPadNum = pad;
    // mConnectedChance is still 0 after this, so the pad stays unconnected until UpdateMonkeyState
    // sets it.
    for (f32& chance : mButtonChance)
        chance = 10.0f;
}

void PadMonkey::SetButtonChance(int mask, float chance)
{
    const int index = GetButtonIndex(mask);
    if (index >= 0 && index < PAD_MONKEY_BUTTONS)
        mButtonChance[index] = chance;
}

f32 PadMonkey::Pressure(const f32* buffer, int button, bool remap) const
{
    const int index = GetButtonIndex(PadButtonMask(button, remap));
    return index >= 0 && index < PAD_MONKEY_BUTTONS ? buffer[index] : 0.0f;
}

bool PadMonkey::IsPressed(int button, bool remap)
{
    return Pressure(mCurrentButtonPressure, button, remap) >= kDownPressure;
}

f32 PadMonkey::GetPressure(int button, bool remap)
{
    return Pressure(mCurrentButtonPressure, button, remap);
}

bool PadMonkey::PlatJustPressed(int button, bool remap)
{
    return Pressure(mCurrentButtonPressure, button, remap) >= kDownPressure &&
           Pressure(mPreviousButtonPressure, button, remap) < kDownPressure;
}

bool PadMonkey::PlatJustReleased(int button, bool remap)
{
    // A pad that loses its connection has its pressures zeroed, so buttons that were down count as
    // just released.
    return Pressure(mCurrentButtonPressure, button, remap) < kDownPressure &&
           Pressure(mPreviousButtonPressure, button, remap) >= kDownPressure;
}

void PadMonkey::Update(float dt)
{
    // Swaps the two buffers by pointer. The new current one still holds values from two updates
    // ago, so both branches below must write every entry.
    f32* const previous = mCurrentButtonPressure;
    mCurrentButtonPressure = mPreviousButtonPressure;
    mPreviousButtonPressure = previous;

    // The draw order is part of the game's behaviour: every draw shares the default seed.
    mConnected = mConnectedChance > zkRandomf(100.0f, &zkDefaultSeed);
    if (mConnected) {
        for (int i = 0; i < PAD_MONKEY_BUTTONS; ++i) {
            // The second draw happens only for a button that is down; drawing it regardless would
            // shift all later random numbers. A draw of 0.3 gives 0.65, and the 0.5 offset keeps a
            // down button at or above kDownPressure.
            if (mButtonChance[i] > zkRandomf(100.0f, &zkDefaultSeed))
                mCurrentButtonPressure[i] = 0.5f * zkRandomf(1.0f, &zkDefaultSeed) + 0.5f;
            else
                mCurrentButtonPressure[i] = 0.0f;
        }
        mAnalogLeftX = zkRandomf(2.0f, &zkDefaultSeed) - 1.0f;
        mAnalogLeftY = zkRandomf(2.0f, &zkDefaultSeed) - 1.0f;
        mAnalogRightX = zkRandomf(2.0f, &zkDefaultSeed) - 1.0f;
        mAnalogRightY = zkRandomf(2.0f, &zkDefaultSeed) - 1.0f;
    } else {
        for (int i = 0; i < PAD_MONKEY_BUTTONS; ++i)
            mCurrentButtonPressure[i] = 0.0f;
        mAnalogLeftX = 0.0f;
        mAnalogLeftY = 0.0f;
        mAnalogRightX = 0.0f;
        mAnalogRightY = 0.0f;
    }
    cGlobalPad::Update(dt);
}

void UpdateMonkeyState(int mode)
{
    if (!g_bEnableQorraPadMonkey)
        return;
    // Index 7 has no row, so it keeps the constructor's chance of 10.
    static const struct {
        const char* mpName;
        int mMask;
    } buttonKeys[] = {
        {"button_left", PAD_BUTTON_LEFT}, {"button_right", PAD_BUTTON_RIGHT}, {"button_down", PAD_BUTTON_DOWN},
        {"button_up", PAD_BUTTON_UP},     {"trigger_z", PAD_TRIGGER_Z},       {"trigger_r", PAD_TRIGGER_R},
        {"trigger_l", PAD_TRIGGER_L},     {"button_a", PAD_BUTTON_A},         {"button_b", PAD_BUTTON_B},
        {"button_x", PAD_BUTTON_X},       {"button_y", PAD_BUTTON_Y},         {"button_start", PAD_BUTTON_START},
    };
    using String = BasicString<char, Detail::TempStringAllocator>;
    Config& config = Config::Global();
    for (int slot = 0; slot < 4; ++slot) {
        // Every slot holds a random pad while the flag is set (InitPads).
        PadMonkey* pad = static_cast<PadMonkey*>(cPadManager::GetPad(slot));
        if (!pad)
            continue;
        const String prefix = Format(String("{0}_pad_monkey_{1}/"), mode, slot);
        // With a one-digit mode the longest key, such as 0_pad_monkey_3/button_right, has 27
        // characters.
        char key[96];
        std::snprintf(key, sizeof(key), "%sconnected", prefix.c_str());
        pad->mConnectedChance = config.Get<float>(key, 100.0f);
        for (const auto& b : buttonKeys) {
            std::snprintf(key, sizeof(key), "%s%s", prefix.c_str(), b.mpName);
            pad->SetButtonChance(b.mMask, config.Get<float>(key, 10.0f));
        }
        // Replaces the pressures with a state drawn from the new chances, and so also advances the
        // shared seed.
        pad->Update(0.0f);
    }
}
