// Default upward services of the presentation.
#include "global/src/render/PresentationServices.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {

// Gives the table of front-end calls a starting set of functions that draw nothing. The void ones
// record their name on zkCallTrace, with their number as a float where they take one, while
// IsGameOver only answers false.
void SetOverlayVisible(s32 scene, bool visible, bool)
{
    zkCallTrace::Record(visible ? "OverlayManager::SetVisible(show)" : "OverlayManager::SetVisible(hide)",
                        static_cast<f32>(scene));
}

void SetCurrentTextOverlaySlide(s32 slide)
{
    zkCallTrace::Record("OverlayManager::SetCurrentTextOverlaySlide", static_cast<f32>(slide));
}

void SetHighlightNumber(s32 number)
{
    zkCallTrace::Record("GoalOverlay::SetHighlightNumber", static_cast<f32>(number));
}

void DoMatchEndOverlay()
{
    zkCallTrace::Record("GoalOverlay::DoMatchEndOverlay");
}

void DoCupWinOverlay()
{
    zkCallTrace::Record("GoalOverlay::DoCupWinOverlay");
}

bool IsGameOver()
{
    return false;
}

// Filled by position, so the order here must follow the member order of PresentationServices.
constexpr PresentationServices kDefaults = {SetOverlayVisible, SetCurrentTextOverlaySlide, SetHighlightNumber,
                                            DoMatchEndOverlay, DoCupWinOverlay, IsGameOver};

} // namespace

PresentationServices g_presentationServices = kDefaults;

// Replaces the whole table, dropping whatever was installed before.
void ResetPresentationServices()
{
    g_presentationServices = kDefaults;
}
