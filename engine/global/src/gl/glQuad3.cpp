// 3-D quads through the mesh writer.
#include "engine/global/src/gl/glQuad3.h"

#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"

namespace {

// Places rectangles in the world with a matrix and turns each into a one-frame model of four
// vertices. Set-up fills the corners, GetModel passes them through the mesh writer, and attaching
// hands the result to a view. The default program is looked up on first use and its handle kept.
u32 DefaultProgram()
{
    static const u32 program = glGetProgram("3d unlit");
    return program;
}

} // namespace

void glQuad3::SetupRotatedRectangle(f32 w, f32 h, const zkMatrix4& m, bool flipU, bool flipV)
{
    const f32 hw = 0.5f * w;
    const f32 hh = 0.5f * h;
    // The corners run round the rectangle, and the texture table below must keep the same order.
    // For w = 4 and h = 2 they are (-2, -1), (2, -1), (2, 1), (-2, 1).
    const f32 corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const f32 tex[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        zkVector3 p;
        p.Set(corners[i][0], corners[i][1], 0.0f);
        zkMultPosVectorMatrix(pos[i], p, m);
        uv[i].x = flipU ? 1.0f - tex[i][0] : tex[i][0];
        uv[i].y = flipV ? 1.0f - tex[i][1] : tex[i][1];
    }
    // Overwrites earlier colours, so a tint has to be set after this method.
    SetColour(255, 255, 255, 255);
}

void glQuad3::SetColour(const zkColour& colour)
{
    for (zkColour& corner : c)
        corner = colour;
}

void glQuad3::SetColour(u8 r, u8 g, u8 b, u8 a)
{
    SetColour(zkColour{{r, g, b, a}});
}

glModel* glQuad3::GetModel(bool useDefaultProgram) const
{
    const u32 previous = useDefaultProgram ? glSetCurrentProgram(DefaultProgram()) : 0;
    const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
    GLMeshWriter writer;
    bool ok = writer.Begin(4, GLP_QuadList, 3, streams, false);
    // The program is switched only around Begin and put back before its result is looked at, so a
    // failed Begin restores it too.
    if (useDefaultProgram)
        glSetCurrentProgram(previous);
    for (int i = 0; ok && i < 4; ++i) {
        writer.Colour(c[i]);
        writer.Texcoord(uv[i]);
        writer.Vertex(pos[i]);
    }
    ok = ok && writer.End();
    return ok ? writer.GetModel() : nullptr;
}

bool glQuad3::Attach(eGLView view, u32 slot, bool useDefaultProgram) const
{
    glModel* model = GetModel(useDefaultProgram);
    if (model == nullptr)
        return false;
    glViewAttachModel(view, slot, model);
    return true;
}

bool glAttachQuad3(eGLView view, int count, const glQuad3* quads, bool useDefaultProgram)
{
    // Quads attached before a failure stay in the view. A count of zero or less attaches nothing
    // and returns true.
    for (int i = 0; i < count; ++i)
        if (!quads[i].Attach(view, 0, useDefaultProgram))
            return false;
    return true;
}
