// 3-D screen transitions.
#include "engine/global/src/transitions/ModeledScreenTransition.h"

eGLView ModeledScreenTransition::s_3DView = GLV_Transitions3D;
