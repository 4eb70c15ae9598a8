// Keeps the current render state across a block that changes it: the state bundle and the working raster word
// are saved on entry and restored on exit.
#pragma once

#include "engine/global/src/gl/glRasterState.h"

class glStateScope {
public:
    glStateScope() : m_raster(glHandleizeRasterState()) { glStateSave(m_saved); }
    ~glStateScope()
    {
        glUnHandleizeRasterState(m_raster);
        glStateRestore(m_saved);
    }
    glStateScope(const glStateScope&) = delete;
    glStateScope& operator=(const glStateScope&) = delete;

private:
    glStateBundle m_saved;
    u32 m_raster;
};
