// Debug shape renderer: the prepared primitives.
#include "engine/global/src/debug/ShapeRender.h"

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

#include <cmath>
#include <cstring>

// Builds four unit-sized debug shapes once and draws rectangles, lines and spheres for debugging.
// Initialize generates each shape's vertices in a PrimitiveShape, and WriteModel turns them into a
// model that is kept for later draws. DrawSpherePrimitive places two copies of the hemisphere
// model with its own matrices and colour, so it draws nothing until Initialize has run. Rectangles
// and lines need no prepared shape and are built at each call. Lines and spheres go to the view
// that Initialize selects, while rectangles name theirs per call.
ShapeRender g_ShapeRenderer;
// Selects how spheres are drawn: with the point light, or in one constant colour.
bool g_bLit = true;

namespace {

constexpr int kSegments = 15;
constexpr f32 kPi = 3.14159265358979f;

zkVector3 Normalised(const zkVector3& v)
{
    const f32 len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f) {
        return {0.0f, 0.0f, 1.0f}; // the disc's centre has no direction: it faces up the axis
    }
    return {v.x / len, v.y / len, v.z / len};
}

// Angle of segment step j: j x 65536 / 15 in 16-bit angle units, so step 15 closes the ring.
f32 SegmentAngle(int j)
{
    // Multiplying before dividing keeps the rounding from adding up: step 1 is 4369 units and step
    // 15 exactly 65536.
    const int units = (j * 65536) / kSegments;
    return static_cast<f32>(units) * (2.0f * kPi / 65536.0f);
}

// The three arrays must grow together, because WriteModel indexes them all up to a count taken
// from the positions alone.
void Push(PrimitiveShape& out, const zkVector3& p, const zkVector3& n, f32 u, f32 v)
{
    out.position.push_back(p);
    out.normal.push_back(n);
    out.texcoord.push_back({u, v});
}

void Finish(PrimitiveShape& out)
{
    out.vertCount = static_cast<int>(out.position.size());
}

void Reset(PrimitiveShape& out)
{
    out.position.clear();
    out.normal.clear();
    out.texcoord.clear();
}

} // namespace

