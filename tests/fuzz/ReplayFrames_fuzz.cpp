// Fuzz target for the replay frame readers: a render snapshot read from a frame of random bytes, as playback
// reads the earlier or the later frame of a pair, with every record kind (characters and their pose trees,
// power-ups, pieces, explodable flags, hazards, ball, effects, nets). The frame is exactly as long as the input,
// so the sanitizer catches any read past it.
#include "ReplayFrames_fuzz.h"
#include "engine/global/src/replay/ReplayCursor.h"
#include "engine/global/src/physics/NetMesh.h"
#include "global/src/render/RenderSnapshot.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static RenderSnapshot* snapshot = [] {
        ReplayFuzzEffects();
        RenderSnapshot* s = new RenderSnapshot;
        s->Initialize();
        return s;
    }();
    if (size < kReplayFuzzHeader)
        return 0;
    const s32 interval = 1 + data[0] % 3;
    const bool later = (data[1] & 1) != 0;
    NetMesh::s_bAnimatedNetMeshEnabled = (data[1] & 2) != 0;
    RenderSnapshot::sNumExplodableVisibilityRecords = data[2] % 64;
    std::vector<u8> frame(data + kReplayFuzzHeader, data + size);
    cReplayCursor cursor(frame.data(), static_cast<u32>(frame.size()));
    LoadFrame load{cursor};
    load.mInterval = interval;
    load.mReplayNonBlendables = later ? DO_NOT_REPLAY_NON_BLENDABLES : REPLAY_NON_BLENDABLES;
    load.mNonBlendableAheadOfFrame = later ? 0.0f : 0.01f;
    snapshot->Replay(load);
    return 0;
}
