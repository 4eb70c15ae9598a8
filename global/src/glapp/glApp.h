// The game's hooks into the graphics library: the persistent user-data blocks its packets carry, the attach hook
// that turns a packet of a texture-sorted view into the passes its material needs, the modify hook that sends
// movie packets to the movie program, and the views' debug names.
#pragma once

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"

// Once at start-up, after the graphics library is running: makes the co-planar, no-fog and no-rasterised-alpha
// blocks (persistent, no payload), registers the two packet hooks and the character shadows' start-up.
void glAppStartup();
// The blocks made by glAppStartup; null before it ran.
GLUserBlock* glAppGetCoPlanarUserData();
GLUserBlock* glAppGetNoFogUserData();

// The attach hook: co-planar decals, translucent blending, the gloss, light-map and environment passes, the
// move of blended world packets to a later view, every attachment at an order slot clamped to 6. The packet
// given is never changed: every change is made on a frame copy (views from GLV_Particles on attach it as it is).
void glAppAttachPacket(eGLView view, u32 slot, const glModelPacket* packet);
// The modify hook: a packet showing the movie's luma texture comes back as a copy drawn with the movie program
// from the three planes; any other packet comes back unchanged.
const glModelPacket* glAppModifyPacket(eGLView view, const glModelPacket* packet);

// The view's debug name; "[bad view]" outside 0 to 33.
const char* gld_ViewName(int view);
