// Draws the goal-net cloths: each built cloth's strips, with the net texture, into the world view.
#pragma once

class NetMesh;

// The cloth's strips as triangle-strip models (a strip longer than one model holds is split with an overlap of
// two vertices), attached to the world view; nothing for a cloth that was not built. False when the mesh
// writer failed.
bool RenderNetMesh(const NetMesh& net);
// Both cloths, when animated nets are enabled.
void RenderNetMeshes();
