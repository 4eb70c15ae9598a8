// 2-D quads through the mesh writer.
#include "engine/global/src/gl/glPoly2.h"

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include <algorithm>

namespace {

// Fills in screen-space quads and turns them into one-frame models through the mesh writer. The
// set-up methods write corners and texture coordinates in one fixed order; attaching then makes
// the program and matrix current, writes four vertices per quad, hands the model to the view and
// puts the old program and matrix back. The texture bits of the current render state decide
// whether texture coordinates are written and whether quads share a model, so that state must be
// set before attaching.
constexpr f32 kKeepDepth = 1e10f;
constexpr u32 kDefaultProgram = 0xFFFFFFFFu;
// Quads of one model: a packet counts its vertices in 16 bits.
constexpr int kMaxBatch = 0xFFFF / 4;

// Makes the program and matrix current for the scope, then puts the previous ones back.
class ScopedProgramMatrix {
public:
    // Each setter returns the value it replaces, and that is what the members keep for the
    // destructor.
    ScopedProgramMatrix(u32 program, const u32* pMatrix)
        : mProgram(glSetCurrentProgram(program)),
          mMatrix(glSetCurrentMatrix(pMatrix != nullptr ? *pMatrix : glGetIdentityMatrix()))
    {
    }
    ~ScopedProgramMatrix()
    {
        glSetCurrentMatrix(mMatrix);
        glSetCurrentProgram(mProgram);
    }
    ScopedProgramMatrix(const ScopedProgramMatrix&) = delete;
    ScopedProgramMatrix& operator=(const ScopedProgramMatrix&) = delete;

private:
    u32 mProgram;
    u32 mMatrix;
};

// One model of `count` quads at the slot, the user data on its packet.
bool AttachQuads(eGLView view, u32 slot, const glPoly2* quads, int count, u32 program, const u32* pMatrix,
                 GLUserBlock* userData, bool diffuse)
{
    // Zero quads count as success without a model being built; a negative count is a failure.
    if (count <= 0)
        return count == 0;
    // Lives until the function returns, so the early failure returns below restore the program and
    // matrix as well.
    ScopedProgramMatrix scope(program == kDefaultProgram ? glPoly2DefaultProgram() : program, pMatrix);
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    if (!writer.Begin(4 * count, GLP_QuadList, diffuse ? 3 : 2, streams, false))
        return false;
    for (int q = 0; q < count; ++q) {
        const glPoly2& quad = quads[q];
        for (int i = 0; i < 4; ++i) {
            writer.Colour(quad.c[i]);
            // Must agree with the stream count given to Begin: texture coordinates are written
            // only when the third stream was opened.
            if (diffuse)
                writer.Texcoord(quad.uv[i]);
            zkVector3 p;
            p.Set(quad.pos[i].x, quad.pos[i].y, quad.z);
            writer.Vertex(p);
        }
    }
    if (!writer.End())
        return false;
    glModel* model = writer.GetModel();
    // Attached before the model goes to the view, so the packet is complete by then. When a call
    // makes several models, they all point at this same block.
    if (userData != nullptr)
        glUserAttach(userData, &model->packets[0], false);
    glViewAttachModel(view, slot, model);
    return true;
}

zkVector2 V2(f32 x, f32 y)
{
    zkVector2 v;
    v.x = x;
    v.y = y;
    return v;
}

void SetCorners(glPoly2& quad, const zkVector2 (&corners)[4], f32 depth)
{
    const zkVector2 uv[4] = {V2(0.0f, 0.0f), V2(0.0f, 1.0f), V2(1.0f, 1.0f), V2(1.0f, 0.0f)};
    for (int i = 0; i < 4; ++i) {
        quad.pos[i] = corners[i];
        quad.uv[i] = uv[i];
    }
    // An exact comparison with the marker value; any other depth, zero included, replaces z.
    if (depth != kKeepDepth)
        quad.z = depth;
}

} // namespace

