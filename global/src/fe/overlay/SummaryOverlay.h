// The match summary. (Stand-in until the summary overlay lands: a placeholder overlay with its kind and button
// state.)
#pragma once

#include "engine/global/src/fe/FEInput.h"
#include "global/src/fe/PlaceholderScene.h"

class SummaryOverlay : public PlaceholderScene {
public:
    enum SummaryType : s32 { ENDGAME = 0, PAUSE = 1 };

    explicit SummaryOverlay(SummaryType type)
        : PlaceholderScene(type == PAUSE ? OVERLAY_SUMMARY_PAUSE : OVERLAY_SUMMARY), mSummaryType(type)
    {
    }

    SummaryType mSummaryType;
    int mButtonState = 0; // 1: the buttons that end the match show
    eFEINPUT_PAD m_controllingInput = FE_ALL_PADS; // whose buttons are read; the pusher may set one
};
