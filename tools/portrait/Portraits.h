// The front end's pictures of the characters, drawn from their models by the engine's own renderer, headless: a
// class's model in its own kit, posed by a motion of the key-pose source, lit from the front and framed from the
// waist up (a portrait), head to feet (an action picture) or the head alone (an icon), turned to face right or
// left, on a backdrop of its team's colours. Used by zkportrait at data-build time.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "tools/classset/ClassSetWriter.h"

#include <string>
#include <vector>

struct PortraitRequest {
    std::string mClass;       // the class whose model is drawn ("vessa")
    std::string mMotion;      // the motion whose first pose it stands in
    bool mbHead = false;      // the head alone, else from the waist up
    bool mbWhole = false;     // the whole figure, head to feet (an arm raised above the head included)
    f32 mfTurn = 0.0f;        // degrees it is turned to its left from facing the viewer
    u32 mSize = 32;           // the picture's width and height
    enum { PLAIN, OUTLINE, FLASH } mKind = PLAIN; // the picture, its outline, its near-white flash
    BodyColour mOutline = {255, 255, 255};        // the outline's colour
};

class PortraitStudio {
public:
    // Starts the graphics headless over a temporary disc holding the class set made from `sources`. False with
    // the reason in *pError when the graphics do not start (no OpenGL 3.3 context) or a file cannot be written.
    bool Open(const ClassSetSources& sources, std::string* pError);
    ~PortraitStudio();

    // The picture, RGBA rows from the top; false with the reason in *pError.
    bool Draw(const PortraitRequest& request, std::vector<u8>* pRgba, std::string* pError);

private:
    const ClassSetSources* mpSources = nullptr;
    std::string mRoot;
    bool mbOpen = false;
};

// Writes `rgba` (width x height) as an ASCII netpbm colour image (P3).
std::string PortraitToPpm(const std::vector<u8>& rgba, u32 width, u32 height);
