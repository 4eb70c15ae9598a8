// A model of a stadium description (StadiumSource.h) drawn in software as a front-end picture: the trophy room's
// and the cup choice's trophies are pictures of the trophy models themselves, made at data-build time without a
// graphics context.
//
// The model is the "[models NAME]" section's packets: their geometry (box, sphere, lathe and the other stadium
// shapes of GlShapes.h, moved by "at") in the flat colour of the packet's diffuse texture as the "[textures]"
// section paints it (a checker's mean; grey for anything else). It is seen from the front (-y), 15 degrees from
// above, without perspective, lit as polished metal from the upper left, and framed to fill the picture but for a
// narrow margin; what it does not cover is clear (alpha 0), its edges anti-aliased.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// Draws the model `model` of the description at `path` into width x height RGBA pixels, rows from the top. With
// pMetal (R G B), every packet is drawn in that colour instead of its texture's. False with the reason in *pError
// when the file cannot be read, a geometry line is bad or the model has no geometry.
bool PaintModelPicture(const std::string& path, const std::string& model, const u8* pMetal, u32 width, u32 height,
                       std::vector<u8>* pRgba, std::string* pError);
