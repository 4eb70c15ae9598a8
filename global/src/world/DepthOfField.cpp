// Depth of field.
#include "global/src/world/DepthOfField.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glPoly2.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStateScope.h"
#include "engine/global/src/gl/glView.h"

#include <algorithm>

// Once a frame, passes the focus settings to the back end and, while switched on, covers the 640
// by 480 screen with one depth-tested rectangle showing the blurred copy or a debug tint.
DepthOfFieldManager DepthOfFieldManager::instance;

void DepthOfFieldManager::Update()
{
    zkCallTrace::Record("DepthOfFieldManager::Update");
    // Sent before the early return, so that switching off also reaches the back end, as 0 in y.
    glConstantSet("dof/range", zkVector4{{{m_fDistanceFromCamera, m_bOn ? 1.0f : 0.0f, 0.0f, 0.0f}}});
    if (!m_bOn)
        return;
    const float depth = glConstantGet("dof/depth").x;
    // Truncated after scaling by 255.5: intensity 0.5 gives 127 and 1.0 gives 255. The clamp keeps
    // values outside 0 to 1 from wrapping in the u8 cast.
    const int alpha = std::clamp(static_cast<int>(255.5f * m_fIntensity), 0, 255);

    const glStateScope keep;
    glSetDefaultState(true);
    glSetTextureState(GLTS_DiffuseWrap, GLTM_ClampClamp);
    glSetCurrentTextureState(glHandleizeTextureState());
    glSetRasterState(GLS_DepthTest, 1);
    glPoly2 overlay;
    overlay.SetupRectangle(0.0f, 0.0f, 640.0f, 480.0f, depth);
    if (m_bDebugView) {
        glSetCurrentTexture(glGetTexture("global/white"), GLTT_Diffuse);
        glSetRasterState(GLS_AlphaBlend, GLB_Standard);
        overlay.SetColour(zkColour{{255, 200, 200, 128}});
    } else {
        glSetCurrentTexture(glGetTexture("target/dof"), GLTT_Diffuse);
        // At full opacity the copy simply replaces the picture, so no blending is requested.
        if (alpha < 255)
            glSetRasterState(GLS_AlphaBlend, GLB_Standard);
        overlay.SetColour(zkColour{{255, 255, 255, static_cast<u8>(alpha)}});
    }
    glSetCurrentRasterState(glHandleizeRasterState());
    overlay.Attach(GLV_DepthOfField, 0, nullptr, 0xFFFFFFFFu);
}
