#include "tools/classset/ClassSetWriter.h"

#include "tools/classset/ClassBody.h"
#include "tools/pose/PoseMotion.h"
#include "tools/pose/PoseRig.h"

#include "engine/global/src/core/zkString.h"
#include "global/src/ai/AnimTables.h"
#include "global/src/ai/CharacterTemplateTables.h"
#include "global/src/ai/ContactAnimTables.h"
#include "tools/bundle/BundleWriter.h"
#include "tools/files/ToolFiles.h"
#include "tools/gl/GlSource.h"
#include "tools/gl/GlTexelEncoder.h"
#include "tools/gl/GlgWriter.h"
#include "tools/gl/GltWriter.h"
#include "tools/physics/CphWriter.h"
#include "tools/sanim/SAnimWriter.h"
#include "tools/triggers/TriggerFileWriter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <set>
#include <span>

namespace {

std::string ToHex(u32 v)
{
    char text[9];
    std::snprintf(text, sizeof(text), "%08x", v);
    return text;
}

enum class Kind { Model, Textures, Triggers, Skeleton, Clips, Physics, Retargets };

// One file of the set: what it is and what it is made from.
struct Entry {
    std::string mPath;                       // disc path, lower case
    Kind mKind;
    const tCharacterTemplateInfo* mpRow;     // the template row it belongs to, or null for a texture bundle
    std::string mName;                       // model: its name; skeleton and retargets: the skeleton's name
    std::vector<std::string> mTextures;      // texture bundle: the texture names it holds
};

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// "characters/N/N_blend.glg" -> "N/N_blend": a model or texture's name from its file under "characters/".
std::string NameOfFile(const std::string& file)
{
    std::string name = file.substr(file.find('/') + 1);
    return name.substr(0, name.rfind('.'));
}

// A look and the eyes of the character wearing it, open, half-closed and closed, by the names the blinker finds.
// Every goalkeeper look carries the goalkeeper's eyes, as only the look of a match's keepers is loaded.
std::vector<std::string> WithEyes(const std::string& look, const std::string& character)
{
    const std::string eye = character + "/" + character + "_eye_";
    return {look, eye + "0", eye + "1", eye + "2"};
}

std::vector<Entry> Entries()
{
    std::vector<Entry> out;
    std::set<std::string> seen;
    auto add = [&](Entry e) {
        e.mPath = Lower(e.mPath);
        if (seen.insert(e.mPath).second)
            out.push_back(std::move(e));
    };
    std::vector<const tCharacterTemplateInfo*> rows;
    for (const tCharacterTemplateInfo& row : g_aCharacterTemplateInfo)
        rows.push_back(&row);
    rows.push_back(&g_GoalieTemplateInfo);
    for (const tCharacterTemplateInfo* row : rows) {
        add({std::string("art/") + row->szModelFilename, Kind::Model, row, NameOfFile(row->szModelFilename), {}});
        add({std::string("art/") + row->szBlendedModelFilename, Kind::Model, row,
             NameOfFile(row->szBlendedModelFilename), {}});
        add({std::string("art/") + row->szTextureFilename, Kind::Textures, row, "",
             WithEyes(NameOfFile(row->szTextureFilename), row->szCharName)});
        add({row->szTriggerFilename, Kind::Triggers, row, "", {}});
        add({row->szHierarchyFilename, Kind::Skeleton, row, row->szHierarchy, {}});
        add({row->szAnimFilename, Kind::Clips, row, "", {}});
        add({row->szPhysicsFilename, Kind::Physics, row, "", {}});
        if (row->szAnimRetargetFilename != nullptr)
            add({row->szAnimRetargetFilename, Kind::Retargets, row, row->szHierarchy, {}});
    }
    for (const tGoalieTextureInfo& look : g_GoalieTextureInfo)
        add({std::string("art/") + look.szTextureFilename, Kind::Textures, nullptr, "",
             WithEyes(NameOfFile(look.szTextureFilename), g_GoalieTemplateInfo.szCharName)});
    // The sidekicks: their own bundle also holds the texture the team colours replace; one team-coloured set per
    // captain class but the zibbo team's (whose colours are the sidekicks' own).
    for (int s = 0; s < NUM_FIELDER_CLASSES; ++s) {
        const auto sidekick = static_cast<eCharacterClass>(s);
        if (IsCaptain(sidekick))
            continue;
        for (int c = 0; c < NUM_FIELDER_CLASSES; ++c) {
            const auto captain = static_cast<eCharacterClass>(c);
            tSidekickTextureNames names;
            if (!IsCaptain(captain) || captain == ZIBBO || !GetSidekickTextureNames(sidekick, captain, &names))
                continue;
            for (Entry& e : out)
                if (e.mpRow == &g_aCharacterTemplateInfo[s] && e.mKind == Kind::Textures &&
                    std::find(e.mTextures.begin(), e.mTextures.end(), names.szNormal) == e.mTextures.end())
                    e.mTextures.push_back(names.szNormal);
            add({names.szProbe, Kind::Textures, nullptr, "", {names.szSwap}});
        }
    }
    return out;
}

const BodyDesc& BodyOf(const ClassSetSources& src, const std::string& name)
{
    static const BodyDesc plain;
    const BodyDesc* b = FindBody(src.mBodies, name);
    return b != nullptr ? *b : plain;
}

const TeamKit& KitOf(const ClassSetSources& src, const std::string& team)
{
    static const TeamKit plain;
    const TeamKit* t = FindTeam(src.mBodies, team);
    return t != nullptr ? *t : plain;
}

constexpr const char* kKeeperBody = "keeper";
constexpr const char* kKeeperSuffix = "goalie";

// The texels of a look by its texture name: "N/N" a class in its own kit, "S/S_T" or "S_T/S_T" a sidekick in
// team T's kit, "Tgoalie/Tgoalie" the keeper in team T's keeper kit.
std::vector<u8> LookOf(const ClassSetSources& src, const std::string& texture)
{
    std::string name = texture.substr(texture.find('/') + 1);
    if (const size_t eye = name.find("_eye_"); eye != std::string::npos) {
        const std::string who = name.substr(0, eye);
        return EyeTexels(BodyOf(src, who == g_GoalieTemplateInfo.szCharName ? kKeeperBody : who),
                         name.back() - '0');
    }
    const size_t suffix = name.size() >= 6 ? name.size() - 6 : std::string::npos;
    if (suffix != std::string::npos && name.compare(suffix, 6, kKeeperSuffix) == 0)
        return LookTexels(BodyOf(src, kKeeperBody), KitOf(src, name.substr(0, suffix)), true);
    const size_t cut = name.find('_');
    const BodyDesc& body = BodyOf(src, name.substr(0, cut));
    return LookTexels(body, KitOf(src, cut == std::string::npos ? body.mTeam : name.substr(cut + 1)), false);
}

std::vector<u8> TextureBundle(const ClassSetSources& src, const std::vector<std::string>& names)
{
    GltWriter w;
    for (const std::string& name : names) {
        GltTexture t;
        t.m_format = 0; // RGB565
        t.m_width = kLookSize;
        t.m_height = kLookSize;
        std::string ignored; // a small RGB565 texture always encodes
        EncodeTexels(t.m_format, kLookSize, kLookSize, 1, LookOf(src, name), &t.m_texels, &t.m_palette, &ignored);
        w.Add(name, BuildTextureRecord(t));
    }
    return w.Build();
}

bool IsKeeperRow(const tCharacterTemplateInfo& row)
{
    return &row == &g_GoalieTemplateInfo;
}

// The texture a class's body is drawn with: a sidekick's is the one its team's colours replace.
std::string BodyTexture(const tCharacterTemplateInfo& row)
{
    for (int s = 0; s < NUM_FIELDER_CLASSES; ++s) {
        tSidekickTextureNames names;
        if (&row == &g_aCharacterTemplateInfo[s] && !IsCaptain(static_cast<eCharacterClass>(s)) &&
            GetSidekickTextureNames(static_cast<eCharacterClass>(s), VESSA, &names))
            return names.szNormal;
    }
    return NameOfFile(row.szTextureFilename);
}

// The body a class's row is built from: the keepers share one.
const BodyDesc& BodyOfRow(const ClassSetSources& src, const tCharacterTemplateInfo& row)
{
    return BodyOf(src, IsKeeperRow(row) ? kKeeperBody : row.szCharName);
}

// The class's humanoid, each vertex on one bone (bound at the bone's place at rest, in the limbs' axes where
// the bone has them), and its material list naming the eyes.
std::vector<u8> Model(const ClassSetSources& src, const std::string& name, const tCharacterTemplateInfo& row)
{
    const bool keeper = IsKeeperRow(row);
    const BodyDesc& desc = BodyOfRow(src, row);
    const BodyMesh body = BuildBodyMesh(desc, keeper);
    GlgMesh mesh;
    mesh.m_positions = body.mPositions;
    mesh.m_normals = body.mNormals;
    mesh.m_uvs = body.mUvs;
    GlgBundle b;
    GlgModel m;
    m.m_id = zkStringHash(name.c_str());
    // The body, then the eyes, which the blinker draws with the eyes' textures.
    for (const std::vector<u16>* indices : {&body.mIndices, &body.mEyeIndices}) {
        mesh.m_indices = *indices;
        GlgPacket p = PacketFromMesh(mesh);
        p.m_program = zkStringHash("3d lit");
        p.m_textures[0] = zkStringHash(BodyTexture(row).c_str());
        p.m_texconfig = 1;
        m.m_packets.push_back(p);
    }
    b.m_models.push_back(m);

    std::vector<std::pair<u32, std::array<f32, 16>>> binds;
    std::vector<std::pair<u32, u32>> map;
    std::vector<std::vector<u16>> onBone(RIG_BONES);
    for (size_t i = 0; i < body.mBones.size(); ++i)
        onBone[static_cast<size_t>(body.mBones[i])].push_back(static_cast<u16>(i));
    std::vector<std::pair<u16, u16>> pairs;
    std::vector<GlgChunk> pairLists;
    for (s32 bone = 0; bone < RIG_BONES; ++bone) {
        if (onBone[static_cast<size_t>(bone)].empty())
            continue;
        const u32 id = zkStringLowerHash(g_aRigBones[bone].mName);
        map.push_back({id, static_cast<u32>(binds.size())});
        binds.push_back({id, RigBindMatrix(bone, desc.mHeight)});
        std::vector<std::pair<u16, u16>> list;
        for (u16 v : onBone[static_cast<size_t>(bone)])
            list.push_back({v, 65535});
        pairLists.push_back(SkinPairsChunk(list));
    }
    std::vector<std::array<s8, 4>> normals;
    for (const auto& n : body.mNormals)
        normals.push_back({static_cast<s8>(n[0] * 64.0f), static_cast<s8>(n[1] * 64.0f), static_cast<s8>(n[2] * 64.0f), 0});
    b.m_skin = {SkinBonesChunk(binds), SkinBoneMapChunk(map), SkinVerticesChunk(body.mPositions, normals)};
    b.m_skin.insert(b.m_skin.end(), pairLists.begin(), pairLists.end());
    GlgMaterialList materials;
    materials.m_modelId = m.m_id;
    materials.m_entries.push_back({zkStringHash((name + "/eyes").c_str()), 1, 1});
    b.m_materials.push_back(materials);
    return BuildModelFile({b}, true);
}

// The fielders' locomotion clips travel at the built-in speeds of the fielder tuning set, so a clip played at its
// tuned speed keeps its own cadence: one 20-key cycle (2/3 s) with its root moving straight along (ahead, left)
// of the character's frame. The jog is the walk; the run is shared by the runs with and without the ball (it
// takes the run without); a mirrored clip (the strafe left) plays the one it mirrors.
constexpr f32 kJogSpeed = 1.6f;
constexpr f32 kRunSpeed = 6.25f;
constexpr f32 kStrafeSpeed = 3.5f;
constexpr f32 kBackwardsSpeed = 4.0f;
constexpr f32 kTurboSpeed = 7.5f;
constexpr f32 kTurboWithBallSpeeds[3] = {6.5f, 7.0f, 7.5f};

struct Travel {
    s32 anim;
    f32 speed;
    f32 ahead, left;
};
constexpr s32 kTravelKeys = 20;
constexpr Travel kTravel[] = {
    {ANIM_JOG, kJogSpeed, 1, 0},
    {ANIM_RUN, kRunSpeed, 1, 0},
    {ANIM_RUN_RIGHT, kRunSpeed, 1, 0},
    {ANIM_RUN_LEFT, kRunSpeed, 1, 0},
    {ANIM_RUN_TURBO, kTurboSpeed, 1, 0},
    {ANIM_RUN_RIGHT_TURBO, kTurboSpeed, 1, 0},
    {ANIM_RUN_LEFT_TURBO, kTurboSpeed, 1, 0},
    {ANIM_RUN_WB_TURBO, kTurboWithBallSpeeds[0], 1, 0},
    {ANIM_RUN_WB_TURBO_2, kTurboWithBallSpeeds[1], 1, 0},
    {ANIM_RUN_WB_TURBO_3, kTurboWithBallSpeeds[2], 1, 0},
    {ANIM_RUN_STRAFE_RIGHT, kStrafeSpeed, 0, -1},
    {ANIM_RUN_BACKWARDS, kBackwardsSpeed, -1, 0},
};

// The goalkeeper's movement clips: steps, strafes and runs travel along (ahead, left) of its frame over one
// cycle, so that the step, strafe and run distances measured from them are its own (a step right goes to its
// right, -y); a mirrored clip (the left step) plays the one it mirrors.
struct KeeperTravel {
    const char* name;
    s32 keys;
    f32 ahead, left; // metres over the clip
};
constexpr KeeperTravel kKeeperTravel[] = {
    {"step_right_1200", 15, 0.0f, -0.5f},      {"step_forward_1200", 15, 0.5f, 0.0f},
    {"step_back_1200", 15, -0.5f, 0.0f},      {"strafe_300", 20, 0.0f, -1.2f},
    {"strafe_forward_1200", 20, 1.2f, 0.0f},  {"strafe_back_1200", 20, -1.2f, 0.0f},
    {"run_to_position", 20, 0.0f, -3.0f},      {"run_to_position_facing", 20, 0.0f, 3.0f},
    {"run_fwd", 20, 3.5f, 0.0f},              {"run_fwd_right", 20, 3.5f, 0.0f},
    {"run_bwd", 20, -2.5f, 0.0f},
    // Jogging with the ball at 1.6 m/s (the run-out before the keeper's pass).
    {"jog_forward_with_ball_1200", 20, 1.07f, 0.0f},      {"jog_forward_with_ball_1200_left", 20, 1.07f, 0.0f},
    {"jog_forward_with_ball_1200_right", 20, 1.07f, 0.0f},
};

// The locomotion's transitions: starts, stops, turns and changes of way, whose root carries the body from the
// speed it comes in with to the one the next state takes up (metres a second of the clip's own time along
// (ahead, left) of the character's frame, changing evenly over the clip). Their playback speeds (the hard stops
// 1.33, the strafe stops 1.5, the changes between forwards and backwards 1.25) are taken out of the speeds, so the
// body leaves and reaches the tuned run speeds. The key counts are short, so turning and stopping stay quick:
// a start reaches the run in a third of a second, a hard stop holds the fielder 0.3 s; the turns in place turn
// by the movement's own turn adjustment, spread over the clip. The hard stop's turn, which the locomotion plays
// with no turn adjustment, turns the body round itself (and then pushes off along its new facing): without it a
// fielder that stops to go back the way it came would stop again and again.
struct Transition {
    const char* name;
    bool keeper; // a clip of the keeper's table, else of the fielders'
    s32 keys;
    f32 from, to;
    f32 ahead, left; // the way of travel in the body's own (turning) frame
    f32 turn = 0.0f; // degrees the root turns, + to the left
    f32 plantFrom = 0.0f, plantTo = 1.0f; // the part of the clip it turns in (a plant: on its feet, not stepping)
};
constexpr Transition kTransitions[] = {
    {"idle_turn_300", false, 12, 0.0f, 0.0f, 1, 0, -90.0f, 0.2f, 0.6f},
    {"idle_turn_600", false, 15, 0.0f, 0.0f, 1, 0, 180.0f, 0.2f, 0.65f},
    {"idle_to_run_turn_300", false, 10, 0.0f, kRunSpeed, 1, 0, -90.0f, 0.0f, 0.4f},
    {"idle_to_run_turn_600", false, 10, 0.0f, kRunSpeed, 1, 0, 180.0f, 0.0f, 0.45f},
    {"idle_to_run_with_ball_turn_300", false, 10, 0.0f, kRunSpeed, 1, 0, -90.0f, 0.0f, 0.4f},
    {"idle_to_run_with_ball_turn_600", false, 10, 0.0f, kRunSpeed, 1, 0, 180.0f, 0.0f, 0.45f},
    {"run_to_idle", false, 12, 5.0f, 0.0f, 1, 0},
    {"run_with_ball_to_idle", false, 12, 5.0f, 0.0f, 1, 0},
    {"hard_stop", false, 12, kRunSpeed / 1.33f, 0.0f, 1, 0},
    {"hard_stop_with_ball", false, 12, kRunSpeed / 1.33f, 0.0f, 1, 0},
    {"hard_stop_turn", false, 12, 0.0f, kRunSpeed / 1.33f, 1, 0, 180.0f, 0.15f, 0.65f},
    {"hard_stop_turn_with_ball", false, 12, 0.0f, kRunSpeed / 1.33f, 1, 0, 180.0f, 0.15f, 0.65f},
    {"hard_stop_recover", false, 12, 0.0f, 0.0f, 1, 0},
    {"hard_stop_recover_with_ball", false, 12, 0.0f, 0.0f, 1, 0},
    {"backwards_to_forwards_stop", false, 12, kBackwardsSpeed, 0.0f, -1, 0},
    {"backwards_to_forwards_start", false, 10, 0.0f, kJogSpeed, 1, 0},
    {"backwards_to_forwards_recover", false, 10, 0.0f, 0.0f, 1, 0},
    {"run_forwards_to_run_backwards", false, 12, kRunSpeed / 1.25f, -kBackwardsSpeed / 1.25f, 1, 0},
    {"run_backwards_to_run_forwards", false, 12, -kBackwardsSpeed / 1.25f, kRunSpeed / 1.25f, 1, 0},
    {"strafe_hard_stop_right", false, 12, kStrafeSpeed / 1.5f, 0.0f, 0, -1},
    {"strafe_to_idle", false, 10, kStrafeSpeed / 1.5f, 0.0f, 0, -1},
    {"turbo_turn_with_ball_300", false, 12, kTurboWithBallSpeeds[0], kTurboWithBallSpeeds[0] - 0.5f, 1, 0, -90.0f,
     0.15f, 0.55f},
    {"turbo_turn_with_ball_600", false, 15, kTurboWithBallSpeeds[0], kTurboWithBallSpeeds[0] - 2.5f, 1, 0, 180.0f,
     0.15f, 0.6f},
    // The keeper's turns and changes of way (clips of its table its movement does not choose).
    {"turn_90_in_place", true, 15, 0.0f, 0.0f, 1, 0},
    {"turn_180_in_place", true, 20, 0.0f, 0.0f, 1, 0},
    {"turn_90_from_idle", true, 18, 0.0f, 3.5f, 1, 0},
    {"turn_180_from_idle", true, 20, 0.0f, 3.5f, 1, 0},
    {"turn_90_from_run", true, 18, 3.5f, 3.5f, 1, 0},
    {"turn_180_from_run", true, 20, 3.5f, 2.0f, 1, 0},
    {"walk_forward_1200", true, 30, 1.2f, 1.2f, 1, 0},
    {"walk_forward_with_ball_1200", true, 30, 1.2f, 1.2f, 1, 0},
    {"strafe_turn_quick_left", true, 15, 2.0f, -2.0f, 0, 1},
    {"strafe_forward_1200_to_idle", true, 15, 1.8f, 0.0f, 1, 0},
    {"turn_fwd_to_bwd_run_135", true, 20, 3.5f, -2.5f, 1, 0},
    {"turn_bwd_to_fwd_run_135", true, 20, -2.5f, 3.5f, 1, 0},
    {"run_fwd_to_run_bwd", true, 20, 3.5f, -2.5f, 1, 0},
};

const Transition* TransitionOf(const tCharacterTemplateInfo& row, const std::string& name)
{
    const bool keeper = row.pAnimProperties == g_GoalieAnimProperties;
    if (!keeper && row.pAnimProperties != g_GlobalAnimProperties)
        return nullptr;
    for (const Transition& t : kTransitions)
        if (t.keeper == keeper && name == t.name)
            return &t;
    return nullptr;
}

// The root keys of a transition, one per key: the speed changes evenly from `from` to `to` over the clip, along
// the body's way of travel while the root turns (eased in and out) by the transition's turn within its plant.
// The movement takes the turn from these keys, so the fielder turns while planted, not evenly over the clip.
void TransitionClip(ClipDesc& c, const Transition& t)
{
    c.mNumKeys = t.keys;
    c.mRootRot.clear();
    c.mRootTrans.clear();
    const f32 seconds = static_cast<f32>(t.keys) / 30.0f;
    const auto heading = [&](f32 u) {
        const f32 v = std::clamp((u - t.plantFrom) / (t.plantTo - t.plantFrom), 0.0f, 1.0f);
        return t.turn * (3.14159265f / 180.0f) * v * v * (3.0f - 2.0f * v);
    };
    constexpr s32 kSteps = 8; // integration steps between two keys
    f32 x = 0.0f, y = 0.0f;
    for (s32 k = 0; k < t.keys; ++k) {
        const f32 u = static_cast<f32>(k) / static_cast<f32>(t.keys - 1);
        c.mRootRot.push_back(static_cast<u16>(static_cast<s32>(std::lround(heading(u) * 32768.0f / 3.14159265f))));
        c.mRootTrans.insert(c.mRootTrans.end(), {x, y, 0.0f});
        for (s32 i = 0; i < kSteps && k + 1 < t.keys; ++i) {
            const f32 du = 1.0f / static_cast<f32>((t.keys - 1) * kSteps);
            const f32 m = u + (static_cast<f32>(i) + 0.5f) * du;
            const f32 speed = t.from + (t.to - t.from) * m, h = heading(m);
            x += speed * seconds * du * (t.ahead * std::cos(h) - t.left * std::sin(h));
            y += speed * seconds * du * (t.ahead * std::sin(h) + t.left * std::cos(h));
        }
    }
}

// The goalkeeper's saves: where the ball joint meets the ball at contact (ahead, left, up of its frame). The
// left-hand saves mirror these, so the saves reached by RIGHT links lie further left (larger y) and those reached
// by UP links higher, spread over a goal mouth 3 m wide and 1.8 m high.
struct KeeperSave {
    s32 anim;
    f32 ahead, left, up;
};
constexpr f32 kSaveHeights[5] = {1.9f, 1.6f, 1.3f, 0.9f, 0.4f}; // extra high jump, high jump, high, medium, low
constexpr f32 kDiveHeights[3] = {1.2f, 0.7f, 0.25f};            // high, medium, low
constexpr KeeperSave kKeeperSaves[] = {
    {GANIM_CATCH_XHI_JMP, 0.35f, 0.0f, kSaveHeights[0]},     {GANIM_CATCH_HI_JMP, 0.35f, 0.0f, kSaveHeights[1]},
    {GANIM_CATCH_HI, 0.35f, 0.0f, kSaveHeights[2]},          {GANIM_CATCH_MD, 0.35f, 0.0f, kSaveHeights[3]},
    {GANIM_CATCH_LO, 0.35f, 0.0f, kSaveHeights[4]},          {GANIM_CATCH_R_XHI_JMP, 0.35f, 0.45f, kSaveHeights[0]},
    {GANIM_CATCH_R_HI_JMP, 0.35f, 0.45f, kSaveHeights[1]},   {GANIM_CATCH_R_HI, 0.35f, 0.45f, kSaveHeights[2]},
    {GANIM_CATCH_R_MD, 0.35f, 0.45f, kSaveHeights[3]},       {GANIM_CATCH_R_LO, 0.35f, 0.45f, kSaveHeights[4]},
    {GANIM_DEFLECT_XHI_JMP, 0.35f, 0.0f, kSaveHeights[0]},   {GANIM_DEFLECT_HI_JMP, 0.35f, 0.0f, kSaveHeights[1]},
    {GANIM_DEFLECT_HI, 0.35f, 0.0f, kSaveHeights[2]},        {GANIM_DEFLECT_MD, 0.35f, 0.0f, kSaveHeights[3]},
    {GANIM_DEFLECT_LO, 0.35f, 0.0f, kSaveHeights[4]},        {GANIM_DEFLECT_R_XHI_JMP, 0.35f, 0.55f, kSaveHeights[0]},
    {GANIM_DEFLECT_R_HI_JMP, 0.35f, 0.55f, kSaveHeights[1]}, {GANIM_DEFLECT_R_HI, 0.35f, 0.55f, kSaveHeights[2]},
    {GANIM_DEFLECT_R_MD, 0.35f, 0.55f, kSaveHeights[3]},     {GANIM_DEFLECT_R_LO, 0.35f, 0.55f, kSaveHeights[4]},
    {GANIM_DIVE_CATCH_R_HI, 0.35f, 0.95f, kDiveHeights[0]},  {GANIM_DIVE_CATCH_R_MD, 0.35f, 0.95f, kDiveHeights[1]},
    {GANIM_DIVE_CATCH_R_LO, 0.35f, 0.95f, kDiveHeights[2]},  {GANIM_DIVE_CATCH_R_HI_FAR, 0.35f, 1.4f, kDiveHeights[0]},
    {GANIM_DIVE_CATCH_R_MD_FAR, 0.35f, 1.4f, kDiveHeights[1]}, {GANIM_DIVE_CATCH_R_LO_FAR, 0.35f, 1.4f, kDiveHeights[2]},
    {GANIM_DIVE_DEFL_R_HI, 0.35f, 1.0f, kDiveHeights[0]},    {GANIM_DIVE_DEFL_R_MD, 0.35f, 1.0f, kDiveHeights[1]},
    {GANIM_DIVE_DEFL_R_LO, 0.35f, 1.0f, kDiveHeights[2]},    {GANIM_DIVE_DEFL_R_HI_FAR, 0.35f, 1.5f, kDiveHeights[0]},
    {GANIM_DIVE_DEFL_R_MD_FAR, 0.35f, 1.5f, kDiveHeights[1]}, {GANIM_DIVE_DEFL_R_LO_FAR, 0.35f, 1.5f, kDiveHeights[2]},
    {GANIM_DIVE_CATCH_R_HI_SPEC, 0.35f, 1.45f, 1.6f},        {GANIM_LEGSAVE_R_LO, 0.35f, 0.35f, 0.15f},
    {GANIM_PUNCH_HI, 0.35f, 0.0f, 1.75f},                    {GANIM_PUNCH_R_HI, 0.35f, 0.5f, 1.7f},
    {GANIM_S2S_BLAST_NET, 0.35f, 0.0f, 1.0f},                {GANIM_S2S_JUMP_BLAST, 0.35f, 0.0f, 1.6f},
    {GANIM_S2S_SPIN_R, 0.35f, 0.3f, 1.0f},                   {GANIM_S2S_SAVE_STUN_START, 0.35f, 0.0f, 1.0f},
    {GANIM_MISS_CHIP_R, 0.0f, 0.3f, 1.8f},                   {GANIM_MISS_CHIP_SHORT_R, 0.0f, 0.3f, 1.6f},
    // The clips that meet a loose ball: the pickups (the low catch above is one), the kicks, the trap, the
    // charge at a shoot-to-score shooter and the swat (the left ones mirror these).
    {GANIM_PICKUP, 0.6f, 0.0f, 0.2f},                        {GANIM_PICKUP_FOOT, 0.9f, 0.0f, 0.1f},
    {GANIM_PICKUP_BACK, -0.8f, 0.0f, 0.2f},                  {GANIM_DIVE_PICKUP_L90, 0.2f, 1.2f, 0.2f},
    {GANIM_DIVE_PICKUP_L180, 0.8f, 0.8f, 0.2f},              {GANIM_KICK_GOAL, 0.5f, -0.15f, 0.1f},
    {GANIM_RUN_KICK_GOAL, 1.2f, -0.15f, 0.1f},               {GANIM_RUN_KICK_DRIBBLE_R, 1.0f, -0.15f, 0.1f},
    {GANIM_TRAP_ATTACK, 0.8f, 0.0f, 0.1f},                   {GANIM_S2S_ATTACK_HIGH, 1.2f, 0.0f, 0.3f},
    {GANIM_SWAT_BALL_R, 0.35f, -0.5f, 1.0f},
};
constexpr s32 kSaveKeys = 30;
// The save milestones' frames: crouch, takeoff, contact and land.
constexpr s32 kSaveMilestoneFrames[4] = {6, 9, 15, 21};
constexpr u32 kSaveMilestoneTriggers[4] = {0x56264bbe, 0x0f9524ba, 0xcf84e7cd, 0x045424b9};
constexpr s32 kBodyBone = 0; // bip01

// The goalkeeper's clips that let the held ball go, with their release key: the throws and kicks of a held ball
// (30 keys, still), the loose-ball kicks, the swat and the blast into the net (after their contact).
constexpr u32 kKeeperReleaseTrigger = 0xb631c31a;
struct KeeperRelease {
    const char* name;
    s32 key;
    bool still; // a still clip of kSaveKeys keys (the others are the moving clips above)
};
constexpr KeeperRelease kKeeperReleases[] = {
    {"throw_over_hand", 12, true}, {"throw_underhand", 12, true}, {"kick_long", 12, true},
    {"kick_goal", 17, false},      {"kick_goal_fast", 17, false}, {"ball_swat", 18, false},
    {"s2s_blast_into_net", 24, false},
};

const KeeperRelease* KeeperReleaseOf(const tCharacterTemplateInfo& row, const std::string& name)
{
    if (row.pAnimProperties != g_GoalieAnimProperties)
        return nullptr;
    for (const KeeperRelease& r : kKeeperReleases)
        if (name == r.name)
            return &r;
    return nullptr;
}

// The captain's shoot-to-score: long enough to reach its end key (125), with the moments a goalkeeper's charge
// must land before (0x85181B83) and should land on (0x2C8DABFA), just before the first kick key (103).
constexpr const char* kShootToScoreClip = "captain_shoot_to_score";
constexpr s32 kShootToScoreKeys = 140;
constexpr const char* kShootToScoreTriggers = "clip captain_shoot_to_score\ntrigger 100 0x85181b83\n"
                                              "trigger 102 0x2c8dabfa\n";

const KeeperTravel* KeeperTravelOf(const tCharacterTemplateInfo& row, const std::string& name)
{
    if (row.pAnimProperties != g_GoalieAnimProperties)
        return nullptr;
    for (const KeeperTravel& t : kKeeperTravel)
        if (name == t.name)
            return &t;
    return nullptr;
}

const KeeperSave* KeeperSaveOf(const tCharacterTemplateInfo& row, const std::string& name)
{
    if (row.pAnimProperties != g_GoalieAnimProperties)
        return nullptr;
    for (const KeeperSave& s : kKeeperSaves)
        if (name == g_GoalieAnimProperties[s.anim].animName)
            return &s;
    return nullptr;
}

// The travel of a clip name of the fielders' table, or null.
const Travel* TravelOf(const tCharacterTemplateInfo& row, const char* name)
{
    if (row.pAnimProperties != g_GlobalAnimProperties)
        return nullptr;
    for (const Travel& t : kTravel)
        if (std::string(g_GlobalAnimProperties[t.anim].animName) == name)
            return &t;
    return nullptr;
}

// A save clip: the whole body (bip01, and with it the ball joint and the hands, which carry no keys) moves from
// the root to the save's point by the contact and stays there. bip01's lateral offset is the one a mirrored clip
// turns over (the left saves), its height and reach stay.
void SaveClip(ClipDesc& c, const KeeperSave& s)
{
    c.mNumKeys = kSaveKeys;
    std::vector<f32>& keys = c.mNodes[kBodyBone].mTrans;
    // A row the table plays mirrored (the punch right) keeps the clip's own side turned over.
    const f32 side = g_GoalieAnimProperties[s.anim].mirror ? -1.0f : 1.0f;
    const f32 at[3] = {s.ahead, side * s.left, s.up};
    // Normalised time t samples key t (keys - 1): the contact time falls between keys 14 and 15.
    const s32 reach = kSaveMilestoneFrames[2] * (kSaveKeys - 1) / kSaveKeys;
    for (s32 k = 0; k < kSaveKeys; ++k) {
        const f32 t = std::min(1.0f, static_cast<f32>(k) / static_cast<f32>(reach));
        for (f32 v : at)
            keys.push_back(t * v);
    }
}

// The fielders' ball, throw, deke, check and slide clips last 20 keys (2/3 s), so their moments (the pass's
// release, the shot's kick, the throw, the slide's trail) come before the clip is done.
constexpr s32 kActionKeys = 20;
constexpr const char* kActionClips[] = {"pass_1200",        "pass_300",    "pass_600",        "windup_kick",
                                        "windup_powershot", "arm_powerup", "arm_powerup_600", "deke_300",
                                        "hit_1200",         "slide_tackle_1200"};
// The body check lunges this far ahead over its clip, so its speed between keys 4 and 14 is a real one.
constexpr const char* kHitClip = "hit_1200";
constexpr f32 kHitLunge = 4.0f;

bool IsActionClip(const tCharacterTemplateInfo& row, const std::string& name)
{
    if (row.pAnimProperties != g_GlobalAnimProperties)
        return false;
    for (const char* clip : kActionClips)
        if (name == clip)
            return true;
    return false;
}

// A clip named in a contact table must still be playing, half a blend into run_with_ball before its end, when it
// reaches its contact frame: the receive's and the one-timer's desires hold only while their clip has not blended
// out. Zero for a clip no table names.
s32 ContactClipKeys(const tCharacterTemplateInfo& row, const std::string& name)
{
    if (row.pAnimProperties != g_GlobalAnimProperties)
        return 0;
    const f32 halfBlend = 0.5f * g_GlobalAnimProperties[ANIM_RUN].blendAmount * 30.0f;
    f32 frames = 0.0f;
    for (const ContactTable* table : g_AllContactTables)
        for (int i = 0; i < table->count; ++i)
            if (name == g_GlobalAnimProperties[table->rows[i].nAnimID].animName)
                frames = std::max(frames, table->rows[i].fAnimContactFrame + halfBlend);
    return static_cast<s32>(std::ceil(frames));
}

// Where the ball meets the body in a clip a contact table names: the ball joint's place (ahead, left, up of the
// character's frame) all through the clip, so the contact and the ball taken in sit there. A receive meets a ground
// ball at the foot, on the side the row's angles say the ball comes from (a row that plays its clip mirrored turns
// the side over); a ball in the air at the chest; a one-timer strikes ahead of the body, a volley at knee height.
// False for a clip no table names.
constexpr f32 kFootReach = 0.35f;
constexpr f32 kBallOnTheGround = 0.18f;
constexpr f32 kChestHeight = 0.6f;
constexpr f32 kChestReach = 0.3f;
constexpr f32 kVolleyKickHeight = 0.5f;
constexpr f32 kVolleyKickReach = 0.45f;

bool ContactBallPlace(const tCharacterTemplateInfo& row, const std::string& name, std::array<f32, 3>* pAt)
{
    if (row.pAnimProperties != g_GlobalAnimProperties)
        return false;
    for (const ContactTable* table : g_AllContactTables) {
        const bool volley = table == &g_IdleVolleyContactAnims || table == &g_LeadVolleyContactAnims ||
                            table == &g_OneTimerIdleVolleyContactAnims || table == &g_OneTimerLeadVolleyContactAnims;
        const bool oneTimer = table == &g_OneTimerIdleGroundContactAnims || table == &g_OneTimerIdleVolleyContactAnims ||
                              table == &g_OneTimerLeadGroundContactAnims || table == &g_OneTimerLeadVolleyContactAnims;
        for (int i = 0; i < table->count; ++i) {
            const LooseBallContactAnimInfo& r = table->rows[i];
            const AnimProperties& anim = g_GlobalAnimProperties[r.nAnimID];
            if (name != anim.animName)
                continue;
            if (oneTimer) {
                *pAt = volley ? std::array<f32, 3>{kVolleyKickReach, 0.0f, kVolleyKickHeight}
                              : std::array<f32, 3>{kFootReach, 0.0f, kBallOnTheGround};
                return true;
            }
            // The middle of the row's angles (they may wrap through 0), seen in the clip's own side; a row for
            // every angle meets the ball ahead (its receiver turns to face it).
            const u16 span = static_cast<u16>(r.aIncomingAngleMax - r.aIncomingAngleMin);
            const u16 middle = span >= 0xF000 ? 0 : static_cast<u16>(r.aIncomingAngleMin + span / 2);
            const f32 a = static_cast<f32>(middle) * (6.2831853f / 65536.0f);
            const f32 side = anim.mirror ? -1.0f : 1.0f;
            const f32 reach = volley ? kChestReach : kFootReach;
            *pAt = {reach * std::cos(a), side * reach * std::sin(a), volley ? kChestHeight : kBallOnTheGround};
            return true;
        }
    }
    return false;
}

// A fall's get-up frame comes at 4/5 of its clip, where its key poses have the fielder back on its feet (the
// motion "fall"); a fall the fall table times by its whole clip lasts kWholeFallKeys.
constexpr f32 kGetUpShare = 0.8f;
constexpr s32 kWholeFallKeys = 15;

// The clips that play their key poses over a length of their own: the falls (above), and the reactions,
// celebrations, recoveries and idles long enough for their motion to be seen. Zero for the others.
struct PosedClip {
    const char* name;
    s32 keys;
};
// The shot's wind-up fills as the meter does (0.75 s) and is held until the kick; the keeper's crouch before a
// shot (its length is how early a keeper sets itself for a one-timer) is 0.4 s.
constexpr PosedClip kFielderPosedClips[] = {
    {"idle", 60},
    {"wave", 24},
    {"windup", 22},
    {"pass_receive_air_onetimer_1200", 15},
    {"pass_receive_air_onetimer_300", 15},
    {"pass_receive_air_onetimer_600", 15},
};
constexpr PosedClip kKeeperPosedClips[] = {
    {"idle", 60},                        {"idle_with_ball", 60},
    {"idle_casual", 60},                 {"ready_idle", 40},
    {"anticipate", 12},
    {"protect_front", 15},               {"protect_right", 15},
    {"protect_left", 15},                {"wave_high_with_ball", 30},
    {"wave_low_with_ball", 30},          {"s2s_blast_back", 40},
    {"s2s_blast_sidecatch", 30},         {"s2s_defl_knocked_out_loop", 20},
    {"s2s_prone_getup", 36},             {"dive_catch_forward", 30},
    {"catch_above", 20},                 {"dive_miss_forward", 30},
    {"dive_miss_near_right_high", 30},   {"dive_miss_far_right_high", 30},
    {"dive_miss_far_right_med", 30},     {"dive_miss_far_right_low", 30},
    {"recover_with_ball_front", 24},     {"recover_with_ball_side", 24},
    {"recover_without_ball", 24},        {"recover_dejected", 30},
    {"recover_dejected_loop", 40},       {"recover_trap_without_ball", 15},
    {"recover_trap_with_ball", 15},      {"dejected_01", 45},
    {"dejected_02", 45},                 {"dejected_03", 45},
    {"dejected_04", 45},                 {"dejected_05", 45},
};

s32 PosedClipKeys(const tCharacterTemplateInfo& row, const std::string& name)
{
    const bool fielder = row.pAnimProperties == g_GlobalAnimProperties;
    if (fielder) {
        f32 getUp = 0.0f;
        for (const GetUpFrame& fall : g_GetUpFrames)
            if (name == g_GlobalAnimProperties[fall.anim].animName)
                getUp = std::max(getUp, fall.frame < 0.0f ? kWholeFallKeys * kGetUpShare : fall.frame);
        if (getUp > 0.0f)
            return static_cast<s32>(std::ceil(getUp / kGetUpShare));
    }
    if (!fielder && row.pAnimProperties != g_GoalieAnimProperties)
        return 0;
    for (const PosedClip& c : fielder ? std::span<const PosedClip>(kFielderPosedClips)
                                      : std::span<const PosedClip>(kKeeperPosedClips))
        if (name == c.name)
            return c.keys;
    return 0;
}

// A clip for every clip name the class's animation table uses: the travelling ones, the saves, the fielders'
// action clips and the posed clips above, the others from their key poses (or still), of two keys or, for a clip
// a contact table names, of enough keys to reach its contact.
std::vector<u8> Clips(const ClassSetSources& src, const tCharacterTemplateInfo& row)
{
    const bool keeper = IsKeeperRow(row);
    ChunkWriter w;
    std::set<std::string> written;
    for (s32 i = 0; i < row.nNumAnimProperties; ++i) {
        const char* name = row.pAnimProperties[i].animName;
        if (!written.insert(name).second)
            continue;
        ClipDesc c;
        c.mName = name;
        c.mNumKeys = IsActionClip(row, name) ? kActionKeys : std::max<s32>(2, ContactClipKeys(row, name));
        if (const s32 keys = PosedClipKeys(row, name); keys > 0)
            c.mNumKeys = keys;
        if (row.pAnimProperties == g_GlobalAnimProperties && std::string(name) == kShootToScoreClip)
            c.mNumKeys = kShootToScoreKeys;
        if (const KeeperRelease* r = KeeperReleaseOf(row, name); r != nullptr && r->still)
            c.mNumKeys = kSaveKeys;
        c.mSignature = kClassSetSignature;
        c.mNodes.resize(kClassSetBones);
        if (const Travel* t = TravelOf(row, name)) {
            c.mNumKeys = kTravelKeys;
            const f32 distance = t->speed * static_cast<f32>(kTravelKeys) / 30.0f;
            c.mRootRot = {0, 0};
            c.mRootTrans = {0.0f, 0.0f, 0.0f, distance * t->ahead, distance * t->left, 0.0f};
        } else if (const Transition* tr = TransitionOf(row, name)) {
            TransitionClip(c, *tr);
        } else if (const KeeperTravel* k = KeeperTravelOf(row, name)) {
            c.mNumKeys = k->keys;
            c.mRootRot = {0, 0};
            c.mRootTrans = {0.0f, 0.0f, 0.0f, k->ahead, k->left, 0.0f};
        }
        bool mirror = false;
        if (const KeeperSave* s = KeeperSaveOf(row, name)) {
            SaveClip(c, *s);
            mirror = g_GoalieAnimProperties[s->anim].mirror;
        } else if (row.pAnimProperties == g_GlobalAnimProperties && c.mName == kHitClip) {
            c.mRootRot = {0, 0};
            c.mRootTrans = {0.0f, 0.0f, 0.0f, kHitLunge, 0.0f, 0.0f};
        }
        if (const RigMotion* motion = FindMotion(src.mMotions, name, keeper))
            ExpandMotion(src.mMotions, *motion, mirror, &c);
        else
            StandStill(&c);
        if (std::array<f32, 3> at; ContactBallPlace(row, name, &at)) {
            ClipNode& ball = c.mNodes[RIG_BALL];
            ball.mTrans.assign(at.begin(), at.end());
            ball.mProps |= cSAnim::PROP_CONST_TRANS;
        }
        WriteClip(w, c);
    }
    return w.Data();
}

// The fielders' throws use the held power-up at key 8 and clear the power-up layer at key 16; a deke's burst of
// speed comes at key 6.
constexpr const char* kFielderTriggers =
    "clip arm_powerup\ntrigger 8 0x4ddc1c64\ntrigger 16 0xc5408ac8\n"
    "clip arm_powerup_600\ntrigger 8 0x4ddc1c64\ntrigger 16 0xc5408ac8\n"
    "clip deke_300\ntrigger 6 0x9de91576\n";

// Footsteps on the first running clip of the class's table, the fielders' action triggers and, for the
// goalkeeper, the saves' crouch, takeoff, contact and land; no scripts.
bool Triggers(const tCharacterTemplateInfo& row, std::vector<u8>* pOut, std::string* pError)
{
    std::string source;
    for (s32 i = 0; i < row.nNumAnimProperties; ++i) {
        const std::string name = row.pAnimProperties[i].animName;
        if (name.find("run") != std::string::npos || name.find("jog") != std::string::npos) {
            source = "clip " + name + "\ntrigger 5 0xc9f4f4b0\ntrigger 15 0x50df765d\n";
            break;
        }
    }
    std::set<std::string> saves;
    for (const KeeperSave& s : kKeeperSaves) {
        const std::string name = g_GoalieAnimProperties[s.anim].animName;
        if (row.pAnimProperties != g_GoalieAnimProperties || !saves.insert(name).second)
            continue;
        source += "clip " + name + "\n";
        for (int m = 0; m < 4; ++m)
            source += "trigger " + std::to_string(kSaveMilestoneFrames[m]) + " 0x" + ToHex(kSaveMilestoneTriggers[m]) +
                      "\n";
        if (const KeeperRelease* r = KeeperReleaseOf(row, name))
            source += "trigger " + std::to_string(r->key) + " 0x" + ToHex(kKeeperReleaseTrigger) + "\n";
    }
    for (const KeeperRelease& r : kKeeperReleases)
        if (row.pAnimProperties == g_GoalieAnimProperties && r.still)
            source += "clip " + std::string(r.name) + "\ntrigger " + std::to_string(r.key) + " 0x" +
                      ToHex(kKeeperReleaseTrigger) + "\n";
    if (row.pAnimProperties == g_GlobalAnimProperties) {
        source += kFielderTriggers;
        source += kShootToScoreTriggers;
    }
    source += "code\n";
    TriggerFileDesc desc;
    return ParseTriggerSource(source, desc, *pError) && WriteTriggerFile(desc, *pOut, *pError);
}

// Body volumes on the head and the feet, and the body's capsule about the root at the feet, where the ball
// meets a fielder's body in a pickup (the spine's place is the chest, above a ball on the ground).
std::vector<u8> Physics()
{
    const struct {
        const char* name;
        const char* bone;
        u32 type; // 1 sphere, 2 capsule
        f32 radius, height;
    } volumes[] = {{"PhySphere_head", "bip01 head", 1, 0.15f, 0.0f},
                   {"PhyCapsule_spine", "bip01", 2, 0.2f, 0.5f},
                   {"PhySphere_l_foot", "bip01 l foot", 1, 0.1f, 0.0f},
                   {"PhySphere_r_foot", "bip01 r foot", 1, 0.1f, 0.0f}};
    std::vector<CphElement> elements;
    for (const auto& v : volumes) {
        CphElement e;
        e.mName = v.name;
        e.mParentName = v.bone;
        e.mPrimitiveType = v.type;
        e.mRadius = v.radius;
        e.mHeight = v.height;
        elements.push_back(e);
    }
    ChunkWriter w;
    WriteCharacterPhysicsFile(w, elements);
    return w.Data();
}

std::vector<u8> Retargets(const std::string& skeleton)
{
    RetargetDesc list;
    list.mHash = zkStringHash(skeleton.c_str());
    RetargetMap map;
    map.mSignature = kClassSetSignature;
    for (s32 i = 0; i < kClassSetBones; ++i)
        map.mMap.push_back(static_cast<s16>(i));
    list.mMaps.push_back(map);
    ChunkWriter w;
    WriteRetargetList(w, list);
    return w.Data();
}

bool Build(const ClassSetSources& src, const Entry& e, std::vector<u8>* pOut, std::string* pError)
{
    switch (e.mKind) {
    case Kind::Model: *pOut = Model(src, e.mName, *e.mpRow); return true;
    case Kind::Textures: *pOut = TextureBundle(src, e.mTextures); return true;
    case Kind::Triggers: return Triggers(*e.mpRow, pOut, pError);
    case Kind::Skeleton: {
        ChunkWriter w;
        WriteSkeleton(w, RigSkeleton(e.mName, BodyOfRow(src, *e.mpRow).mHeight));
        *pOut = w.Data();
        return true;
    }
    case Kind::Clips: *pOut = Clips(src, *e.mpRow); return true;
    case Kind::Physics: *pOut = Physics(); return true;
    case Kind::Retargets: *pOut = Retargets(e.mName); return true;
    }
    return false;
}

} // namespace

