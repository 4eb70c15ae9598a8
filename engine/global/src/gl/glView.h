// The 34 render views: each keeps a target, a sort order, an enable flag and a depth-clear flag.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// In the order the back end sends them; views below GLV_FrontEnd are the 3-D scene views.
enum eGLView {
    GLV_ShadowTexture, GLV_GrabTexture, GLV_Skybox, GLV_Shadowed, GLV_Shadow0, GLV_ShadowBlend0,
    GLV_WorldShadowed, GLV_Unshadowed, GLV_BigBlackPolygon, GLV_Warble, GLV_WarbleBlend, GLV_Characters,
    GLV_CoPlanar0, GLV_CoPlanar, GLV_Shadow1, GLV_ShadowBlend1, GLV_UnsortedPerspective, GLV_DepthOfField,
    GLV_LingeringParticles, GLV_Particles, GLV_InvisiblePlane, GLV_ElectricFence, GLV_CameraSpace,
    GLV_ScreenBlur, GLV_ScreenBlur2, GLV_ScreenGrab, GLV_FrontEnd, GLV_UnsortedOrtho, GLV_Transitions3D,
    GLV_Transitions, GLV_Anark3D_BG, GLV_Anark, GLV_Anark3D_FG, GLV_Debug,
    GLV_Num
};
static_assert(GLV_Debug == 33 && GLV_Num == 34);

enum eGLTarget { GLTG_None = 0, GLTG_Main = 1, GLTG_Staging = 2, GLTG_GlowConv = 3 };

enum eGLViewSort {
    GLVSort_Texture = 0,
    GLVSort_TransformedDepth = 1,
    GLVSort_TransformedMatrixDepth = 2,
    GLVSort_None = 3,
    GLVSort_Reverse = 4,
    GLVSort_Num = 5
};

void glViewSetTarget(eGLView view, eGLTarget target);
void glViewSetSortMode(eGLView view, eGLViewSort sort);
void glViewSetEnable(eGLView view, bool enable);
void glViewSetDepthClear(eGLView view, bool clear);

eGLTarget glViewGetTarget(eGLView view);
eGLViewSort glViewGetSortMode(eGLView view);
bool glViewIsEnabled(eGLView view);
bool glViewGetDepthClear(eGLView view);

// The view's matrices for this frame (handles of the frame's matrix store). A view given GL_INVALID_MATRIX is
// not drawn.
void glViewSetProjectionMatrix(eGLView view, u32 handle);
void glViewSetViewMatrix(eGLView view, u32 handle);
u32 glViewGetProjectionMatrix(eGLView view);
u32 glViewGetViewMatrix(eGLView view);
// Points every view's matrices at `handle` (the identity, at the start of each frame).
void glViewResetMatrices(u32 handle);
// True when the view will be drawn: enabled and with valid matrices.
bool glViewWillDraw(eGLView view);
