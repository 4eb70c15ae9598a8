// Whether a presentation's active slide has played to its end (its clock at least the slide's start plus its
// duration); false without an active slide.
#pragma once

#include "engine/global/src/fe/FEPresentation.h"

inline bool IsActiveSlideOver(const FEPresentation* presentation)
{
    const TLSlide* slide = presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
    return slide != nullptr && presentation->m_fCurrentTime >= slide->m_fStartTime + slide->m_fDuration;
}