std::vector<std::string> ClassSetFiles()
{
    std::vector<std::string> out;
    for (const Entry& e : Entries())
        out.push_back(e.mPath);
    return out;
}

bool ReadClassSetSources(const std::string& folder, ClassSetSources* pOut, std::string* pError)
{
    const std::string bodies = folder + "/bodies.txt";
    const std::string motion = folder + "/motion.txt";
    std::string text, why;
    if (!ReadInputFile(bodies, text, *pError))
        return false;
    if (!ParseBodySource(text, &pOut->mBodies, &why))
        return *pError = bodies + ":" + why, false;
    if (!ReadInputFile(motion, text, *pError))
        return false;
    if (!ParseMotionSource(text, &pOut->mMotions, &why))
        return *pError = motion + ":" + why, false;
    return true;
}

bool BuildClassSetFile(const std::string& discPath, std::vector<u8>* pOut, std::string* pError,
                       const ClassSetSources* pSources)
{
    static const ClassSetSources plain;
    const std::string path = Lower(discPath);
    for (const Entry& e : Entries())
        if (e.mPath == path)
            return Build(pSources != nullptr ? *pSources : plain, e, pOut, pError);
    *pError = discPath + " is not a file of the character class set";
    return false;
}

bool WriteClassSet(const std::string& root, std::string* pError, const ClassSetSources* pSources)
{
    static const ClassSetSources plain;
    for (const Entry& e : Entries()) {
        std::vector<u8> bytes;
        if (!Build(pSources != nullptr ? *pSources : plain, e, &bytes, pError))
            return false;
        const std::filesystem::path full = std::filesystem::path(root) / e.mPath;
        std::error_code ec;
        std::filesystem::create_directories(full.parent_path(), ec);
        if (!WriteOutputFile(full.string(), bytes, *pError))
            return false;
    }
    return true;
}
