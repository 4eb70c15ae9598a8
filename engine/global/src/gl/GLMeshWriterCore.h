// The platform-neutral half of the mesh writer: run-time geometry written vertex by vertex into a one-packet
// model. Begin allocates the streams, the model, the packet and its stream table and captures the current render
// state; for each vertex the attributes come first and the position last (the position moves on to the next
// vertex). Code uses the console's writer (GLMeshWriter), which supplies the attributes in the console's formats
// and the flush at End.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/zkColour.h"

class GLMeshWriterCore {
public:
    GLMeshWriterCore();
    // Frees nothing: the model and its streams belong to frame or resource memory.
    virtual ~GLMeshWriterCore() = default;
    GLMeshWriterCore(const GLMeshWriterCore&) = delete;
    GLMeshWriterCore& operator=(const GLMeshWriterCore&) = delete;

    // A mesh of `numVerts` vertices (0 to 65535) drawn as `prim`, with the `numStreams` listed stream kinds, in
    // resource memory when `resource`, else frame memory. The packet's state is the current state bundle. False
    // for a bad count or kind, or when memory was not had (what was allocated stays in its memory).
    virtual bool Begin(int numVerts, eGLPrimitive prim, int numStreams, const eGLStream* streams, bool resource);
    // True when exactly the declared vertices were written and no write was refused.
    virtual bool End();
    // The current vertex's colour in the GLStream_Colour stream: red, green, blue, alpha bytes.
    virtual void Colour(const zkColour& colour);
    // The same from a colour already in the console's packed form (its four bytes as they lie in memory).
    virtual void ColourPlat(u32 colour);
    virtual void Normal(const zkVector3& n) = 0;
    virtual void Texcoord(const zkVector2& uv) = 0;
    // The position in GLStream_Position (or GLStream_Position4); moves on to the next vertex.
    virtual void Vertex(const zkVector3& p);
    virtual void Vertex(const zkVector4& p);

    glModel* GetModel() const { return pModel; }

protected:
    // Where `size` bytes of stream `kind` for the current vertex go, or null when the write is refused: a stream
    // that was not begun, or a vertex beyond the declared count. A refused write makes End fail.
    u8* Element(eGLStream kind, u32 size);
    // Stores a position and moves on to the next vertex.
    void Position(eGLStream kind, const f32* p, u32 size);

    glModel* pModel = nullptr;
    glModelStream stream[GLStream_Num];
    int currentIndex = 0;
    int maximumVerts = 0;
    int elementCount = 0;
    bool mbRefused = false;
};
