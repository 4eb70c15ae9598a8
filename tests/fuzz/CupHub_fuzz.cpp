// Fuzz target for the cup hub over the cup states of loaded saves. The input is read as the save data target reads
// it (an even first byte: bytes 1-2, big-endian, say where in a fresh game's payload the rest goes); a payload the
// game accepts puts one of its cups in play (picked by the input's length among the modes 1-9) and the hub of that
// cup (plain, replaying, or replaying every knockout round, by the last byte) is built over the default disc's
// package and run for 600 frames of 1/64 s. Nothing may crash or read out of bounds.
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/fe/FEResourceManager.h"
#include "engine/global/src/fe/FESceneManager.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/cup/CupHubScene.h"
#include "tests/fuzz/zkFuzzDisc.h"
#include "tools/fe/PackageWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

GameInfoManager& Setup()
{
    static GameInfoManager* s_info = [] {
        zkFuzzDisc();
        std::ifstream in(std::string(ZK_SOURCE_DIR) + "/data/src/fe/layouts/cup_standings_v2.txt");
        std::stringstream layout;
        layout << in.rdbuf();
        std::vector<u8> package;
        std::string error;
        if (!BuildPackage(layout.str(), "cup_standings_v2", &package, &error))
            std::abort();
        std::filesystem::create_directories(zkFuzzDisc() / "art/fe");
        zkFuzzWriteFile("art/fe/cup_standings_v2.fen", package.data(), package.size());
        FEResourceManager::CreateInstance();
        FESceneManager::CreateInstance();
        GameSceneManager::CreateInstance();
        StatsTracker::CreateInstance();
        return GameInfoManager::CreateInstance();
    }();
    return *s_info;
}

std::vector<u8> Payload(const GameInfoManager& info)
{
    std::vector<u8> bytes(info.GetMemoryCardDataSize());
    info.GetMemoryCardData(bytes.data());
    return bytes;
}

// The hub scenes of a mode: plain, replaying the round, replaying every knockout round.
SceneList HubScene(eGameModes mode, int variant)
{
    const SceneList base = mode == GM_TOURNAMENT                                   ? SCENE_TOURNAMENT_STANDINGS
                           : mode >= GM_SUPER_TONIC_CUP && mode <= GM_SUPER_VORGATH_CUP ? SCENE_SUPER_CUP_STANDINGS
                                                                                        : SCENE_CUP_STANDINGS;
    return static_cast<SceneList>(base + variant);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || (data[0] & 1) != 0)
        return 0;
    GameInfoManager& info = Setup();
    static const std::vector<u8> fresh = Payload(info);
    std::vector<u8> input = fresh;
    const size_t at = ReadBE16(data + 1) % input.size();
    const size_t n = std::min(size - 3, input.size() - at);
    std::memcpy(input.data() + at, data + 3, n);
    if (!info.SetMemoryCardData(input.data()))
        return 0;

    const eGameModes mode = static_cast<eGameModes>(1 + size % 9);
    info.SetMode(mode);
    GameSceneManager* menus = GameSceneManager::s_pInstance;
    BaseSceneHandler* hub = menus->Push(HubScene(mode, data[size - 1] % 3), SCREEN_NOTHING, false);
    FESceneManager::s_pInstance->ProcessPushPopQueue();
    for (int frame = 0; frame < 600 && hub != nullptr && menus->GetSceneType(hub) != SCENE_INVALID; ++frame)
        hub->Update(1.0f / 64.0f);
    menus->PopEntireStack();
    FESceneManager::s_pInstance->ProcessPushPopQueue();
    info.SetMemoryCardData(fresh.data());
    return 0;
}
