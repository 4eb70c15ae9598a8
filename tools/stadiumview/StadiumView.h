// The stadiums of a disc drawn headless by the game's own world and graphics back end on the executor (Mesa's
// software OpenGL through EGL): the pictures of the stadium select, made at data-build time, and the tests' views.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

#include <vector>

constexpr u32 kStadiumViewWidth = 640;
constexpr u32 kStadiumViewHeight = 448;

// Starts the graphics library and the game's hooks on the disc that DVDSetRoot names; false when the back end is
// not the executor (no headless OpenGL 3.3 context).
bool StartStadiumView();
// The level `level` ("Zibbo_Stadium", ...) becomes the world, in place of the one before, its crowd seated and its
// big screen playing the kick-off clip; false when it does not load.
bool LoadStadiumView(const char* level);
// One frame of the world through a 90-degree lens from `eye` towards `target`: the picture shown, ARGB, rows from the
// top (kStadiumViewWidth x kStadiumViewHeight; empty when the frame could not be read).
std::vector<u32> DrawStadiumView(const zkVector3& eye, const zkVector3& target, const zkVector3& up);
// Destroys the world and shuts the graphics down.
void StopStadiumView();

// The eye over the near touchline that the stadium select's pictures are taken from, towards the pitch.
const zkVector3& StadiumSelectEye();
const zkVector3& StadiumSelectTarget();