u32 glPoly2DefaultProgram()
{
    // Looked up once, on the first call, and kept for the rest of the run, so the program must be
    // available by then.
    static const u32 program = glGetProgram("2d unlit");
    return program;
}

void glPoly2::SetupRectangle(f32 x, f32 y, f32 w, f32 h, f32 depth)
{
    const zkVector2 corners[4] = {V2(x, y), V2(x, y + h), V2(x + w, y + h), V2(x + w, y)};
    SetCorners(*this, corners, depth);
}

void glPoly2::SetTextureCorners(f32 u0, f32 v0, f32 u1, f32 v1)
{
    // Call this after a set-up method, since those reset the texture corners to the full 0 to 1
    // range.
    uv[0] = V2(u0, v0);
    uv[1] = V2(u0, v1);
    uv[2] = V2(u1, v1);
    uv[3] = V2(u1, v0);
}

void glPoly2::SetupRotatedRectangle(f32 cx, f32 cy, f32 w, f32 h, f32 angle, f32 depth)
{
    zkMatrix4 rot;
    zkMakeRotationMatrixZ(rot, angle);
    const f32 hw = 0.5f * w;
    const f32 hh = 0.5f * h;
    // The corners are laid out round the origin so that the turn is about the quad's own centre;
    // the centre is added afterwards. With w = 20, h = 10, angle 0 and centre (100, 50), local
    // (-10, -5) becomes (90, 45).
    const zkVector2 local[4] = {V2(-hw, -hh), V2(-hw, hh), V2(hw, hh), V2(hw, -hh)};
    zkVector2 corners[4];
    for (int i = 0; i < 4; ++i) {
        zkVector3 p;
        p.Set(local[i].x, local[i].y, 0.0f);
        zkMultDirVectorMatrix(p, p, rot);
        corners[i] = V2(p.x + cx, p.y + cy);
    }
    SetCorners(*this, corners, depth);
}

void glPoly2::FullCoverage(const zkColour& colour, f32 depth)
{
    // Shifts the whole 640 x 480 area by the pixel-centre offset: with 0.5 it would run from -0.5
    // to 639.5 across.
    const f32 p = glGetScreenInfo().PixelCentre;
    const zkVector2 corners[4] = {V2(-p, -p), V2(-p, 480.0f - p), V2(640.0f - p, 480.0f - p), V2(640.0f - p, -p)};
    SetCorners(*this, corners, depth);
    SetColour(colour);
    // Stored without the marker test, so here even 1e10 is taken as a real depth.
    z = depth;
}

void glPoly2::SetColour(const zkColour& colour)
{
    for (zkColour& corner : c)
        corner = colour;
}

bool glPoly2::Attach(eGLView view, u32 slot, const u32* pMatrix, u32 program) const
{
    return AttachQuads(view, slot, this, 1, program, pMatrix, nullptr, gl_GetCurrentStateBundle().texconfig != 0);
}

bool glAttachPoly2(eGLView view, int count, const glPoly2* quads, const u32* pMatrix, GLUserBlock* userData)
{
    if (count < 0 || (count > 0 && quads == nullptr))
        return false;
    const u8 texconfig = gl_GetCurrentStateBundle().texconfig;
    // Tests for the diffuse bit alone; with no texture, or with a further slot in use, the quads
    // go out one by one below.
    if (texconfig == GLTT_Diffuse_bit) {
        // A batch holds at most 65535 / 4 = 16383 quads, or 65532 vertices, to fit the packet's
        // 16-bit count: 20000 quads become models of 16383 and 3617. If a later batch fails, the
        // earlier ones stay attached.
        for (int first = 0; first < count; first += kMaxBatch)
            if (!AttachQuads(view, 0, quads + first, std::min(kMaxBatch, count - first), kDefaultProgram, pMatrix,
                             userData, true))
                return false;
        return true;
    }
    // Each quad on its own, still with the caller's matrix and user data.
    for (int q = 0; q < count; ++q)
        if (!AttachQuads(view, 0, &quads[q], 1, kDefaultProgram, pMatrix, userData, texconfig != 0))
            return false;
    return true;
}
