// The views: settings, matrices, attaching, walking and the per-frame reset.
#include "engine/global/src/gl/glView.h"

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRenderList.h"
#include "engine/global/src/gl/glStartup.h"

#include <new>

namespace {

// Keeps a fixed table of views, with the enable flags in a parallel array, and reaches both
// through one range check. gl_ViewStartup must run first, because until then no view has a render
// list and attached packets are silently dropped. During a frame, attach calls pass packets to the
// view's list, gl_ViewIterate hands them to the back end's callback, and gl_ViewReset empties the
// lists while the settings stay for the next frame. Matrices are held twice, as a handle that
// decides whether the view draws and as a copy of the matrix itself.
struct GLView {
    eGLViewSort sortMode = GLVSort_Texture;
    glViewport vp = {};
    u32 viewMatrix = GL_INVALID_MATRIX;
    u32 projMatrix = GL_INVALID_MATRIX;
    eGLTarget target = GLTG_None;
    zkMatrix4 viewm = {};
    zkMatrix4 projm = {};
    zkMatrix4 concatm = {};
    bool bConcatDirty = true;
    eGLFilter filter = GLFilter_None;
    eGLTarget filterSource = GLTG_None;
    bool bClearColour = false;
    bool bClearDepth = false;
    GLRenderList* renderList = nullptr;
    glViewCallback preViewCallback = nullptr;
    glViewCallback postViewCallback = nullptr;
};

GLView s_views[GLV_Num];
bool gl_ViewEnable[GLV_Num] = {true, true, true, true, true, true, true, true, true, true, true, true,
                               true, true, true, true, true, true, true, true, true, true, true, true,
                               true, true, true, true, true, true, true, true, true, true};

// The range check for the setters and getters: 33 (GLV_Debug) gives the last view, while -1 or 34
// gives null and the caller falls back to its default.
GLView* Find(eGLView view)
{
    return view >= 0 && view < GLV_Num ? &s_views[view] : nullptr;
}

template <typename T>
T Exchange(T& field, T value)
{
    const T previous = field;
    field = value;
    return previous;
}

// The list was built by placement new in zkMalloc memory, so it needs an explicit destructor call
// followed by zkFree; delete would not match. A view without a list is left alone.
void DestroyList(GLView& v)
{
    if (v.renderList == nullptr)
        return;
    v.renderList->~GLRenderList();
    zkFree(v.renderList);
    v.renderList = nullptr;
}

} // namespace

bool glViewSetEnable(eGLView view, bool enable)
{
    // The flag array is indexed only after Find has accepted the view; out of range, nothing is
    // written and the result is false.
    return Find(view) != nullptr ? Exchange(gl_ViewEnable[view], enable) : false;
}

bool glViewGetEnable(eGLView view)
{
    return Find(view) != nullptr && gl_ViewEnable[view];
}

eGLTarget glViewSetTarget(eGLView view, eGLTarget target)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->target, target) : GLTG_None;
}

eGLTarget glViewGetTarget(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr ? v->target : GLTG_None;
}

eGLFilter glViewSetFilter(eGLView view, eGLFilter filter)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->filter, filter) : GLFilter_None;
}

eGLFilter glViewGetFilter(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr ? v->filter : GLFilter_None;
}

eGLTarget glViewSetFilterSource(eGLView view, eGLTarget source)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->filterSource, source) : GLTG_None;
}

bool glViewSetDepthClear(eGLView view, bool clear)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->bClearDepth, clear) : false;
}

bool glViewGetDepthClear(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr && v->bClearDepth;
}

glViewCallback glViewSetPreCallback(eGLView view, glViewCallback cb)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->preViewCallback, cb) : nullptr;
}

glViewCallback glViewSetPostCallback(eGLView view, glViewCallback cb)
{
    GLView* v = Find(view);
    return v != nullptr ? Exchange(v->postViewCallback, cb) : nullptr;
}

eGLViewSort glViewSetSortMode(eGLView view, eGLViewSort sort)
{
    GLView* v = Find(view);
    if (v == nullptr)
        return GLVSort_Texture;
    // The list holds its own copy of the mode, so both copies change together; otherwise
    // glViewGetSortMode would report a mode the list is not using.
    if (v->renderList != nullptr)
        v->renderList->sortMode = sort;
    return Exchange(v->sortMode, sort);
}

eGLViewSort glViewGetSortMode(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr ? v->sortMode : GLVSort_Texture;
}

u32 glViewSetViewMatrix(eGLView view, u32 handle)
{
    GLView* v = Find(view);
    if (v == nullptr)
        return GL_INVALID_MATRIX;
    // The matrix is fetched now, so the handle and the copy change in one call and the product of
    // the two matrices is marked stale.
    glGetMatrix(handle, v->viewm);
    v->bConcatDirty = true;
    return Exchange(v->viewMatrix, handle);
}

