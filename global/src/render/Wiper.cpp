// Screen wipes.
#include "global/src/render/Wiper.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "global/src/audio/WorldSFX.h"

#include <cstring>

WiperCallback Wiper::sCallback;

Wiper* Wiper::Instance()
{
    // The function runs on the first call alone; later calls return the stored pointer. The
    // manager is created first because the definitions are handed to it.
    static Wiper* instance = [] {
        ScreenTransitionManager* manager = ScreenTransitionManager::CreateInstance();
        glLoadTextureBundle("transitions/transitions.glt"); // reports a missing or damaged bundle itself
        u32 size = 0;
        void* text = zkLoadEntireFile("art/transitions/transitions.fx", &size, 32, AllocateEnd);
        if (text != nullptr)
            manager->AddTransitions(static_cast<const char*>(text), size);
        else
            zkPrintf("Error: the wipes \"art/transitions/transitions.fx\" cannot be read\n");
        // The text is freed right after AddTransitions, so the manager must not keep pointers into
        // it.
        zkFree(text);
        static Wiper wiper;
        return &wiper;
    }();
    return instance;
}

void Wiper::DoWipe(const char* name)
{
    if (sCallback.mTransitionActive)
        return;
    // Every exit below that starts no transition has to clear this flag again. Left set, it would
    // make all later calls return at the top.
    sCallback.mTransitionActive = true;
    Audio::gWorldSFX.Play(WORLDSFX_HUD_REPLAY_SWIPE, 100.0f, 0.0f, false, 100.0f);
    // The test comes after the sound, so a cut is heard although no transition runs.
    if (name != nullptr && std::strcmp(name, "cut") == 0) {
        sCallback.mTransitionActive = false;
        return;
    }
    ScreenTransitionManager* manager = ScreenTransitionManager::s_pInstance;
    if (manager == nullptr || name == nullptr) {
        sCallback.mTransitionActive = false;
        return;
    }
    // No transition of that name: nothing would run, so nothing would ever end the wipe.
    bool known = false;
    // The name may be any part of a transition's name: "fade" would accept "slow_fade".
    for (int i = 0; i < manager->m_Transitions.size() && !known; ++i)
        known = std::strstr(manager->m_Transitions[i].c_str(), name) != nullptr;
    if (!known) {
        zkPrintf("Error: no wipe is named like \"%s\"\n", name);
        sCallback.mTransitionActive = false;
        return;
    }
    // Set before the start, so that the end of the transition reaches sCallback, which clears the
    // flag.
    manager->m_pCallback = &sCallback;
    manager->EnableRandomTransition(name);
}

// Reads the manager's state, whoever started the transition, and is false when there is no
// manager.
bool Wiper::CutHasOccured() const
{
    const ScreenTransitionManager* manager = ScreenTransitionManager::s_pInstance;
    return manager != nullptr && manager->m_Cut;
}

void Wiper::Render(f32 dt)
{
    static ConfigSetting<float> s_speed("transitions/speed", 1.0f);
    ScreenTransitionManager* manager = ScreenTransitionManager::s_pInstance;
    if (manager != nullptr)
        manager->Render(dt * s_speed.Get(Config::Global()));
}
