// The stadium's hazards as the match sees them, without a stadium: a villain and a chained biter that hold what the
// match reads and record what it asks of them, registered with the match for the fake's life.
#pragma once

#include "global/src/ai/MatchHazards.h"

#include <string>
#include <vector>

// Lets a test play both hazards by hand. The getters return public fields, so a test sets up a
// situation by writing them, while requests from the match only append their name to mCalls, in
// call order. No request changes a field: after Hide() the biter keeps its state until the test
// writes a new one. FakeHazards owns one of each and ties their registration to its own lifetime.
class FakeVillain final : public MatchVillain {
public:
    eVorgathState GetState() const override { return mState; }
    const zkVector3& GetPosition() const override { return mv3Position; }
    const zkVector3& GetVelocity() const override { return mv3Velocity; }
    u16 GetFacing() const override { return maFacingDirection; }
    float GetRadius() const override { return mfRadius; }
    cFielder* GetTarget() const override { return mpTarget; }
    void ActionInit() override { mCalls.push_back("ActionInit"); }
    void ActionHide() override { mCalls.push_back("ActionHide"); }
    // std::to_string writes six decimals, so a tilt of 0.5 is recorded as "SetTiltParameters
    // 0.500000".
    void SetTiltParameters(float tilt) override { mCalls.push_back("SetTiltParameters " + std::to_string(tilt)); }
    void FindTarget() override { mCalls.push_back("FindTarget"); }
    void PlayRandomCharDialogue(CharDialogueType type, float) override
    {
        // The dialogue type is recorded as its number; the float argument is dropped.
        mCalls.push_back("PlayRandomCharDialogue " + std::to_string(type));
    }

    eVorgathState mState = VORGATH_STATE_HIDDEN;
    zkVector3 mv3Position = {};
    zkVector3 mv3Velocity = {};
    u16 maFacingDirection = 0;
    float mfRadius = 1.0f;
    cFielder* mpTarget = nullptr;
    std::vector<std::string> mCalls;
};

class FakeBiter final : public MatchBiter {
public:
    eSnapjawState GetState() const override { return meSnapjawState; }
    // Derived from the state, so the two cannot disagree; a new fake starts hidden.
    bool IsHidden() const override { return meSnapjawState == CHAIN_STATE_HIDDEN; }
    const zkVector3& GetPosition() const override { return mv3Position; }
    const zkVector3& GetVelocity() const override { return mv3Velocity; }
    PhysicsNPC* GetBody() const override { return mpBody; }
    cFielder* GetTarget() const override { return mpTarget; }
    cFielder* GetThrower() const override { return mpThrower; }
    int GetThrowerPadID() const override { return mnThrowerPadID; }
    void Hide() override { mCalls.push_back("Hide"); }
    void FindTarget(cTeam*) override { mCalls.push_back("FindTarget"); }
    void Fall(cFielder*, cPlayer*) override { mCalls.push_back("Fall"); }

    eSnapjawState meSnapjawState = CHAIN_STATE_HIDDEN;
    zkVector3 mv3Position = {};
    zkVector3 mv3Velocity = {};
    PhysicsNPC* mpBody = nullptr;
    cFielder* mpTarget = nullptr;
    cFielder* mpThrower = nullptr;
    int mnThrowerPadID = -1;
    std::vector<std::string> mCalls;
};

// Both, registered as the current stadium's hazards while it lives.
struct FakeHazards {
    FakeHazards() { MatchHazards::Register(&mVillain, &mBiter); }
    // Runs before the two members are destroyed, so the match is not left with pointers to dead
    // hazards.
    ~FakeHazards() { MatchHazards::Unregister(&mVillain, &mBiter); }
    // A copy would skip Register but still call Unregister with its own members' addresses.
    FakeHazards(const FakeHazards&) = delete;
    FakeHazards& operator=(const FakeHazards&) = delete;

    FakeVillain mVillain;
    FakeBiter mBiter;
};
