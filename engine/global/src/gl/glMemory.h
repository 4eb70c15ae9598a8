// Render memory as the graphics library sees it: frame memory (valid for the frame it was taken in and the
// next) and resource memory (valid until the resource mark below it is released). Every address is 32-byte
// aligned; running out of either stops the program.
#pragma once

#include "engine/global/src/core/zkTypes.h"

// The kind of a request: it picks the frame pool (header, matrix and index data share the header pool, the
// rest the vertex pool) and the statistics counter of a resource request.
enum eGLMemory {
    GLM_Header = 0,
    GLM_Matrix = 1,
    GLM_IndexData = 2,
    GLM_VertexData = 3,
    GLM_TextureData = 4,
    GLM_Target = 5,
    GLM_Num = 6
};

void* glFrameAlloc(u32 size, eGLMemory kind);
void* glResourceAlloc(u32 size, eGLMemory kind);
// Opens the next resource level and returns the mark to release it with. Levels nest (at most 15 open marks)
// and are released in reverse order; the texture table, shader constants and inventory follow them.
u64 glResourceMark();
void glResourceRelease(u64 mark);
// True while the level `mark` opened has not been released (by this mark or one made before it).
bool glResourceMarkIsOpen(u64 mark);
