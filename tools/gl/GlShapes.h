// The stadium's shapes of the model sources, made from a few lengths (metres; z up, the pitch side towards -y
// unless said otherwise):
//   goalframe WIDTH HEIGHT RADIUS DEPTH   a goal's two posts and crossbar round a mouth of WIDTH x HEIGHT on the
//                                         goal line (x = 0), and the ground frame back to DEPTH along +x
//   boards HALFLEN HALFWID CORNER HEIGHT  a ring of advertising boards round a rounded rectangle, the picture
//                                         along their inner faces once every 4 HEIGHT
//   fence HALFLEN HALFWID CORNER HEIGHT GAP  an electric fence round a rounded rectangle: posts about every 3 m
//                                         and two wires, at half its height and at the top, open for GAP either
//                                         side of the middle of both ends (x = +-HALFLEN)
//   tiers LENGTH DEPTH HEIGHT STEPS       a stand of STEPS steps along x rising away from the pitch to HEIGHT over
//                                         DEPTH, its back wall and its ends; each step's tread and riser take the
//                                         texture's upper and lower half, once every 2 m
//   bank LENGTH DEPTH HEIGHT REPEAT       a crowd billboard lying on such a stand: one band (the top eighth) of the
//                                         crowd texture, REPEAT times along its length
//   mast HEIGHT                           a floodlight mast with its lamp frame facing -y
//   tripod HEIGHT SPREAD                  a camera tripod: three legs from its head plate at HEIGHT to feet
//                                         SPREAD from the middle, and a centre column
//   lathe SIDES R Z R Z ...               the profile's points (radius, height; bottom first) turned about z on
//                                         SIDES faces: a cup, a vase
//   dome RADIUS SLICES STACKS RIM         a sky: the sphere from its top down to RIM degrees from the top (90 the
//                                         upper half), textured as the whole sphere would be
//   figure|brute|jaws|blimp|tvcamera LENGTH  the people, creatures and cameras round the pitch (GlFigures.h)
#pragma once

#include "tools/gl/GlSource.h"

#include <array>
#include <string>
#include <vector>

// True when `kind` names a shape above.
bool IsGlShape(const std::string& kind);

// The mesh of `words` (the shape's name and its lengths); false with the reason in *pError on bad lengths.
bool MakeGlShape(const std::vector<std::string>& words, GlgMesh* pMesh, std::string* pError);

// Adds a flat four-cornered face (corners in order round it) facing `normal`, wound counter-clockwise seen from
// that side as every face of the graphics sources is (also when two corners meet on an axis), with the unit normal.
void AddGlFace(GlgMesh& m, std::array<std::array<f32, 3>, 4> p, std::array<std::array<f32, 2>, 4> uv,
               const std::array<f32, 3>& normal);
