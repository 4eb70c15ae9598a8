// The views particles are drawn into.
#pragma once

#include "engine/global/src/gl/glView.h"

class ParticleSystem {
public:
    static void ClearViews();
    static void AddView(eGLView view);
    static u32 GetViewCount();
    static eGLView GetView(u32 index);
};
