// Makes a seed for the replay-frame fuzz target from one word: "interval1", "interval2", "interval3" or
// "later3" (the later frame of a pair: its effects are skipped). The frame is a snapshot written by the
// recorder's own writers: characters with pose trees of every node kind, visible power-ups and pieces,
// explodable flags, the ball, an effect, and the nets. Usage: ReplayFrames_seed IN OUT
#include "ReplayFrames_fuzz.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/global/src/replay/ReplayCursor.h"
#include "engine/global/src/sanim/PoseNodes.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "global/src/render/RenderSnapshot.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

// A blender of a mirrored-clip controller and a feather over a single-axis blender of two controllers.
cPoseNode* Tree()
{
    cPN_SAnimController* a = new cPN_SAnimController(nullptr, nullptr, PM_CYCLIC, nullptr, 0, true);
    cPN_SingleAxisBlender* axis = new cPN_SingleAxisBlender;
    axis->SetChild(0, new cPN_SAnimController);
    axis->SetChild(1, new cPN_SAnimController);
    cPN_Feather* feather = new cPN_Feather;
    feather->SetChild(0, axis);
    feather->SetChild(1, new cPN_SAnimController);
    cPN_Blender* root = new cPN_Blender;
    root->SetChild(0, a);
    root->SetChild(1, feather);
    return root;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1]);
    std::string kind;
    if (!(in >> kind))
        return 1;
    const s32 interval = kind == "interval1" ? 1 : (kind == "interval2" ? 2 : 3);
    const bool later = kind == "later3";
    ReplayFuzzEffects();
    NetMesh::s_bAnimatedNetMeshEnabled = true;
    RenderSnapshot::sNumExplodableVisibilityRecords = 5;
    RenderSnapshot s;
    s.Initialize();
    cPoseNode* tree = Tree();
    for (DrawableCharacter& c : s.mCharacters) {
        c.mPoseTree = tree;
        c.mPosition = {{{1.0f, -2.0f, 0.5f}}};
    }
    s.mPowerups[3].mVisible = true;
    s.mExplosionFragments[1].mVisible = true;
    EmissionManager::Create(fxGetGroup("replay_fuzz"), 0);

    std::vector<u8> frame(0x8000);
    cReplayCursor cursor(frame.data(), static_cast<u32>(frame.size()));
    SaveFrame save{cursor, interval};
    s.Replay(save);
    for (DrawableCharacter& c : s.mCharacters)
        c.mPoseTree = nullptr;
    delete tree;
    if (cursor.Failed())
        return 1;
    const u8 header[kReplayFuzzHeader] = {static_cast<u8>(interval - 1), static_cast<u8>(2 | (later ? 1 : 0)), 5};
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), kReplayFuzzHeader);
    out.write(reinterpret_cast<const char*>(frame.data()), cursor.Used());
    return out ? 0 : 1;
}
