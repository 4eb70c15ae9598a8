// Lens flares: camera-facing sprites drawn additively over the stadium's lamps, halos and glows, made from the
// world's "flare_" helpers while it loads and removed with the game state.
#pragma once

#include "engine/global/src/gl/glQuad3.h"
#include "engine/global/src/gl/zkColour.h"
#include "engine/global/src/math/math.h"

#include <vector>

struct FlareStruct {
    enum Type : int { kHalo = 0, kGlow = 1 };
    int type = kHalo;
    f32 size = 0.0f;                     // the helper matrix's x axis length
    zkColour colour = {{255, 255, 255, 255}};
    zkVector3 worldPosition = {};        // the helper matrix's translation
};

class FlareHandler {
public:
    static FlareHandler* Instance();
    void Initialize() {}
    // Makes a flare from a helper matrix.
    void AddHalo(const zkMatrix4& m);
    void AddGlow(const zkMatrix4& m);
    // Draws every flare into GLV_Particles (nothing during a captain's shoot-to-score).
    void Render();
    // Removes every flare.
    void Cleanup();

    // The quad of one flare seen through `view` (the camera's view matrix; its first two columns are the
    // camera's right and up axes in world space).
    static glQuad3 MakeQuad(const FlareStruct& flare, const zkMatrix4& view);

    const std::vector<FlareStruct>& Halos() const { return halos; }
    const std::vector<FlareStruct>& Glows() const { return glows; }

private:
    void RenderList(const std::vector<FlareStruct>& flares, const char* texture);

    zkMatrix4 viewMatrix = {};
    std::vector<FlareStruct> halos;
    std::vector<FlareStruct> glows;
};
