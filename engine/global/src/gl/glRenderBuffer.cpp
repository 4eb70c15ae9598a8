// The render buffer.
#include "engine/global/src/gl/glRenderBuffer.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkMemory.h"

bool GLRenderBuffer::m_bInstance = false;
GLRenderBuffer glRenderBuffer;

GLRenderBuffer::GLRenderBuffer()
{
    m_bInstance = true;
}

GLRenderBuffer::~GLRenderBuffer()
{
    while (m_drawableData != nullptr) {
        // The ring's links live inside the record, so it is unlinked before it is destroyed.
        // Placement new pairs with an explicit destructor call, and zkFree then returns the
        // memory.
        GLDrawableData* data = zkDLRingRemoveStart(m_drawableData);
        data->~GLDrawableData();
        zkFree(data);
    }
}

void GLRenderBuffer::AddDrawable(GLDrawableData* data)
{
    if (data == nullptr)
        return;
    zkDLRingAddEnd(m_drawableData, data);
    ++m_uAllocated;
}
