// What the game-side trigger tests share: a match's characters and ball, the event manager, an effect-group set,
// a human's pad in slot 0, and the call trace recording.
#pragma once

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "tests/engine/global/src/effects/FxTestGroups.h"
#include "tests/global/src/pad/FakePad.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/pad/GlobalPad.h"
#include "global/src/ai/AIPadManager.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/CharacterTemplates.h"
#include "global/src/ai/Goalie.h"
#include "global/src/ai/Fielder.h"
#include "global/src/gevent/GameEventDestinations.h"
#include "global/src/pad/PadActions.h"
#include "global/src/triggers/CharacterEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trigger_game_test {

// A pad that records the start of a rumble.
class RumblePad : public FakePad {
public:
    void StartRumble(float, float, float) override { zkCallTrace::Record("StartRumble", static_cast<f32>(m_nPadNum)); }
};

class TriggerGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateCharacters();
        CreateBall();
        EventManager::SetSetupDestArray(SetupGameEventDestinations);
        EventManager::Create(16, 64);
        EmissionManager::Shutdown();
        fxClearGroups();
        ResetElectrocutionFlicker();
        mSavedPad = cPadManager::m_aPads[0];
        mPad.m_nPadNum = 0;
        cPadManager::m_aPads[0] = &mPad;
        mAIPad.m_pGlobalPad = &mPad;
        rumbleActionState[0] = {};
        zkCallTrace::Clear();
        zkCallTrace::Enable(true);
    }
    void TearDown() override
    {
        zkCallTrace::Enable(false);
        zkCallTrace::Clear();
        cPadManager::m_aPads[0] = mSavedPad;
        rumbleActionState[0] = {};
        g_pCurrentlyUpdatingCharacter = nullptr;
        EmissionManager::Shutdown();
        fxClearGroups();
        EventManager::Destroy();
        DestroyBall();
        DestroyCharacters();
    }

    cPlayer* Player(int index) { return static_cast<cPlayer*>(g_pCharacters[index]); }
    void MakeHuman(int index) { Player(index)->m_pController = &mAIPad; }
    // The rumble program started on pad 0, or null.
    const RumbleOp* Rumbling() const { return rumbleActionState[0].bActive ? rumbleActionState[0].opArray : nullptr; }
    // The program a preset starts.
    static const RumbleOp* Program(eRumbleActionPreset preset)
    {
        const RumbleActionState saved = rumbleActionState[3];
        RumblePad pad;
        pad.m_nPadNum = 3;
        BeginRumbleAction(preset, &pad);
        const RumbleOp* program = rumbleActionState[3].opArray;
        rumbleActionState[3] = saved;
        return program;
    }
    // The records of the events posted with `id`, oldest first.
    template <typename T>
    static std::vector<T*> Posted(u32 id)
    {
        std::vector<T*> out;
        // The ring's pointer is its newest event; the one after it the oldest.
        Event* newest = g_pEventManager->m_postedEventList;
        for (Event* e = newest != nullptr ? newest->next : nullptr; e != nullptr; e = e == newest ? nullptr : e->next) {
            if (e->m_uEventID == id)
                out.push_back(static_cast<T*>(e->GetData()));
        }
        return out;
    }
    // The kept calls of the trace, as "name value".
    static std::vector<std::string> Trace()
    {
        std::vector<std::string> out;
        for (u32 i = 0; i < zkCallTrace::Count() && i < zkCallTrace::kMaxEntries; ++i) {
            const zkCallTrace::Entry e = zkCallTrace::Get(i);
            out.push_back(std::string(e.mpName) + " " + std::to_string(static_cast<int>(e.mfValue)));
        }
        return out;
    }
    // The group names of the controllers made so far ("-" for none).
    static std::vector<std::string> Groups()
    {
        std::vector<std::string> out;
        for (size_t i = 0; i < FxControllers().size(); ++i) {
            out.push_back(FxTestGroupName(FxControllers()[i]->m_pGroup));
        }
        return out;
    }

    RumblePad mPad;
    cAIPad mAIPad; // the controller slot holding mPad
    cGlobalPad* mSavedPad = nullptr;
};

inline std::string Call(const char* name, int value)
{
    return std::string(name) + " " + std::to_string(value);
}

} // namespace trigger_game_test
