// Debug shapes drawn over the scene: the prepared primitives (box, cylinder, hemisphere, flat disc).
#pragma once

#include <vector>

#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/gl/zkColour.h"
#include "engine/qorra/src/platmath/platvmath.h"


// One prepared primitive: its vertex streams and, once written, its model.
struct PrimitiveShape {
    std::vector<zkVector3> position;
    std::vector<zkVector3> normal;
    std::vector<zkVector2> texcoord;
    int vertCount = 0;
    glModel* model = nullptr;
};

class ShapeRender {
public:
    // Bytes of the light block lit spheres carry: a count word and one point light.
    static constexpr u32 kLightBlockSize = 44;

    // Builds the primitives, their models (resource memory) and the light block once; later calls do nothing.
    void Initialize();
    // A filled rectangle in 2-D screen coordinates; view -1 is the debug view.
    void DrawRectangle2D(float x, float y, float w, float h, float depth, const zkColour& colour, int view) const;
    // A 3-D line into m_eView, depth-tested when asked.
    void DrawLine3D(const zkVector3& a, const zkVector3& b, const zkColour& colour, bool depthTest) const;
    // A lit sphere of the radius at the matrix, made of two copies of the hemisphere.
    void DrawSpherePrimitive(const zkMatrix4& matrix, float radius, const zkColour& colour) const;

    bool m_Initialized = false;
    PrimitiveShape m_Box;
    PrimitiveShape m_Hemisphere;
    PrimitiveShape m_FlatCylinderEnd;
    PrimitiveShape m_Cylinder;
    GLUserBlock* m_pLightUserData = nullptr;
    eGLView m_eView = GLV_Unshadowed;

private:
    static void WriteModel(PrimitiveShape& shape, eGLPrimitive primitive);
};

// The drawing state of debug geometry: the default state (depth test and write as asked), the identity matrix,
// the white texture and the named program.
void SetDebugDrawState(bool depth, const char* program);

// Spheres are drawn lit.
extern bool g_bLit;

// The primitive builders, all centred on the origin with radius or half side 0.5.
void BuildBoxPrimitive(PrimitiveShape& out);
void BuildCylinderPrimitive(PrimitiveShape& out);
void BuildHemispherePrimitive(PrimitiveShape& out);
void BuildFlatCylinderEndPrimitive(PrimitiveShape& out);

extern ShapeRender g_ShapeRenderer;
