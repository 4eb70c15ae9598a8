// The lessons' movies show their situations as a tactics board on the real pitch: one still picture of a stadium
// from high over its near touchline, drawn by the game's world, and over it, frame by frame, the markers of the
// description's "piece" lines (tools/movie/MovieWriter.h): the players as discs in their side's colour, the
// captain ringed in gold, the ball, the power-ups, and the ways they have come.
#pragma once

#include "engine/qorra/src/platmath/platvmath.h"
#include "tools/movie/MovieWriter.h"

#include <vector>

// The board's view of the pieces (through the stadium view's lens, StadiumView.h): from high over the near side,
// looking down at the middle of the ground they cover, near enough to hold all of it.
struct LessonBoardView {
    zkVector3 mEye;
    zkVector3 mTarget;
};
LessonBoardView LessonBoardViewOf(const std::vector<MoviePiece>& pieces);

// Draws the pieces as they stand at time t (seconds) over the picture seen from `view`: RGB rows top down,
// width x height (the stadium view's picture scaled to that size).
void DrawLessonPieces(const std::vector<MoviePiece>& pieces, const LessonBoardView& view, f32 t, u32 width,
                      u32 height, std::vector<u8>* pRgb);
