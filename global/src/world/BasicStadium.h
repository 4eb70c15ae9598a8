// The stadium of a match: the concrete world that loads a stadium's geometry, the ball, power-up and trophy
// models and the world file, sets up goals, field, terrain, planar shadows and camera flashes, turns the skybox
// and the clouds, and keeps the goal light switch; it owns the stadium's non-player characters.
#pragma once

#include "global/src/world/NPCManager.h"
#include "global/src/world/WorldManager.h"

#include <vector>

struct EventHandler;

class BasicStadium : public World {
public:
    // A stadium of the level (e.g. "Zibbo_Stadium"); it becomes the current stadium.
    explicit BasicStadium(const char* levelName);
    ~BasicStadium() override;

    // The current stadium, or null.
    static BasicStadium* GetCurrentStadium();

    eTerrain GetTerrainType(const zkVector3&) override { return m_TerrainType; }
    // The world, then the stadium's characters (not during a captain's shoot-to-score).
    void Render() override;
    // The world, the skybox and cloud turns and the random camera flashes.
    void Update(f32 dt) override;
    void UpdateInReplay(f32 dt) override;
    // Geometry, ball, power-ups, world file, explodables, light ramps, power-ups, trophy; false at the first
    // part that does not load.
    bool DoLoad() override;
    // Skybox, hidden masters, invisible blockers, the hyper shoot-to-score set, field, terrain, goals, planar
    // shadows, penalty box, camera flashes and the extra balls.
    bool DoInitialize() override;

    // Game event 4 (goal) switches the goal light on, event 8 (kick-off reset) off.
    static void BasicStadiumEventHandler(Event* event, void* user);
    static bool IsGoalLightEnabled();
    // The fog preset of a stadium's lower-case base name: 0 for "zibbo_", else 1 for "palace", else -1 (keep).
    static int FogModeOf(const char* baseName);
    // The skybox's seconds per turn: 800 for a "super" stadium, else 1420.
    static f32 SkyboxTurnSecondsOf(const char* baseName);
    // The trophy drawable's hash (0 for none).
    static u32 GetCupTrophyHash();

    std::vector<zkVector3> m_CameraFlashPositions;
    f32 m_fSkyboxRotationAng = 0.0f; // radians, 0 to 2 pi
    f32 m_fCloudRotationAng = 0.0f;
    DrawableObject* m_pSkyboxObject = nullptr;
    DrawableObject* m_pCloudsObject = nullptr;
    EventHandler* m_pEventHandler = nullptr;
    bool m_bCameraFlashesEnabled = false;
    f32 m_fTimeUntilNextCameraFlash = 0.0f;
    eTerrain m_TerrainType = T_Grass;
    char m_szBaseName[33] = {};       // the level name lower-cased
    NPCManager* mpNPCManager = nullptr; // owned; set by the characters' loader

private:
    void SetUpGoals();
    void SetUpTerrain();
    void LoadTrophy();

    char m_szArtPath[80] = {};   // "Environment/<base>/<base>", never cut
    f32 m_fSkyboxTurnSeconds = 1420.0f;
    u32 m_uSkyboxHash = 0;
    u32 m_uCloudsHash = 0;
    u32 m_uFieldCornerHash = 0;
    u32 m_uPenaltyCornerHash = 0;
    zkMatrix4 mSkyBoxTM = {};
    zkMatrix4 mCloudTM = {};
};
