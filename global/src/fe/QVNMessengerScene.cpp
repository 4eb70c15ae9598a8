// Lesson ticker stand-in.
#include "global/src/fe/QVNMessengerScene.h"

#include "engine/global/src/core/zkCallTrace.h"

void QVNMessengerScene::EnableScrolling(bool on)
{
    zkCallTrace::Record("QVNMessengerScene::EnableScrolling", on ? 1.0f : 0.0f);
}

void SetTickerLesson(int lesson)
{
    zkCallTrace::Record("SetTickerLesson", static_cast<f32>(lesson));
}
