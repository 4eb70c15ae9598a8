// The console back end's fog settings and the per-view fog, the sending of the views, and the projection of a
// point through a view.
#pragma once

#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/platmath/platvmath.h"

// Selects a fog preset: negative switches fog off (sky fog unchanged); 0 the linear evening fog with sky fog;
// 1 the reverse-exp2 fog without sky fog; 2 and above change nothing.
void glx_SetFog(int preset);
// Whether fog is on (the last preset's setting).
bool glx_GetFog();
// Programs GX fog from the current settings (on) or switches it off.
void glx_Fog(bool on);
// Whether a view is drawn fogged: the four world views, and the skybox while sky fog is on; never while fog is
// off.
bool glx_ViewFogged(eGLView view);

// Sends every enabled view in order through the packet sender, with the work between views: fog, the render
// target grabs and depth clears. Views without packets are skipped unless they filter or grab the screen; views
// without both matrices (0xFFFFFFFF handles) are never drawn.
void glx_SendViews();

// Projects a world point through a view's view and projection matrices; x, y and z are divided by the point's
// distance in front of the camera and y is flipped.
void glplatViewProjectPoint(eGLView view, const zkVector3& point, zkVector3& result);