u32 glViewSetProjectionMatrix(eGLView view, u32 handle)
{
    GLView* v = Find(view);
    if (v == nullptr)
        return GL_INVALID_MATRIX;
    glGetMatrix(handle, v->projm);
    v->bConcatDirty = true;
    return Exchange(v->projMatrix, handle);
}

u32 glViewGetViewMatrix(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr ? v->viewMatrix : GL_INVALID_MATRIX;
}

u32 glViewGetProjectionMatrix(eGLView view)
{
    const GLView* v = Find(view);
    return v != nullptr ? v->projMatrix : GL_INVALID_MATRIX;
}

void glViewGetViewMatrix(eGLView view, zkMatrix4& out)
{
    // An out-of-range view still writes the identity, so the caller's matrix is defined on either
    // path.
    if (const GLView* v = Find(view))
        out = v->viewm;
    else
        out.SetIdentity();
}

void glViewGetProjectionMatrix(eGLView view, zkMatrix4& out)
{
    if (const GLView* v = Find(view))
        out = v->projm;
    else
        out.SetIdentity();
}

bool glViewWillDraw(eGLView view)
{
    // The enable test comes first and is false for an out-of-range view, which ends the check
    // there.
    return glViewGetEnable(view) && glViewGetProjectionMatrix(view) != GL_INVALID_MATRIX &&
           glViewGetViewMatrix(view) != GL_INVALID_MATRIX;
}

void glViewAttachModel(eGLView view, const glModel* model)
{
    glViewAttachModel(view, 0, model);
}

void glViewAttachModel(eGLView view, u32 slot, const glModel* model)
{
    if (GLRenderList* list = gl_ViewGetRenderList(view))
        list->AttachModel(model, slot);
}

void glViewAttachPacket(eGLView view, const glModelPacket* packet)
{
    if (packet == nullptr)
        return;
    // The wrapper model lives on the stack and is gone on return, so AttachModel must not keep its
    // address. The cast is needed only because glModel holds a non-const packet pointer.
    glModel one;
    one.numPackets = 1;
    one.packets = const_cast<glModelPacket*>(packet);
    glViewAttachModel(view, 0, &one);
}

void gl_ViewAttachPacket(eGLView view, u32 slot, const glModelPacket* packet)
{
    if (GLRenderList* list = gl_ViewGetRenderList(view))
        list->AttachTexturePacket(slot, packet);
}

GLRenderList* gl_ViewGetRenderList(eGLView view)
{
    GLView* v = Find(view);
    return v != nullptr ? v->renderList : nullptr;
}

// Neither the enable flag nor the matrix handles are tested here, so a caller that wants to skip
// undrawn views asks glViewWillDraw first. The callbacks run even when the view has no list.
void gl_ViewIterate(eGLView view, glViewPacketCallback cb)
{
    GLView* v = Find(view);
    if (v == nullptr)
        return;
    if (v->preViewCallback != nullptr)
        v->preViewCallback(view, true);
    if (v->renderList != nullptr)
        v->renderList->Iterate(view, cb);
    if (v->postViewCallback != nullptr)
        v->postViewCallback(view, false);
}

void gl_ViewReset()
{
    for (GLView& v : s_views) {
        if (v.renderList != nullptr)
            v.renderList->Clear();
        // Set for views without a list too, since the matrices belong to the view and not to its
        // list.
        v.bConcatDirty = true;
    }
}

void glViewCompact()
{
    for (GLView& v : s_views)
        if (v.renderList != nullptr)
            v.renderList->Compact();
}

void gl_ViewStartup()
{
    // The identity matrix must already exist, which is why glStartup creates it before the views.
    const u32 identity = glGetIdentityMatrix();
    for (s32 id = 0; id < GLV_Num; ++id) {
        GLView& v = s_views[id];
        // The old list goes before the assignment below, which overwrites the pointer and would
        // leak it on a second start-up.
        DestroyList(v);
        v = GLView{};
        v.renderList = static_cast<GLRenderList*>(zkMalloc(sizeof(GLRenderList), 8, false));
        new (v.renderList) GLRenderList(static_cast<eGLView>(id), GLVSort_Texture);
        // The enable flags lie outside GLView, so the reset above does not reach them.
        gl_ViewEnable[id] = true;
        // Set after the reset, which leaves both handles at GL_INVALID_MATRIX; going through the
        // setters also fills the matrix copies.
        glViewSetViewMatrix(static_cast<eGLView>(id), identity);
        glViewSetProjectionMatrix(static_cast<eGLView>(id), identity);
        // The screen size is copied at this moment, so the back end must have started, and a later
        // change of size reaches the viewport only when this function runs again.
        v.vp = glViewport{0, 0, static_cast<u32>(glGetScreenWidth()), static_cast<u32>(glGetScreenHeight())};
    }
}
