// The stadium of a match: loading and setting up its parts, its frame, its goal light; and the characters
// stand-in.
#include "global/src/world/BasicStadium.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/eventman/zkEventManager.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "global/src/ai/PowerupAward.h"
#include "global/src/ai/cField.h"
#include "global/src/ai/cGame.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/UserInfo.h"
#include "global/src/physics/PhysicsNet.h"
#include "global/src/triggers/CharacterEffects.h"
#include "global/src/world/AnimatedModelExplodable.h"
#include "global/src/world/StaticModelExplodable.h"
#include "global/src/world/WorldLoaders.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr f32 kTwoPi = 6.283185307179586f;
constexpr f32 kCloudTurnSeconds = 720.0f;

BasicStadium* pBasicStadiumInstance = nullptr;
u32 cupTrophyHash = 0;
bool g_GoalLightEnabled = false;

// The power-up masters: the power-ups draw their own copies.
const char* const kMasters[] = {"gameplay/greenpuck", "gameplay/redpuck",   "gameplay/tonic",     "gameplay/slick",
                                "gameplay/bluepuck",  "gameplay/spikepuck", "gameplay/fusebug",   "gameplay/aegis"};
// Drawn during a captain's hyper shoot-to-score: the ball and each stadium's goals.
const char* const kHyperSTSNames[] = {
    "gameplay/ball",           "gorrik_stadium/GorrikNet05", "gorrik_stadium/GorrikNet01",
    "zibbo_stadium/ZibboNet02", "zibbo_stadium/ZibboNet03",  "jorvel_stadium/Net04",
    "jorvel_stadium/Net05",     "Brumm_Vessa/Goal_Front_01", "Brumm_Vessa/Goal_Front_02",
    "Brumm_Vessa/Goal_Shadow_01", "Brumm_Vessa/Goal_Shadow_02", "The_Palace/goal01",
    "The_Palace/goal04",        "The_Palace/posts_01",       "The_Palace/posts_02",
    "Skarnhold/Goalpost_04",    "Skarnhold/Goalpost_05",     "Super_Stadium/goal01",
    "Super_Stadium/goal02"};

u32 HashOf(const char* base, const char* suffix)
{
    char name[128];
    std::snprintf(name, sizeof(name), "%s%s", base, suffix);
    return zkStringLowerHash(name);
}

// An ini file read into its own store.
std::unique_ptr<Config> ReadIni(const char* path)
{
    auto store = std::make_unique<Config>();
    store->LoadFromFile(path);
    return store;
}

f32 IniFloat(Config& store, const char* base, const char* suffix, f32 def)
{
    char key[128];
    std::snprintf(key, sizeof(key), "%s%s", base, suffix);
    return store.Get<float>(key, def);
}

// The effect system knows only the listed terrains.
u32 EffectTerrainHash(eTerrain terrain)
{
    return GetTerrainHash(terrain != T_Num ? terrain : T_Grass);
}

} // namespace

