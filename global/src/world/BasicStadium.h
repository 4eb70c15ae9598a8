// The current stadium and its non-player characters. (Stand-in until the world lands.)
#pragma once

class CharacterPhysicsData;

class NPCManager {
public:
    // One fixed step of the stadium characters.
    void UpdateAINPCs(float dt);
};

class BasicStadium {
public:
    // The current stadium, or null when no world is loaded.
    static BasicStadium* GetCurrentStadium();
    NPCManager* mpNPCManager = nullptr;
    const char* m_szBaseName = "";                  // prefix of the stadium's model names
    CharacterPhysicsData* m_pPhysicsData = nullptr; // the world's static physics primitives, or null
};
