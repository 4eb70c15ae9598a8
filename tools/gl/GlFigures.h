// The stadium's figures of the model sources: the people and creatures round the pitch, each one mesh (a skinned
// character hangs whole on one bone) of blocks whose faces take their colours from the bands of an outfit texture
// (GlPaint.h: hair, skin, shirt with its emblem, trousers, shoes, sleeves, dark). Lengths in metres, z up.
//   figure HEIGHT        a person facing +y, arms at the sides, centred on half its height (the feet at
//                        -HEIGHT/2, where a skeleton's root stands at the hips)
//   brute HEIGHT         a hulking horned creature facing +x (its skeleton's arms lie along y), long arms, a
//                        jutting jaw; centred on half its height like a figure
//   jaws LENGTH          a chained biter facing +x: a body with a gaping mouth, teeth, eyes on top, stubby feet,
//                        its root 0.3 LENGTH/0.8 above the ground
//   blimp LENGTH         an airship along x: its hull turned about x, four tail fins and a gondola beneath
//   tvcamera LENGTH      a broadcast camera in its joint's frame (x up, y ahead): body, lens and hood ahead, a
//                        viewfinder at the side, a handle on top
#pragma once

#include "tools/gl/GlSource.h"

#include <string>
#include <vector>

// True when `kind` names a figure above.
bool IsGlFigure(const std::string& kind);

// The mesh of `words` (the figure's name and its length); false with the reason in *pError on a bad length.
bool MakeGlFigure(const std::vector<std::string>& words, GlgMesh* pMesh, std::string* pError);
