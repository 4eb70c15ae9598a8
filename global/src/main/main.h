// The program's entry and start-up: the globals set at start-up, the start-up sequence and the main loop's pass.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/zkLocalization.h"
#include "global/src/ai/GameStates.h" // eGameState, g_bProfiling
#include "global/src/db/GameSettings.h" // g_kiosk_Build, the trade-show build

#include <string>
#include <utility>
#include <vector>

struct OSThread;
class LoadingManager;

extern OSThread* g_MainThread;
extern bool g_bFrameSmiler;
extern zkLocalization::zkLanguage g_Language;
extern LoadingManager* g_pTheLoadingManagerTask;
extern bool g_DoStackWatermarkTests;
extern const u8 g_StackWatermarkFiller;

// KEY=VALUE settings from the command line; start-up applies them after the configuration files, like a
// fifth file.
using StartupOverrides = std::vector<std::pair<std::string, std::string>>;
void SetStartupOverrides(const StartupOverrides& overrides);

// The start-up sequence (engine, configuration, events, tasks, audio, pads, views).
void Initialize();
// Seeds the game's shared seed and the C-library-style generator from the key "seed" (0 to 2^32 - 1), mixed
// first so that nearby values give unrelated draws.
void SeedGenerators(u32 seed);
// Fixes the render views' targets, sort modes, enables and depth clears.
void SetupViews();
// The entry's steps before the loop: Initialize, the first game state, the floating-point handler.
void MainStart();
// Frees what start-up created (the program never calls it; tests do between start-ups).
void ShutdownForTests();
// One pass of the main loop: every task once, then the profiling hook.
void MainPass();
void UpdateProfile();
// Asks for a restart of the program at the end of the current pass (the console reset's effect here).
void RequestRestart();
// The restart: frees what start-up created, restores the shell's load-time state and runs the start-up again.
void Restart();

// The language for a "Language" value: the codes "eng", "jpn", … in any case; anything else is English.
zkLocalization::zkLanguage LanguageFromCode(const char* code);
