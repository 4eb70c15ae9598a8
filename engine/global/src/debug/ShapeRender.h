// Debug shapes drawn over the scene.
#pragma once

class ShapeRender {
public:
    void Initialize();
    bool mbInitialized = false;
};

extern ShapeRender g_ShapeRenderer;
