// Fuzz target for the cut-scene loaders; the first byte chooses what the rest is: 0 the dictionary's text, 1 a scene
// file (bound for a target, advanced, its triggers fired, posed and its camera moves selected and played), 2 the
// trigger script's byte code (its scene function run over a scene, the triggers added then fired). Nothing may
// crash, read outside its data, wait for ever or leak.
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "global/src/ai/GameStates.h"
#include "global/src/render/Nis.h"
#include "global/src/render/RenderSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

f32 s_sum = 0.0f; // keeps every value computed

NisPlayer& Player()
{
    // No dictionary and no script on the fuzz disc: the player only lends its tables and its script machine.
    static NisPlayer* player = [] {
        zkTaskManager::Startup(GAMESTATE_CUTSCENE);
        return new NisPlayer("fuzz/none.txt", "fuzz/none.byte_code");
    }();
    return *player;
}

// Binds `size` bytes at `block` as a scene for several targets and plays each through.
void PlayScene(u8* block, s32 size, bool withTriggers)
{
    NisPlayer& player = Player();
    for (NisTarget target : {NIS_TARGET_NONE, NIS_TARGET_AWAY_CAPTAIN, NIS_TARGET_WINNER_GOALIE}) {
        NisHeader header;
        std::strcpy(header.name, target == NIS_TARGET_NONE ? "fuzz_home_cup.nis" : "fuzz_goal_01.nis");
        header.numBalls = 1;
        header.target = target;
        cAnimCamera camera; // outlives the scene, as the player's does
        Nis nis(player, &header, block, size);
        if (withTriggers)
            player.LoadTriggers(&nis);
        nis.SelectRandomCamera(camera);
        RenderSnapshot snapshot;
        for (int i = 0; i < 4; ++i) {
            nis.Update(0.25f);
            nis.UpdateTriggers(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(i + 1), 1.0f);
            camera.ManualUpdate(0.25f);
            nis.Render(snapshot);
            s_sum += snapshot.mCharacters[0].mPosition.x + camera.GetFOV();
        }
        s_sum += static_cast<f32>(nis.NumTriggers() + nis.NumCameras() + nis.MainCharacterIndex());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0xFFFFF)
        return 0;
    const u8 kind = data[0] % 3;
    const size_t n = size - 1;
    auto* block = static_cast<u8*>(zkMalloc(n != 0 ? n : 1, 32, false));
    if (n != 0)
        std::memcpy(block, data + 1, n);
    if (kind == 0) {
        static NisHeader entries[NisPlayer::kMaxDictEntries];
        const s32 count = NisPlayer::ParseDictionary(reinterpret_cast<const char*>(block), static_cast<u32>(n), entries,
                                                     NisPlayer::kMaxDictEntries);
        for (s32 i = 0; i < count; ++i)
            s_sum += static_cast<f32>(entries[i].size + entries[i].numAnimations) + entries[i].beginPositions[3].x;
    } else if (kind == 1) {
        PlayScene(block, static_cast<s32>(n), false);
    } else if (Player().LoadByteCode(block, static_cast<u32>(n))) {
        PlayScene(nullptr, 0, true);
    }
    Player().LoadByteCode(nullptr, 0); // the script never outlives its image
    zkFree(block);
    return 0;
}
