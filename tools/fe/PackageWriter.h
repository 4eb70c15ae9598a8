// The layout compiler and writer of front-end packages (".fen", the format of
// engine/global/src/fe/FEPackageLoader.h; mark "ZFEN", version 1), and their listing.
//
// Layout source: one record per line, nesting by indentation of two spaces; "#" starts a comment line.
//   image NAME texture=TEX [ATTR...]                      library image (texture names: lower-case ASCII)
//   text NAME font=FONT box=W,H effect=R,G,B,A [ATTR...]   library text (font names: lower-case ASCII)
//   layer NAME | group NAME [ATTR...]                     plain library objects (optional: a layer or group
//                                                         instance without lib= places a shared one)
//   component NAME [active=SLIDE]                         a component; its slides nested under it
//   presentation NAME [active=SLIDE]                      the package's presentation; its slides nested
//     slide NAME start=S duration=D mode=stop|loop       a slide; its instances and animations nested
//       layer|group|image|text|component NAME lib=LIB [ATTR...] [start=S] [duration=D]
//             text only: [key=LOC_KEY] [align=left|center|right[,top|center|bottom]] [scissor=X,Y,W,H]
//                        [box=W,H] [effect=R,G,B,A]
//         (nested instances)
//       anim TARGET position|rotation|scale|opacity      TARGET: an instance of the slide, by name
//         key TIME VALUE [C1 C2 | hold]                  opacity: numbers; the others: x,y,z triples
// ATTR: pos=X,Y,Z rot=X,Y,Z scale=X,Y,Z colour=R,G,B,A visible=0|1 (on an instance each one given overrides
// the library object's value). Rotations (rot= and rotation keys) are in degrees; the package holds radians. Keys without controls run straight to the next key, the last one holds;
// "hold" keeps the value from its key on.
// An instance runs from the slide's start to its end unless start= / duration= say otherwise. Names of slides
// and instances keep their case (lookups hash them in lower case) and are at most 31 characters; a name or value
// with spaces is written in double quotes (component "MENU ITEM1", active="a and b").
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <string>
#include <vector>

// Compiles a layout into a package file. `name` (the layout's file stem) gives the package's unique id. False
// with the reason (and line) in *pError.
bool BuildPackage(const std::string& layout, const std::string& name, std::vector<u8>* pFile, std::string* pError);

// The package's header, resources, library and time line, one line each; a damaged package ends the listing
// with an "Error: " line (the loader's reason).
std::string ListPackage(const u8* pData, size_t size);
