// The layout compiler's model of a layout, shared by the package writer and the layout checks.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/fe/FEPackageLoader.h"
#include "engine/global/src/fe/FEPresentation.h"

#include <string>
#include <utility>
#include <vector>

namespace LayoutSource {

constexpr u32 kNone = 0xFFFFFFFFu;
// Layouts give rotations in degrees; the engine turns instances by radians.
constexpr f32 kRadiansPerDegree = 3.14159265358979f / 180.0f;

struct Attributes {
    f32 pos[3] = {0, 0, 0}, rot[3] = {0, 0, 0}, scale[3] = {1, 1, 1};
    bool visible = true;
    u8 colour[4] = {255, 255, 255, 255};
};

struct Lib {
    s32 type = FEOT_LAYER;
    std::string name;
    Attributes attr;
    std::string resource; // texture or font name
    f32 box[2] = {0, 0};
    u8 effect[4] = {0, 0, 0, 0};
    std::vector<u32> slides; // component
    std::string active;
    u32 offset = 0;
};

struct Instance {
    s32 type = TLAT_LAYER;
    std::string name, lib;
    u32 libIndex = kNone;
    Attributes attr;
    u32 flags = 0;
    f32 start = 0, duration = 0;
    bool hasStart = false, hasDuration = false;
    // text
    u32 locId = 0, textFlags = 0, drawOptions = 0;
    bool hasBox = false, hasEffect = false, useScissor = false;
    f32 box[2] = {0, 0};
    u8 effect[4] = {0, 0, 0, 0};
    u16 scissor[4] = {0, 0, 0, 0};
    std::vector<u32> children;
    u32 offset = 0;
    int line = 0;
};

struct Key {
    f32 time = 0;
    f32 v[3] = {0, 0, 0}, c1[3] = {0, 0, 0}, c2[3] = {0, 0, 0};
    bool controls = false;
};

struct Anim {
    std::string target;
    u32 targetIndex = kNone;
    u16 cast = 0;
    s32 type = 0;
    std::vector<Key> keys;
    u32 offset = 0;
    std::vector<u32> keyOffsets;
    int line = 0;
};

struct Slide {
    std::string name;
    f32 start = 0, duration = 0;
    u32 mode = TLPM_STOP_AT_END;
    std::vector<u32> instances;
    std::vector<Anim> anims;
    u32 offset = 0;
};

struct Layout {
    std::vector<Lib> libs;
    std::vector<Slide> slides;
    std::vector<Instance> instances;
    std::string presentation;
    bool hasPresentation = false;
    std::vector<u32> presentationSlides;
    std::string presentationActive;
    // Type, name and owner, in order of first use. Every library image has a texture record of its own (its name
    // as the owner), though two may name one texture: a picture the game puts into one image then shows in that
    // image alone. Fonts are shared (no owner).
    struct Resource {
        s32 type = 0;
        std::string name, owner;
    };
    std::vector<Resource> resources;
};


// Reads and resolves a layout (library values filled into the instances). False with the reason (and line).
bool CompileLayout(const std::string& layout, Layout* pLayout, std::string* pError);

} // namespace LayoutSource
