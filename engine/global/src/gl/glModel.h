// Models and packets (one draw call each, with its vertex streams, index data and render state), the typed
// user-data blocks game code hangs on packets, and copies of models and packets in render memory.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/gl/glRasterState.h"

enum eGLStream {
    GLStream_Position = 0,   // three floats
    GLStream_Normal = 1,     // three signed bytes
    GLStream_Colour = 2,     // packed colour
    GLStream_Diffuse = 3,    // texture coordinates: two 16-bit fixed-point values
    GLStream_Detail = 4,
    GLStream_Shadow = 5,
    GLStream_SelfIllum = 6,
    GLStream_Gloss = 7,
    GLStream_BumpLocal = 8,
    GLStream_BasisS = 9,     // tangent-space vectors, three floats
    GLStream_BasisT = 10,
    GLStream_BasisSxT = 11,
    GLStream_Indices = 12,   // one bone index byte
    GLStream_Weights = 13,   // four floats
    GLStream_Position4 = 14, // four floats
    GLStream_Num = 15,
    GLStream_Invalid = 16    // a stream slot not in use
};
// Bytes per vertex of each stream kind.
extern const u8 gl_stream_stride[GLStream_Num];

enum eGLPrimitive {
    GLP_TriList = 0,
    GLP_TriStrip = 1,
    GLP_TriFan = 2,
    GLP_QuadList = 3,
    GLP_LineList = 4,
    GLP_LineStrip = 5,
    GLP_Num = 6
};

enum eGLUserData {
    GLUD_Skin = 0,
    GLUD_Light = 1,
    GLUD_ShadowVolume = 2,
    GLUD_Specular = 3,
    GLUD_ShadowBuffer = 4,
    GLUD_Translucent = 5,
    GLUD_EnvDiffuse = 6,
    GLUD_ConstantColour = 7,
    GLUD_Ambient = 8,
    GLUD_Diffuse = 9,
    GLUD_DirectionalLight = 10,
    GLUD_Viewport = 11,
    GLUD_Scissor = 12,
    GLUD_NoRasterizedAlpha = 13,
    GLUD_MobileDiffuse = 14,
    GLUD_NoFog = 15,
    GLUD_CoPlanar = 16,
    GLUD_Num = 17
};

// A user-data block: its own kind, then the payload (glUserGetData).
struct GLUserBlock {
    u32 kind;
};
// A packet's user data: one block (or null) per kind.
struct GLUserDataTable {
    GLUserBlock* block[GLUD_Num];
};

struct glModelStream {
    void* address = nullptr; // first element
    u8 id = GLStream_Invalid;
    u8 stride = 0;
};

struct glModelPacket {
    GLUserDataTable* userData = nullptr;
    void* indexBuffer = nullptr; // index data or display list; null when drawn straight from the streams
    u16 numVertices = 0;
    u8 primType = GLP_TriList;
    u8 numStreams = 0;
    glModelStream* streams = nullptr;
    glStateBundle state;
    u32 materialset = 0;
};

class glModel {
public:
    u32 numPackets = 0;
    u32 id = 0; // name hash from the model file; 0 for models built at run time
    u32 pad = 0;
    glModelPacket* packets = nullptr;
};

// User data. Blocks come from resource memory when `resource`, else from frame memory; they are never freed
// singly. glUserAlloc sets the kind word (the payload is not cleared); null when no memory was had.
GLUserBlock* glUserAlloc(eGLUserData kind, u32 payloadSize, bool resource);
void* glUserGetData(GLUserBlock* block);
// Stores the block under its own kind, replacing any block of that kind; a packet without a table first gets a
// zeroed one. A null block or packet, or a block of no known kind, is ignored.
void glUserAttach(GLUserBlock* block, glModelPacket* packet, bool resource);
bool glUserHasType(eGLUserData kind, const glModelPacket* packet);
// The packet's block of a kind, or null.
GLUserBlock* glUserGet(eGLUserData kind, const glModelPacket* packet);
void glUserDetach(eGLUserData kind, glModelPacket* packet);
// Gives `dest` its own copy of the source's table (same blocks); a source without one leaves `dest` as it is.
void glUserDup(glModelPacket* dest, const glModelPacket* source, bool resource);

// Copies; null when memory was not had. With `userData` each copied packet gets its own copy of a table (the
// blocks are shared); without, the copies share the source's tables. Vertex data is always shared.
glModelPacket* glModelPacketDup(const glModelPacket* packet, bool userData);
// The model, its packets and each packet's stream descriptors, in frame memory.
glModel* glModelDup(const glModel* model, bool userData);
// The model and its packets (not the stream descriptors) in resource or frame memory.
glModel* glModelDupNoStreams(const glModel* model, bool userData, bool resource);
glModel* glModelDupArrayNoStreams(const glModel* models, u32 count, bool userData, bool resource);
