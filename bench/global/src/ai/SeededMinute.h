// A seeded minute of the CI match for the AI's benchmarks: the game started headless on the default disc with
// nothing drawn, seed 1, a memory card in a folder of its own, and a minute's match played until the final
// whistle or overtime (at most 6000 frames), then shut down.
#pragma once

#include "engine/global/src/core/zkConfig.h"
#include "global/src/ai/cGame.h"
#include "global/src/main/main.h"
#include "platform/card/CARD.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

// Plays the minute with `extra` keys added; `eachFrame`() runs after every frame. False (nothing played) when the
// memory card's folder cannot be made.
template <typename EachFrame>
bool PlaySeededMinute(const StartupOverrides& extra, EachFrame eachFrame)
{
    char cardDir[] = "/tmp/zk_ai_bench_XXXXXX";
    if (mkdtemp(cardDir) == nullptr)
        return false;
    VISetHeadless(true);
    DVDSetRoot(ZK_DISC_PATH);
    CARDSetSlotDir(0, cardDir);
    StartupOverrides keys = {{"skipfe", "true"}, {"draw", "false"}, {"no_presentation", "true"}, {"seed", "1"},
                             {"DisableComListener", "true"}, {"Game Duration", "60"}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    SetStartupOverrides(keys);
    MainStart();
    for (long frame = 0; frame < 6000; ++frame) {
        MainPass();
        eachFrame();
        if (g_pGame != nullptr &&
            (g_pGame->m_eGameState == cGame::GS_END_GAME || g_pGame->m_eGameState == cGame::GS_OVERTIME))
            break;
    }
    ShutdownForTests();
    gxHostShutdown();
    Config::Global().Clear();
    std::error_code ignored;
    std::filesystem::remove_all(cardDir, ignored);
    return true;
}
