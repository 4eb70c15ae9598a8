// Front-end rendering: a scene's active slide turned into draw requests of its render view. (Stand-in: records
// its calls on the call trace until the front-end renderer lands.)
#pragma once

class FEScene;

namespace FERender {
void Initialize();
void Cleanup();
void RenderScene(FEScene* scene);
} // namespace FERender
