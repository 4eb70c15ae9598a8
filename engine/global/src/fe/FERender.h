// Front-end rendering: a scene's active slide turned into draw requests of its render view. The instance tree is
// walked in order with a 16-level transform stack and a colour that children inherit; each image is one textured
// quad, each text its laid-out rows. Nothing is drawn here: the graphics library draws the views at the frame's
// end.
#pragma once

#include "engine/global/src/core/zkTypes.h"

class FEScene;
struct TLInstance;

namespace FERender {
// The deepest instance nesting drawn (nested component slides included); deeper levels are left out.
constexpr s32 kMaxDepth = 16;

// Creates the transform stack (when absent) and takes the quad program. Called by the scene manager's
// constructor.
void Initialize();
// Destroys the transform stack.
void Cleanup();
// Draws the scene's active slide into its render view; a null scene (or one without a package) draws nothing.
// Without Initialize nothing is drawn.
void RenderScene(FEScene* scene);
} // namespace FERender
