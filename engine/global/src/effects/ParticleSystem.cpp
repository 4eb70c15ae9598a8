// Particle views.
#include "engine/global/src/effects/ParticleSystem.h"

bool ParticleSystem::m_AllowInFront = true;
glModel* (*ParticleSystem::m_LightingCallback)(glModel*) = nullptr;

namespace {
eGLView s_views[GLV_Num];
u32 s_viewCount = 0;
}

void ParticleSystem::ClearViews()
{
    s_viewCount = 0;
}

void ParticleSystem::AddView(eGLView view)
{
    if (s_viewCount < GLV_Num)
        s_views[s_viewCount++] = view;
}

u32 ParticleSystem::GetViewCount()
{
    return s_viewCount;
}

eGLView ParticleSystem::GetView(u32 index)
{
    return index < s_viewCount ? s_views[index] : GLV_Num;
}
