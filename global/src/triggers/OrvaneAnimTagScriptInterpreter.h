// The match's animation-tag script machine: the sound natives of trigger scripts, and fired triggers handed to
// the character trigger handler.
#pragma once

#include "engine/global/src/triggers/AnimTagScriptInterpreter.h"

class OrvaneAnimTagScriptInterpreter : public AnimTagScriptInterpreter {
public:
    // `fireTriggers` clear: scripts still run but the handler is never called.
    explicit OrvaneAnimTagScriptInterpreter(bool fireTriggers);

    // Natives (the top word is the call convention's and is dropped first; classes are NisCharacterClass):
    //   0 name, class: character sound at volume 100     1 name, class, volume: the same at that volume
    //   2 name: world sound at volume 100                 3 name, volume: the same at that volume
    //   4 name, class: stop the character sound           5 name: stop the world sound
    // Any other number is a script fault: reported, and the script finishes.
    void DoFunctionCall(u32 func) override;
    // Hands the trigger to CharacterTriggerHandler at intensity 100 while triggers fire.
    void TriggerFired(u32 trigger) override;

    bool m_FireTriggers;
};

// The match's one interpreter, from character creation to character destruction; null otherwise.
extern OrvaneAnimTagScriptInterpreter* g_pAnimScriptInterp;
// Creates g_pAnimScriptInterp (a stack of 10 words), replacing any previous one.
void CreateAnimScriptInterp(bool fireTriggers);
// Destroys it with every trigger record and byte-code copy it holds (nothing when there is none), and frees the
// blocks of the fired-trigger records' pool.
void DestroyAnimScriptInterp();
