// The 34 fixed views: each has a render list of the frame's packets, view and projection matrices, a render
// target, a post filter, a depth-clear flag and callbacks around its walk. The back end walks them in id order.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

class glModel;
struct glModelPacket;
class GLRenderList;

// In the order the back end sends them; views below GLV_FrontEnd are the 3-D scene views.
enum eGLView {
    GLV_ShadowTexture, GLV_GrabTexture, GLV_Skybox, GLV_Shadowed, GLV_Shadow0, GLV_ShadowBlend0,
    GLV_WorldShadowed, GLV_Unshadowed, GLV_BigBlackPolygon, GLV_Warble, GLV_WarbleBlend, GLV_Characters,
    GLV_CoPlanar0, GLV_CoPlanar, GLV_Shadow1, GLV_ShadowBlend1, GLV_UnsortedPerspective, GLV_DepthOfField,
    GLV_LingeringParticles, GLV_Particles, GLV_InvisiblePlane, GLV_ElectricFence, GLV_CameraSpace,
    GLV_ScreenBlur, GLV_ScreenBlur2, GLV_ScreenGrab, GLV_FrontEnd, GLV_UnsortedOrtho, GLV_Transitions3D,
    GLV_Transitions, GLV_Stage3D_BG, GLV_Stage, GLV_Stage3D_FG, GLV_Debug,
    GLV_Num
};
static_assert(GLV_Debug == 33 && GLV_Num == 34);

enum eGLTarget { GLTG_None = 0, GLTG_Main = 1, GLTG_Staging = 2, GLTG_GlowConv = 3 };

enum eGLViewSort {
    GLVSort_Texture = 0,                // seven order slots, each sorted by program, texconfig, diffuse, user data
    GLVSort_TransformedDepth = 1,       // far to near by the first vertex's depth
    GLVSort_TransformedMatrixDepth = 2, // far to near by the packet matrix's depth, later attachments first
    GLVSort_None = 3,                   // insertion order
    GLVSort_Reverse = 4,                // reverse insertion order
    GLVSort_Num = 5
};

enum eGLFilter {
    GLFilter_None = 0,
    GLFilter_GaussianX = 1,
    GLFilter_GaussianY = 2,
    GLFilter_Box = 3,
    GLFilter_Glow = 4,
    GLFilter_LargeBox = 5,
    GLFilter_Blt = 6,
    GLFilter_Blt_Luminance = 7
};

struct glViewport {
    u32 x, y, width, height;
};

// The per-packet callback of a walk: (view, change flags, packet); the packet is null in a batch-start call.
using glViewPacketCallback = void (*)(eGLView view, u32 flags, const glModelPacket* packet);
// Called with (view, true) before and (view, false) after the view's walk.
using glViewCallback = void (*)(eGLView view, bool before);

// Change flags of the per-packet callback, against the previous packet of the same walk.
enum : u32 {
    glv_BatchStart = 0x001,
    glv_ProgramChanged = 0x002,
    glv_TextureChanged = 0x004,
    glv_RasterChanged = 0x008,
    glv_TextureStateChanged = 0x010,
    glv_MatrixChanged = 0x020,
    glv_StreamsChanged = 0x040,
    glv_TexConfigChanged = 0x080,
    glv_UserDataChanged = 0x100,
    glv_UserStateKeyChanged = 0x200,
    glv_MaterialChanged = 0x400,
    glv_Packet = 0x800
};

// View settings; setters return the previous value. Views out of range are ignored (getters give defaults).
bool glViewSetEnable(eGLView view, bool enable);
bool glViewGetEnable(eGLView view);
eGLTarget glViewSetTarget(eGLView view, eGLTarget target);
eGLTarget glViewGetTarget(eGLView view);
eGLFilter glViewSetFilter(eGLView view, eGLFilter filter);
eGLFilter glViewGetFilter(eGLView view);
eGLTarget glViewSetFilterSource(eGLView view, eGLTarget source);
bool glViewSetDepthClear(eGLView view, bool clear);
bool glViewGetDepthClear(eGLView view);
glViewCallback glViewSetPreCallback(eGLView view, glViewCallback cb);
glViewCallback glViewSetPostCallback(eGLView view, glViewCallback cb);
// Packets attached before a change stay in the old mode's container and are not walked until the list clears.
eGLViewSort glViewSetSortMode(eGLView view, eGLViewSort sort);
eGLViewSort glViewGetSortMode(eGLView view);

// The view's matrix handles; setting one copies its matrix into the view. Return the previous handle. A view
// whose handle is GL_INVALID_MATRIX is not drawn.
u32 glViewSetViewMatrix(eGLView view, u32 handle);
u32 glViewSetProjectionMatrix(eGLView view, u32 handle);
u32 glViewGetViewMatrix(eGLView view);
u32 glViewGetProjectionMatrix(eGLView view);
void glViewGetViewMatrix(eGLView view, zkMatrix4& out);
void glViewGetProjectionMatrix(eGLView view, zkMatrix4& out);
// True when the view will be drawn: enabled and with both matrices.
bool glViewWillDraw(eGLView view);

// Attaching. Every packet of the model at order slot 0 or `slot`; one packet as a one-packet model at slot 0.
void glViewAttachModel(eGLView view, const glModel* model);
void glViewAttachModel(eGLView view, u32 slot, const glModel* model);
void glViewAttachPacket(eGLView view, const glModelPacket* packet);
// Inserts one packet into an order slot (0-6; others are clamped to 6) of a texture-sorted view's list; the
// game's attach hook uses it.
void gl_ViewAttachPacket(eGLView view, u32 slot, const glModelPacket* packet);

GLRenderList* gl_ViewGetRenderList(eGLView view);
// Walks the view's list between its pre- and post-view callbacks.
void gl_ViewIterate(eGLView view, glViewPacketCallback cb);
// Clears every render list and marks every view's product stale (each frame sent).
void gl_ViewReset();
// Clears every list and gives its pools' memory back (leaving a game state).
void glViewCompact();
// Creates the 34 views with their lists (again, when called again): enabled, texture-sorted, identity matrices,
// no target, full-screen viewport, no filter, no clears, no callbacks.
void gl_ViewStartup();
