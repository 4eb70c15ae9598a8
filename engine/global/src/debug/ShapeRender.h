// Debug shapes drawn over the scene: the prepared primitives (box, cylinder, hemisphere, flat disc).
#pragma once

#include <vector>

#include "engine/qorra/src/platmath/platvmath.h"

class glModel;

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
    // Builds the primitives once; later calls do nothing.
    void Initialize();

    bool m_Initialized = false;
    PrimitiveShape m_Box;
    PrimitiveShape m_Hemisphere;
    PrimitiveShape m_FlatCylinderEnd;
    PrimitiveShape m_Cylinder;
};

// The primitive builders, all centred on the origin with radius or half side 0.5.
void BuildBoxPrimitive(PrimitiveShape& out);
void BuildCylinderPrimitive(PrimitiveShape& out);
void BuildHemispherePrimitive(PrimitiveShape& out);
void BuildFlatCylinderEndPrimitive(PrimitiveShape& out);

extern ShapeRender g_ShapeRenderer;
