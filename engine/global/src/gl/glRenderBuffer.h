// The render buffer: a global switch that, while enabled and exclusive and not sending, keeps the 3-D scene
// views (below GLV_FrontEnd) from receiving packets, and a list of drawable records it owns.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// A drawable record of the render buffer (polymorphic; the buffer destroys its records).
class GLDrawableData {
public:
    virtual ~GLDrawableData() {}
    GLDrawableData* next = nullptr;
    GLDrawableData* prev = nullptr;
    bool m_bVisible = false;
};

class GLRenderBuffer {
public:
    GLRenderBuffer();
    ~GLRenderBuffer();
    GLRenderBuffer(const GLRenderBuffer&) = delete;
    GLRenderBuffer& operator=(const GLRenderBuffer&) = delete;

    // Takes ownership of a record made with zkMalloc and placement new.
    void AddDrawable(GLDrawableData* data);
    // True when attachments to a view below GLV_FrontEnd are to be ignored.
    bool BlocksSceneViews() const { return m_bEnabled && m_bExclusive && !m_bSending; }

    GLDrawableData* m_drawableData = nullptr; // ring, held by its last record
    bool m_bEnabled = false;
    bool m_bSending = false;
    bool m_bExclusive = false;
    u32 m_uAllocated = 0;
    static bool m_bInstance;
};

extern GLRenderBuffer glRenderBuffer;
