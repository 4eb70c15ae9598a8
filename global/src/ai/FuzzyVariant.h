// A Variant chosen by a decision: its value with the confidence it was chosen with, the chance with which an action
// chosen through it is taken, and a second value (say the team-mate to pass to with a pass). A plain value: copied,
// cached and reset whole.
#pragma once

#include "global/src/ai/Variant.h"

#include <type_traits>

class FuzzyVariant : public Variant {
public:
    // Not set: confidence 0, selection chance 1, no second value.
    constexpr FuzzyVariant() {}
    // FT_FLOAT holding f (decision trees return their best confidence this way); confidence 0, chance 1.
    constexpr explicit FuzzyVariant(float f)
    {
        mType = FT_FLOAT;
        mData.f = f;
    }

    constexpr void Reset()
    {
        Variant::Reset();
        ExtraData.Reset();
        Confidence = 0.0f;
        SelectionChance = 1.0f;
    }

    float Confidence = 0.0f;      // the degree (0 to 1) the value was chosen with
    float SelectionChance = 1.0f; // the chance an action chosen through this value is taken
    Variant ExtraData;            // a second value returned with the first
};
static_assert(std::is_trivially_copyable_v<FuzzyVariant> && !std::is_polymorphic_v<FuzzyVariant>);

// The shared not-set value: scripts pass it where a parameter is not given, and it matches any parameter when
// queued desires are compared.
inline constexpr FuzzyVariant fvNotSet{};

// A value holding a player (a desire's target) or a flag (a desire's option).
inline FuzzyVariant PlayerVariant(cPlayer* player)
{
    FuzzyVariant v;
    v.SetPlayer(player);
    return v;
}

inline FuzzyVariant FlagVariant(bool flag)
{
    FuzzyVariant v;
    v.SetBool(flag);
    return v;
}
