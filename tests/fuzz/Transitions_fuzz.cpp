// Fuzz target for the transitions script reader: any bytes as "art/transitions/transitions.fx". Every transition
// registered is then run a few frames (reset, updated with a spread of time steps, drawn, cancelled) and the
// manager destroyed; nothing may crash or leak, and every registered name must lead to its transition.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/transitions/ScreenTransitionManager.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        Config::Global().Clear();
        glxInitMemory();
        gl_StateStartup();
        gl_MatrixStartup();
        glSetDefaultState(false);
        gl_ViewStartup();
        gl_ConstantStartup();
        GLInventory::Create();
        return true;
    }();
    (void)started;
    if (size > 0x10000u)
        return 0;
    const u64 mark = glResourceMark();
    ScreenTransitionManager* manager = ScreenTransitionManager::CreateInstance();
    manager->AddTransitions(reinterpret_cast<const char*>(data), static_cast<u32>(size));
    const f32 steps[] = {0.0f, 1.0f / 60.0f, 0.25f, 2.0f};
    for (const auto& name : manager->m_Transitions) {
        ScreenTransition** found = nullptr;
        if (!manager->m_TransitionMap.Find(glHash(name.c_str()), &found) || *found == nullptr)
            std::abort();
        manager->EnableRandomTransition(name.c_str());
        for (f32 dt : steps) {
            manager->Render(dt);
            gl_ViewReset();
            glplatFrameAllocNextFrame();
        }
    }
    ScreenTransitionManager::DestroyInstance();
    glResourceRelease(mark);
    return 0;
}
