// Readable sources of the graphics files: a texture manifest (one texture a line: name, format, size, levels,
// and a colour, a generator or an ASCII netpbm image) and a model source (models, packets with their program,
// textures and raster fields, geometry from generators or an OBJ subset). Paths inside a source are relative to
// its folder.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/gl/GlgWriter.h"

#include <string>
#include <vector>

// Texture manifest lines ('#' starts a comment):
//   NAME FORMAT WIDTH HEIGHT [levels N] [bits R G B A] colour R G B A
//   ... blob R G B            (white-to-clear round spot of that colour)
//   ... checker SIZE R G B R G B
//   ... image FILE.pgm|FILE.ppm|FILE.pbm (ASCII P1, P2 or P3, the texture's size)
//   ... pitch|crowd|seats|boards|sky|clip ...   a painted picture (GlPaint.h)
//   ... model FILE MODEL [R G B]  a picture of a model of a stadium description (GlModelPicture.h), in its own
//                                 colours or all in R G B
// False with "file:line: reason" in *pError on the first bad line.
bool BuildTextureBundleFromManifest(const std::string& path, std::vector<u8>* pOut, std::string* pError);

// One texture of a manifest: its name as written and its texture record (BuildTextureRecord).
struct GlNamedTexture {
    std::string mName;
    std::vector<u8> mRecord;
};
// The textures of a manifest in line order; the same errors as above.
bool ReadTextureManifest(const std::string& path, std::vector<GlNamedTexture>* pOut, std::string* pError);

// Model source lines:
//   model NAME                     a new model named by the name's hash
//   packet                         a new packet of the current model
//   sphere RADIUS SLICES STACKS | box X Y Z | quad WIDTH HEIGHT | obj FILE
//   goalframe|boards|tiers|bank|mast ...  a stadium shape (GlShapes.h)
//   netgrid COLS ROWS WIDTH HEIGHT  a goal net: a grid in the y-z plane (y centred, z from 0 up), white, as one
//                                   triangle strip, as the goal-net cloth reads it
//   skin BONE                      the file's only model, of one packet with geometry, hangs whole on the
//                                  skeleton bone BONE ('_' for a space): a skinned model
//   program NAME                   (the rest of the line)
//   texture SLOT NAME              SLOT: diffuse detail shadow selfillum gloss bumplocal
//   at X Y Z                       the packet's own matrix: a translation (the model's place as loaded)
//   raster FIELD VALUE             FIELD: depthtest depthwrite depthfunc alphatest alphatestref alphablend
//                                  culling colourwrite solidoffset fillmode
bool BuildModelFileFromSource(const std::string& path, std::vector<u8>* pOut, std::string* pError);

// Geometry: position, normal (6 fraction bits) and diffuse texture coordinate (10 fraction bits) streams and a
// triangle list of 16-bit indices.
struct GlgMesh {
    std::vector<std::array<f32, 3>> m_positions;
    std::vector<std::array<f32, 3>> m_normals;
    std::vector<std::array<f32, 2>> m_uvs;
    std::vector<u16> m_indices;
};
// The sphere from its top (+z) down to `rimDegrees` from the top (180: the whole sphere, 90: the upper half); its
// texture's v runs from 0 at the top to 1 at the bottom of the whole sphere, so a cut one maps as the whole would.
GlgMesh MakeSphereMesh(f32 radius, u32 slices, u32 stacks, f32 rimDegrees = 180.0f);
GlgMesh MakeBoxMesh(f32 x, f32 y, f32 z);
GlgMesh MakeQuadMesh(f32 width, f32 height);
// The net grid's mesh; its indices are one triangle strip.
GlgMesh MakeNetGridMesh(u32 cols, u32 rows, f32 width, f32 height);
// OBJ subset: v, vt, vn and f with 3 or more corners (v, v/t, v//n, v/t/n; negative indices count back).
bool ParseObj(const std::string& text, GlgMesh* pMesh, std::string* pError);
// The packet drawing the mesh (triangle list, indexed).
GlgPacket PacketFromMesh(const GlgMesh& mesh);
