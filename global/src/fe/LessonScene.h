// The lesson page of the lessons mode: the instruction title and body of one lesson. A plays the lesson's movie
// and comes back to the page, B goes back to the lesson list, Y returns to the match.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"

class LessonScene : public BaseSceneHandler {
public:
    // The lesson the next page shows, 1-12.
    static void SetLesson(int lesson) { mLessonIndex = lesson; }

    // Names the texts "Layer/title" and "Layer/body" after the lesson's instruction keys.
    void SceneCreated() override;
    void Update(f32 dt) override;

    static int mLessonIndex; // 1-based

private:
    bool mResuming = false; // Y was pressed: the match resumes as soon as every scene has loaded
};
