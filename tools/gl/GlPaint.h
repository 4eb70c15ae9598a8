// The painted textures of the texture manifests: pictures drawn from a few numbers at data-build time (a marked
// pitch, a crowd, seating, advertising boards, a sky, the big screen's clips, the stadium figures' clothes, the
// menus' panels), so the stadiums and the front end need no image files.
// Lengths are metres, colours R G B from 0 to 255.
//   pitch SURFACE QX QY CX CY HALFLEN HALFWID CORNER BOXX BOXY R G B R G B
//       a pitch quad (QX x QY, centred on CX CY of the field) with its surface (grass, bluegrass: mown stripes of
//       the two colours; concrete: slabs; wood: planks; metal: tread plate; rubber: speckles) and the white markings
//       of a field of those half sizes: the boundary with its rounded corners, the halfway line, the centre circle
//       and spot, the penalty boxes (|x| beyond BOXX, |y| within BOXY), the goal areas and penalty spots. Row 0 is
//       the quad's +y edge.
//   crowd MOOD         eight frames of three rows of spectators stacked top to bottom (a frame a band of 1/8);
//                      MOOD: idle (seated, a few moving) or happy (on their feet, arms up, jumping)
//   seats R G B R G B  rows of seats of the first colour on steps of the second
//   boards R G B ...   advertising panels across the width, one colour (at least two) per panel
//   sky R G B R G B R G B   zenith, horizon and ground colours of a sky sphere, hills along the horizon
//   clip KIND FRAME R G B   frame 0-15 of a big-screen clip, KIND kickoff, goal or wins (in the colour)
//   sparks SIDE R G B  a particle's SIDE x SIDE frames (the sheet its effect's "texturenumframes" reads), each a
//                      round spot, white at its heart through the colour to clear at its rim, a little different
//                      from frame to frame
//   outfit HAIR SKIN SHIRT TROUSERS SHOES EMBLEM   (each colour R G B) the clothes of a stadium figure
//                      (GlFigures.h): eight bands, top to bottom hair, skin, the shirt (two bands) with its
//                      EMBLEM (none, cross: a red cross, badge: a badge and a belt, vest: a bright vest with
//                      reflective stripes), trousers, shoes, sleeves, and a dark band (a mouth, a lens)
// and the front end's (sizes in pixels of the picture):
//   panel R G B R G B A R G B BORDER   a framed panel shaded from the first colour (top) to the second, opacity A
//                      inside a frame of the third colour BORDER pixels wide, rounded at the corners
//   glow R G B         a highlight bar, brightest along its middle, fading out towards both ends
//   padlock R G B R G B   a closed stadium's picture: a padlock of the second colour over a panel shaded down
//                      from the first
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// True when `kind` names a painter above.
bool IsGlPainter(const std::string& kind);

// Paints `words` (the painter's name and its arguments) into width x height RGBA pixels, rows from the top. False
// with the reason in *pError on bad arguments.
bool PaintGlTexture(const std::vector<std::string>& words, u32 width, u32 height, std::vector<u8>* pRgba,
                    std::string* pError);
