// The ten on-field characters: the character base, players, fielders and goalkeepers. (Stand-in: records its
// calls on the call trace, with the character's index as value, until the match lands.)
#pragma once

#include "engine/global/src/math/math.h"

class Event;
class cGlobalPad;
class cTeam;

enum eCharacterClass { CHARACTER = 0, PLAYER = 1, FIELDER = 2, GOALIE = 3 };

class cCharacter {
public:
    virtual ~cCharacter() {}
    virtual void PostPhysicsUpdate();
    virtual void PrePhysicsUpdate(float dt);
    void ResetEffects();
    void UpdateBlinking(float dt);

    eCharacterClass m_eClassType = CHARACTER;
    s32 mIndex = 0; // slot in g_pCharacters
    zkVector3 m_v3Position = {}; // on the field, metres

    // Skinning of the character drawables this frame: 0 rigid, 1 blended skinning.
    static s32 m_ModelType;
};

class cPlayer : public cCharacter {
public:
    void ClearPowerupAnimState();
    // The human controller playing this player; null for a computer player.
    cGlobalPad* GetGlobalPad() const { return m_pGlobalPad; }

    s32 m_ID = 0;              // index within its team: 0 the captain, 1-3 the sidekicks, 4 the goalkeeper
    cTeam* m_pTeam = nullptr;  // its team
    cGlobalPad* m_pGlobalPad = nullptr;
};

class cFielder : public cPlayer {
public:
    bool IsFrozen() const { return mbFrozen; }
    void ClearTimers();
    bool mbFrozen = false;
};

class Goalie : public cPlayer {
public:
    // The goalkeepers' game-event handler (mask 0x1, null parameter).
    static void EventHandler(Event* event, void* param);
};

constexpr int kNumCharacters = 10;
// The ten characters (fielders 0-3 and 5-8, goalkeepers 4 and 9) while a match exists; null otherwise.
extern cCharacter* g_pCharacters[kNumCharacters];

void CreateCharacters();
void DestroyCharacters();
// Ends a frozen fielder's freeze effect.
void EmitUnFreeze(cPlayer* player);
