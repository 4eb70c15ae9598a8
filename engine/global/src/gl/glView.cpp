// View settings (the render lists and matrices join them with the graphics library).
#include "engine/global/src/gl/glView.h"

namespace {

struct GLView {
    eGLViewSort sortMode = GLVSort_Texture;
    eGLTarget target = GLTG_None;
    bool enabled = true;
    bool bClearDepth = false;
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
