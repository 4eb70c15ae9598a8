// The lesson list of the lessons mode: the twelve lessons in a window of four rows, each row with the lesson's
// number and title. A opens the lesson's page, B goes back to the lesson pause menu; up and down move the
// highlight and scroll the window at its ends. The list reopens on the lesson and window it was left on.
#pragma once

#include "engine/global/src/fe/BaseSceneHandler.h"
#include "global/src/fe/MenuList.h"

struct TLComponentInstance;
struct TLImageInstance;

class LessonSelectScene : public BaseSceneHandler {
public:
    static constexpr s32 kNumRows = 4;
    static constexpr s32 kNumLessons = 12;
    static constexpr s32 kNumberLength = 16; // characters with the terminator

    LessonSelectScene();

    // Binds the rows "Layer/MENU ITEM1"-"MENU ITEM4" and the arrows "Layer/ARROWS", highlighting the row of the
    // current lesson.
    void SceneCreated() override;
    void Update(f32 dt) override;
    // Fills row `row` (0-3) with its lesson of the window; `withSound` false keeps the highlight quiet.
    void UpdateRow(s32 row, bool withSound);
    void UpdateAllRows(bool withSound);
    // The current lesson's page, replacing the list; the ticker shows that lesson's tip.
    void StartLesson();

    MenuList<TLComponentInstance> mMenuItems;
    bool mDoSlideIn = true;
    char16_t mNumberBuffers[kNumRows][kNumberLength] = {};
    // Set by the screen that pushes the list: the next update jumps past the opening animation.
    bool mStartAnimAtEnd = false;
    TLImageInstance* mUpArrow = nullptr;
    TLImageInstance* mDownArrow = nullptr;

    // The lesson (0-11) in the first row (0-8) and the current lesson (0-11); they outlive the screen and are
    // reset when the list is left with B.
    static s32 sRowOffset;
    static s32 sCurrentRow;

private:
    // The up arrow hides on the first lesson, the down arrow on the last.
    void ApplyArrowRule();
    // One step of the highlight (-1 up, +1 down), scrolling the window at its end; false when nothing moved.
    bool Move(s32 direction);
    TLComponentInstance* Row(s32 row) const;
};
