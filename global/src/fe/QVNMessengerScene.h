// The lesson ticker overlay. (Stand-in until the lesson messenger lands: a placeholder that records its calls on
// the call trace.)
#pragma once

#include "global/src/fe/PlaceholderScene.h"

class QVNMessengerScene : public PlaceholderScene {
public:
    QVNMessengerScene() : PlaceholderScene(OVERLAY_LESSON_TICKER) {}
    void EnableScrolling(bool on);
};

// Shows the ticker text of a lesson (-1: none).
void SetTickerLesson(int lesson);
