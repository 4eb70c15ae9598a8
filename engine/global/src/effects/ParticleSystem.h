// The views particles are drawn into.
#pragma once

#include "engine/global/src/gl/glView.h"

class glModel;

class ParticleSystem {
public:
    // Particles may draw in front of other geometry.
    static bool m_AllowInFront;
    // Called with each lit particle model before it is attached; returns the model to attach.
    static glModel* (*m_LightingCallback)(glModel* model);

    static void ClearViews();
    static void AddView(eGLView view);
    static u32 GetViewCount();
    static eGLView GetView(u32 index);
};
