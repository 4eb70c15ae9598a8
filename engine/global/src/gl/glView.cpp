// View settings (the render lists and matrices join them with the graphics library).
#include "engine/global/src/gl/glView.h"

#include "engine/global/src/gl/glMatrix.h"

namespace {

struct GLView {
    eGLViewSort sortMode = GLVSort_Texture;
    eGLTarget target = GLTG_None;
    bool enabled = true;
    bool bClearDepth = false;
    u32 viewMatrix = GL_INVALID_MATRIX; // until the first frame starts
    u32 projMatrix = GL_INVALID_MATRIX;
};

GLView s_views[GLV_Num];

bool Valid(eGLView view)
{
    return view >= 0 && view < GLV_Num;
}

} // namespace

void glViewSetTarget(eGLView view, eGLTarget target)
{
    if (Valid(view))
        s_views[view].target = target;
}

void glViewSetSortMode(eGLView view, eGLViewSort sort)
{
    if (Valid(view))
        s_views[view].sortMode = sort;
}

void glViewSetEnable(eGLView view, bool enable)
{
    if (Valid(view))
        s_views[view].enabled = enable;
}

void glViewSetDepthClear(eGLView view, bool clear)
{
    if (Valid(view))
        s_views[view].bClearDepth = clear;
}

eGLTarget glViewGetTarget(eGLView view)
{
    return Valid(view) ? s_views[view].target : GLTG_None;
}

eGLViewSort glViewGetSortMode(eGLView view)
{
    return Valid(view) ? s_views[view].sortMode : GLVSort_Texture;
}

bool glViewIsEnabled(eGLView view)
{
    return Valid(view) && s_views[view].enabled;
}

bool glViewGetDepthClear(eGLView view)
{
    return Valid(view) && s_views[view].bClearDepth;
}

void glViewSetProjectionMatrix(eGLView view, u32 handle)
{
    if (Valid(view))
        s_views[view].projMatrix = handle;
}

void glViewSetViewMatrix(eGLView view, u32 handle)
{
    if (Valid(view))
        s_views[view].viewMatrix = handle;
}

u32 glViewGetProjectionMatrix(eGLView view)
{
    return Valid(view) ? s_views[view].projMatrix : GL_INVALID_MATRIX;
}

u32 glViewGetViewMatrix(eGLView view)
{
    return Valid(view) ? s_views[view].viewMatrix : GL_INVALID_MATRIX;
}

void glViewResetMatrices(u32 handle)
{
    for (GLView& v : s_views) {
        v.viewMatrix = handle;
        v.projMatrix = handle;
    }
}

bool glViewWillDraw(eGLView view)
{
    return glViewIsEnabled(view) && glViewGetProjectionMatrix(view) != GL_INVALID_MATRIX &&
           glViewGetViewMatrix(view) != GL_INVALID_MATRIX;
}
