// Screen transitions drawn with 3-D models.
#pragma once

#include "engine/global/src/gl/glView.h"

class ModeledScreenTransition {
public:
    static eGLView s_3DView;
};