// Writes 36 vertices as a triangle list. Corners are repeated for each face so that every face can
// have its own flat normal.
void BuildBoxPrimitive(PrimitiveShape& out)
{
    Reset(out);
    static const zkVector3 corners[8] = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                         {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                         {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    // The corner order of each face turns against its outward normal by the right-hand rule; keep
    // that the same for all six, or some faces will be wound the other way.
    static const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7},
                                    {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    static const zkVector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const zkVector2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int triangles[6] = {0, 1, 2, 3, 0, 2};
    for (int f = 0; f < 6; ++f) {
        for (int k : triangles) {
            Push(out, corners[faces[f][k]], normals[f], uv[k].x, uv[k].y);
        }
    }
    Finish(out);
}

// Makes the open side wall, radius 0.5 and z from -0.5 to 0.5, as two stacked rings of 32 vertices
// in one strip. A ring ends where the next begins, at angle 0 and the shared height, so the
// triangles joining them have no area.
void BuildCylinderPrimitive(PrimitiveShape& out)
{
    Reset(out);
    for (int ring = 0; ring < 2; ++ring) {
        const f32 z0 = -0.5f + 0.5f * static_cast<f32>(ring);
        const f32 z1 = z0 + 0.5f;
        for (int j = 0; j <= kSegments; ++j) {
            const f32 a = SegmentAngle(j);
            const f32 u = static_cast<f32>(j) / kSegments;
            const zkVector3 lo{0.5f * std::sin(a), 0.5f * std::cos(a), z0};
            const zkVector3 hi{lo.x, lo.y, z1};
            Push(out, lo, Normalised(lo), u, static_cast<f32>(ring) / 2.0f);
            Push(out, hi, Normalised(hi), u, static_cast<f32>(ring + 1) / 2.0f);
        }
    }
    Finish(out);
}

// Covers the half with z from 0 to 0.5 in five bands of 18 degrees, from the equator up to the
// pole. The bands form one strip: the last upper point of a band is the first lower point of the
// next. In the last band the upper ring shrinks to the pole.
void BuildHemispherePrimitive(PrimitiveShape& out)
{
    Reset(out);
    constexpr int kBands = 5;
    for (int band = 0; band < kBands; ++band) {
        const f32 p0 = static_cast<f32>(band) * kPi / 10.0f;
        const f32 p1 = static_cast<f32>(band + 1) * kPi / 10.0f;
        for (int j = 0; j <= kSegments; ++j) {
            const f32 a = SegmentAngle(j);
            const f32 u = static_cast<f32>(j) / kSegments;
            const zkVector3 lo{0.5f * std::cos(p0) * std::sin(a), 0.5f * std::cos(p0) * std::cos(a),
                               0.5f * std::sin(p0)};
            const zkVector3 hi{0.5f * std::cos(p1) * std::sin(a), 0.5f * std::cos(p1) * std::cos(a),
                               0.5f * std::sin(p1)};
            Push(out, lo, Normalised(lo), u, static_cast<f32>(band) / kBands);
            Push(out, hi, Normalised(hi), u, static_cast<f32>(band + 1) / kBands);
        }
    }
    Finish(out);
}

// A disc of radius 0.5 at z = 0, made as a strip that returns to the centre after each rim point.
// Every second triangle uses the centre twice and so covers nothing.
void BuildFlatCylinderEndPrimitive(PrimitiveShape& out)
{
    Reset(out);
    for (int j = 0; j <= kSegments; ++j) {
        const f32 a = SegmentAngle(j);
        const f32 u = static_cast<f32>(j) / kSegments;
        const zkVector3 rim{0.5f * std::sin(a), 0.5f * std::cos(a), 0.0f};
        const zkVector3 centre{0.0f, 0.0f, 0.0f};
        Push(out, rim, Normalised(rim), u, 0.0f);
        Push(out, centre, Normalised(centre), u, 1.0f);
    }
    Finish(out);
}

void ShapeRender::Initialize()
{
    if (m_Initialized) {
        return;
    }
    // Later calls return at once, so the models and the light block are created only once.
    m_Initialized = true;
    BuildBoxPrimitive(m_Box);
    BuildCylinderPrimitive(m_Cylinder);
    BuildHemispherePrimitive(m_Hemisphere);
    BuildFlatCylinderEndPrimitive(m_FlatCylinderEnd);
    // The primitive type must match the order in which the builder pushed its vertices: separate
    // triangles for the box, strips for the others.
    WriteModel(m_Box, GLP_TriList);
    WriteModel(m_Cylinder, GLP_TriStrip);
    WriteModel(m_Hemisphere, GLP_TriStrip);
    WriteModel(m_FlatCylinderEnd, GLP_TriStrip);

    // One point light: count 1, position, colour, intensity, inner and outer radius.
    m_pLightUserData = glUserAlloc(GLUD_Light, kLightBlockSize - 4, true);
    if (m_pLightUserData != nullptr) {
        const u32 count = 1;
        const f32 light[10] = {0.5f, 0.5f, 10.0f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 30.0f};
        u8* data = static_cast<u8*>(glUserGetData(m_pLightUserData));
        std::memcpy(data, &count, 4);
        std::memcpy(data + 4, light, sizeof(light));
    }
    m_eView = GLV_Unshadowed;
}

// Replaces the current drawing state, so callers hold a glStateScope around it.
void SetDebugDrawState(bool depth, const char* program)
{
    glSetDefaultState(depth);
    glSetCurrentMatrix(glGetIdentityMatrix());
    glSetCurrentTexture(glGetTexture("global/white"), GLTT_Diffuse);
    glSetCurrentProgram(glGetProgram(program));
}

void ShapeRender::DrawRectangle2D(float x, float y, float w, float h, float depth, const zkColour& colour,
                                  int view) const
{
    const glStateScope keep;
    glSetDefaultState(false);
    glSetRasterState(GLS_AlphaBlend, GLB_Standard);
    glSetRasterState(GLS_AlphaTest, GLA_Greater);
    glSetRasterState(GLS_AlphaTestRef, 0);
    // The three settings above must come first, since this makes the handle from the raster state
    // as it stands.
    glSetCurrentRasterState(glHandleizeRasterState());
    glSetCurrentTexture(glGetTexture("global/white"), GLTT_Diffuse);
    glPoly2 quad;
    quad.SetupRectangle(x, y, w, h, depth);
    quad.SetColour(colour);
    // Any view outside 0 to GLV_Num - 1, including -1, falls back to the debug view.
    const eGLView target = view == -1 || view < 0 || view >= GLV_Num ? GLV_Debug : static_cast<eGLView>(view);
    quad.Attach(target, 0, nullptr, 0xFFFFFFFFu);
}

void ShapeRender::DrawLine3D(const zkVector3& a, const zkVector3& b, const zkColour& colour, bool depthTest) const
{
    const glStateScope keep;
    SetDebugDrawState(depthTest, "3d unlit");
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter w;
    bool ok = w.Begin(2, GLP_LineList, 3, streams, false);
    // If Begin fails, no vertex is written and nothing is attached.
    for (const zkVector3* p : {&a, &b}) {
        if (!ok)
            break;
        w.Colour(colour);
        w.Texcoord({0.0f, 0.0f});
        w.Vertex(*p);
    }
    if (ok && w.End())
        glViewAttachModel(m_eView, 2, w.GetModel());
}

// Draws the sphere as two hemispheres, each with its own matrix, model copy and colour block.
void ShapeRender::DrawSpherePrimitive(const zkMatrix4& matrix, float radius, const zkColour& colour) const
{
    const glModel* hemisphere = m_Hemisphere.model;
    if (hemisphere == nullptr)
        return;
    // The prepared hemisphere has radius 0.5, so a radius of 2 needs a scale of 4.
    const f32 k = radius / 0.5f;
    zkMatrix4 scale;
    zkMakeScaleMatrix(scale, k, k, k);
    zkMatrix4 flip;
    // Half a turn about X brings the dome to the negative z side. Being a rotation and not a
    // mirroring, it keeps the triangle winding.
    zkMakeRotationMatrixX(flip, kPi);
    zkMatrix4 halves[2];
    zkMultMatrices(halves[0], scale, matrix);
    zkMultMatrices(halves[1], scale, flip);
    // The result is also an input here, so zkMultMatrices must allow its output to overlap an
    // operand.
    zkMultMatrices(halves[1], halves[1], matrix);
    for (const zkMatrix4& m : halves) {
        const u32 handle = glAllocMatrix();
        if (handle != 0xFFFFFFFFu)
            glSetMatrix(handle, m);
        // The packets are changed below, so each half works on a copy and the prepared model stays
        // as it was.
        glModel* copy = glModelDupNoStreams(hemisphere, true, false);
        // The colour travels in this block because the prepared vertices are all white. Lit
        // drawing takes four floats from 0 to 1, constant colour the four raw bytes.
        GLUserBlock* block = g_bLit ? glUserAlloc(GLUD_Diffuse, 16, false) : glUserAlloc(GLUD_ConstantColour, 4, false);
        if (copy == nullptr || block == nullptr)
            continue;
        if (g_bLit) {
            f32 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = static_cast<f32>(colour.c[i]) / 255.0f;
            std::memcpy(glUserGetData(block), c, sizeof(c));
        } else {
            std::memcpy(glUserGetData(block), &colour, 4);
        }
        for (u32 i = 0; i < copy->numPackets; ++i) {
            glModelPacket& packet = copy->packets[i];
            packet.state.matrix = handle;
            glUserAttach(block, &packet, false);
            // Unlit copies keep the program they came with; lit ones switch to the point light
            // program and also get the light block from Initialize.
            if (g_bLit) {
                packet.state.program = glGetProgram("3d pointlit");
                glUserAttach(m_pLightUserData, &packet, false);
            }
        }
        glViewAttachModel(m_eView, copy);
    }
}

void ShapeRender::WriteModel(PrimitiveShape& shape, eGLPrimitive primitive)
{
    const glStateScope keep;
    SetDebugDrawState(true, "3d unlit");
    const eGLStream streams[4] = {GLStream_Position, GLStream_Colour, GLStream_Normal, GLStream_Diffuse};
    const zkColour white = {{255, 255, 255, 255}};
    GLMeshWriter w;
    bool ok = w.Begin(shape.vertCount, primitive, 4, streams, true);
    for (int i = 0; ok && i < shape.vertCount; ++i) {
        w.Colour(white);
        w.Normal(shape.normal[i]);
        w.Texcoord(shape.texcoord[i]);
        w.Vertex(shape.position[i]);
    }
    // A failed build leaves the model null, which DrawSpherePrimitive checks before drawing.
    shape.model = ok && w.End() ? w.GetModel() : nullptr;
}
