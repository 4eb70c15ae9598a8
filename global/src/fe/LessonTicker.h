// The lesson ticker: the one-line tip of a lesson in the lesson messenger overlay at the bottom of the match.
// Without a chosen lesson it keeps showing random tips, none of them among the last five random ones.
#pragma once

// Shows the tip of lesson `lesson` (0-11) once, or with -1 a random tip that is followed by the next random one
// when it has scrolled through. Nothing happens while the match has no ticker overlay.
void SetTickerLesson(int lesson);
// The ticker's message-finished callback: the next random tip.
void LessonTickerDoneCB();
