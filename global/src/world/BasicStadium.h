// The current stadium and its non-player characters. (Stand-in until the world lands.)
#pragma once

#include "global/src/world/StadiumCharacters.h"

class CharacterPhysicsData;

class NPCManager {
public:
    // One fixed step of the stadium characters.
    void UpdateAINPCs(float dt);
    // The stadium's villain and chained biter; either may be absent (null). (Stand-in: tests switch them on.)
    Vorgath* GetVorgath() { return mbHasVorgath ? &mVorgath : nullptr; }
    Snapjaw* GetSnapjaw() { return mbHasSnapjaw ? &mSnapjaw : nullptr; }

    bool mbHasVorgath = false;
    bool mbHasSnapjaw = false;
    Vorgath mVorgath;
    Snapjaw mSnapjaw;
};

class BasicStadium {
public:
    // The current stadium, or null when no world is loaded.
    static BasicStadium* GetCurrentStadium();
    NPCManager* mpNPCManager = nullptr;
    const char* m_szBaseName = "";                  // prefix of the stadium's model names
    CharacterPhysicsData* m_pPhysicsData = nullptr; // the world's static physics primitives, or null
};