BasicStadium::BasicStadium(const char* levelName) : World(levelName)
{
    pBasicStadiumInstance = this;
    if (g_pEventManager != nullptr)
        m_pEventHandler = g_pEventManager->AddEventHandler(BasicStadiumEventHandler, this, 4);
    const char* name = levelName != nullptr ? levelName : "";
    std::snprintf(m_szBaseName, sizeof(m_szBaseName), "%.32s", name);
    for (char* c = m_szBaseName; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    const int fog = FogModeOf(m_szBaseName);
    if (fog >= 0)
        glx_SetFog(fog);
    m_fSkyboxTurnSeconds = SkyboxTurnSecondsOf(m_szBaseName);
    std::snprintf(m_szArtPath, sizeof(m_szArtPath), "Environment/%s/%s", m_szBaseName, m_szBaseName);
    m_uSkyboxHash = HashOf(m_szBaseName, "/skybox back");
    m_uCloudsHash = HashOf(m_szBaseName, "/skybox clouds");
    m_uFieldCornerHash = HashOf(m_szBaseName, "/FieldCorner");
    m_uPenaltyCornerHash = HashOf(m_szBaseName, "/PenaltyCorner");
    mSkyBoxTM.SetIdentity();
    mCloudTM.SetIdentity();
}

BasicStadium::~BasicStadium()
{
    if (m_pEventHandler != nullptr && g_pEventManager != nullptr)
        g_pEventManager->RemoveEventHandler(m_pEventHandler);
    if (pBasicStadiumInstance == this)
        pBasicStadiumInstance = nullptr;
    // The explodables end with their stadium: their clones and camera operators go with it.
    SidelineExplodableManager::CleanUp();
    delete mpNPCManager;
    Clear(); // the drawables go while the stadium's parts still exist
}

BasicStadium* BasicStadium::GetCurrentStadium()
{
    return pBasicStadiumInstance;
}

int BasicStadium::FogModeOf(const char* baseName)
{
    if (std::strstr(baseName, "zibbo_") != nullptr)
        return 0;
    if (std::strstr(baseName, "palace") != nullptr)
        return 1;
    return -1;
}

f32 BasicStadium::SkyboxTurnSecondsOf(const char* baseName)
{
    return std::strstr(baseName, "super") != nullptr ? 800.0f : 1420.0f;
}

u32 BasicStadium::GetCupTrophyHash()
{
    return cupTrophyHash;
}

bool BasicStadium::IsGoalLightEnabled()
{
    return g_GoalLightEnabled;
}

void BasicStadium::BasicStadiumEventHandler(Event* event, void*)
{
    if (event == nullptr)
        return;
    if (event->m_uEventID == 4)
        g_GoalLightEnabled = true;
    else if (event->m_uEventID == 8)
        g_GoalLightEnabled = false;
}

void BasicStadium::Render()
{
    World::Render();
    if (mpNPCManager != nullptr && (g_pGame == nullptr || !g_pGame->mbCaptainShotToScoreOn))
        mpNPCManager->RenderNPCs();
}

void BasicStadium::UpdateInReplay(f32 dt)
{
    World::UpdateInReplay(dt);
    if (mpNPCManager != nullptr)
        mpNPCManager->UpdateNPCs(dt);
}

void BasicStadium::Update(f32 dt)
{
    World::Update(dt);
    m_fSkyboxRotationAng += dt * kTwoPi / m_fSkyboxTurnSeconds;
    m_fCloudRotationAng += dt * kTwoPi / kCloudTurnSeconds;
    if (m_fSkyboxRotationAng > kTwoPi)
        m_fSkyboxRotationAng -= kTwoPi;
    if (m_fCloudRotationAng > kTwoPi)
        m_fCloudRotationAng -= kTwoPi;
    const struct {
        DrawableObject* object;
        f32 angle;
        const zkMatrix4& base;
    } turns[] = {{m_pSkyboxObject, m_fSkyboxRotationAng, mSkyBoxTM}, {m_pCloudsObject, m_fCloudRotationAng, mCloudTM}};
    for (const auto& t : turns) {
        if (t.object == nullptr)
            continue;
        zkMatrix4 rotation;
        zkMakeRotationMatrixZ(rotation, t.angle);
        zkMultMatrices(t.object->m_matWorld, rotation, t.base);
        t.object->m_worldMatrixUpToDate = true;
    }
    // The random flashes in the stands draw every frame while on, so the draws stay in step with time.
    if (m_bCameraFlashesEnabled && !m_CameraFlashPositions.empty()) {
        const u32 index = zkRandom(static_cast<u32>(m_CameraFlashPositions.size()), &zkDefaultSeed);
        m_fTimeUntilNextCameraFlash -= dt;
        if (m_fTimeUntilNextCameraFlash < 0.0f) {
            EmitCameraFlash(m_CameraFlashPositions[index]);
            m_fTimeUntilNextCameraFlash = 0.01f + zkRandomf(0.05f, &zkDefaultSeed);
        }
    }
}

bool BasicStadium::DoLoad()
{
    if (!LoadGeometry(m_szArtPath, false, false))
        return false;
    if (!LoadGeometry("gameplay/ball", true, false) || !LoadGeometry("gameplay/powerups", true, false))
        return false;
    if (!LoadObjectData(m_szArtPath))
        return false;
    StaticModelExplodable::LoadGeometry();
    StaticModelExplodable::CreateExplodablesFromHelperObjects();
    AnimatedModelExplodable::LoadGeometry();

    char name[96];
    std::snprintf(name, sizeof(name), "%s/lightramp", m_szBaseName);
    if (const u32 ramp = glGetTexture(name); glTextureLoad(ramp))
        m_WorldLightRamp = m_ObjectLightRamp = ramp;
    std::snprintf(name, sizeof(name), "%s/playerlightramp", m_szBaseName);
    if (const u32 ramp = glGetTexture(name); glTextureLoad(ramp))
        m_PlayerLightRamp = ramp;
    m_STSLightRamp = glGetTexture("global/lightramp_sts");

    InitializePowerups();
    LoadTrophy();
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    g_GoalLightEnabled = false;
    return true;
}

void BasicStadium::LoadTrophy()
{
    cupTrophyHash = 0;
    char model[96] = {};
    Config& config = Config::Global();
    if (config.Exists("gimme_cup_trophy")) {
        const char* value = config.Get<const char*>("gimme_cup_trophy", "");
        if (value == nullptr || value[0] == '\0') {
            config.Set("gimme_cup_trophy", "FlowerCup");
            value = "FlowerCup";
        }
        std::snprintf(model, sizeof(model), "Gameplay/%s", value);
    } else if (GameInfoManager::Exists() && GameInfoManager::Instance()->IsPossibleCupMatch()) {
        std::snprintf(model, sizeof(model), "%s",
                      GetThrophyModelName(GameInfoManager::Instance()->GetTrophyTypeByCurrentMode()));
    }
    if (model[0] == '\0')
        return;
    u32 hash = 0;
    s32 count = 0;
    u32 hashes[64] = {};
    if (!LoadGeometry(model, true, true, hashes, &count) || count <= 0) {
        zkPrintf("Warning: trophy model %s cannot be loaded; the match shows no trophy\n", model);
        return;
    }
    hash = hashes[0];
    cupTrophyHash = hash;
    if (DrawableObject* trophy = FindDrawableObject(hash))
        trophy->m_uObjectFlags &= ~eOF_VISIBLE;
}

bool BasicStadium::DoInitialize()
{
    m_pSkyboxObject = FindDrawableObject(m_uSkyboxHash);
    m_pCloudsObject = FindDrawableObject(m_uCloudsHash);
    if (m_pSkyboxObject != nullptr)
        mSkyBoxTM = m_pSkyboxObject->GetWorldMatrix();
    if (m_pCloudsObject != nullptr)
        mCloudTM = m_pCloudsObject->GetWorldMatrix();

    for (const char* master : kMasters)
        if (DrawableObject* d = FindDrawableObject(zkStringLowerHash(master)))
            d->m_uObjectFlags &= ~eOF_VISIBLE;

    // Invisible blockers: write depth, blend, never alpha-test; numbered from 1 until the first gap.
    for (int i = 1;; ++i) {
        char suffix[32];
        std::snprintf(suffix, sizeof(suffix), "/InvisiblePoly0%d", i);
        DrawableObject* blocker = FindDrawableObject(HashOf(m_szBaseName, suffix));
        if (blocker == nullptr)
            break;
        const DrawableModel* model = blocker->AsDrawableModel();
        if (model == nullptr || model->m_pModel == nullptr)
            continue;
        for (u32 p = 0; p < model->m_pModel->numPackets; ++p) {
            u32& raster = model->m_pModel->packets[p].state.raster;
            glSetRasterState(raster, GLS_DepthWrite, 1);
            glSetRasterState(raster, GLS_AlphaTest, 0);
            glSetRasterState(raster, GLS_AlphaBlend, 1);
        }
    }

    for (const char* name : kHyperSTSNames) {
        const u32 hash = zkStringLowerHash(name);
        if (DrawableObject* d = FindDrawableObject(hash))
            AddToHyperSTSDrawables(hash, d);
    }

    if (const HelperObject* corner = FindHelperObject(m_uFieldCornerHash))
        cField::SetFieldDimensions(corner->m_worldMatrix.m41, corner->m_worldMatrix.m42, 0.0f);
    SetUpTerrain();
    SetUpGoals();

    std::unique_ptr<Config> shadow = ReadIni("PlanarShadow.ini");
    SetCoPlanarZ(IniFloat(*shadow, m_szBaseName, " Shadow Height", 0.1f));
    SetPlanarShadowOpacity(IniFloat(*shadow, m_szBaseName, " Shadow Opacity", 0.3f));

    if (const HelperObject* box = FindHelperObject(m_uPenaltyCornerHash))
        cField::SetPenaltyBox(box->m_worldMatrix.m41, box->m_worldMatrix.m42);

    static const char kFlash[] = "fx_camera_flash";
    m_CameraFlashPositions.clear();
    for (const auto& [hash, helper] : GetHelpers())
        if (strncasecmp(helper->m_szName, kFlash, sizeof(kFlash) - 1) == 0)
            m_CameraFlashPositions.push_back(helper->m_worldMatrix.GetTranslation());

    if (DrawableObject* ball = FindDrawableObject(zkStringLowerHash("gameplay/ball"))) {
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<DrawableObject> extra(ball->Clone());
            if (extra == nullptr)
                break;
            extra->m_uObjectFlags &= ~eOF_VISIBLE;
            char name[32];
            std::snprintf(name, sizeof(name), "extra_ball_%d", i);
            AddOwnedDrawable(zkStringHash(name), std::move(extra));
        }
    }
    return true;
}

void BasicStadium::SetUpTerrain()
{
    std::unique_ptr<Config> stadiums = ReadIni("Stadium.ini");
    char key[64];
    std::snprintf(key, sizeof(key), "%s pitch", m_szBaseName);
    const char* pitch = stadiums->Get<const char*>(key, "grass");
    const eStadiumID id = GameInfoManager::Exists() ? GameInfoManager::Instance()->GetStadium() : STAD_INVALID;
    if (id != STAD_INVALID) {
        WorldLoader::SetStadiumTerrain(id, pitch);
        m_TerrainType = WorldLoader::GetStadiumTerrain(id);
    } else {
        m_TerrainType = FindTerrainByName(pitch);
        if (m_TerrainType == T_Num)
            zkPrintf("Warning: pitch \"%s\" is not a terrain; the effects take it as grass\n", pitch);
    }
    fxSetTerrain(EffectTerrainHash(m_TerrainType));
}

void BasicStadium::SetUpGoals()
{
    std::unique_ptr<Config> goals = ReadIni("GoalPostDimensions.ini");
    Config& g = *goals;
    const char* b = m_szBaseName;
    cNet::SetNetDimensions(IniFloat(g, b, " net width", 0.0f), IniFloat(g, b, " net height", 0.0f),
                           IniFloat(g, b, " goalpost radius", 0.0f), IniFloat(g, b, " goalpost offset", 0.0f));
    PhysicsNet::sfPhysicsNetWidth = IniFloat(g, b, " physics net width", 0.0f);
    PhysicsNet::sfPhysicsNetHeight = IniFloat(g, b, " physics net height", 0.0f);
    PhysicsNet::sfPhysicsNetDepth = IniFloat(g, b, " physics net depth", 0.0f);
    const f32 softness = IniFloat(g, b, " physics net softness", -1.0f);
    if (softness >= 0.0f)
        PhysicsNet::sfWallSoftness = softness;
}
