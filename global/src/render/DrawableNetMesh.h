// What is drawn of one goal-net cloth at one fixed step: the particle positions, copied from the live cloth
// (Grab) or blended from two copies (Blend), drawn as a textured triangle strip darkened with the world, plus the
// invisible goal planes that write depth along both goal lines. The strip indices and texture coordinates are
// the same for every copy of a net, so the copies of one net share them.
#pragma once

#include "engine/global/src/math/math.h"

#include <memory>

class NetMesh;
struct LoadFrame;
struct SaveFrame;
struct shortVector2;

class DrawableNetMesh {
public:
    // The strip and texture coordinates of one net, shared by every drawable of that net; freed with the last.
    struct Shared;

    // Net index 0 for the positive-x net, else 1.
    explicit DrawableNetMesh(bool positiveX);
    ~DrawableNetMesh();
    DrawableNetMesh(const DrawableNetMesh&) = delete;
    DrawableNetMesh& operator=(const DrawableNetMesh&) = delete;

    // Copies the cloth's particles (nothing but the cloth pointer for a cloth that was not built).
    void Grab(NetMesh& net);
    // This = a and b blended by t; nothing unless both hold particles.
    void Blend(f32 t, const DrawableNetMesh& a, const DrawableNetMesh& b);
    // The strip and the goal planes, while animated nets are enabled, particles are held and draws are not all
    // thrown away. False when the mesh writer failed (the strip is then dropped).
    bool Render() const;

    // The record in replay frames: the cloth's jolt. Saving takes it from the cloth; loading a changed
    // positive value jolts the grabbed cloth again.
    void Replay(SaveFrame& f);
    void Replay(LoadFrame& f);

    // Whether net `index`'s shared arrays exist.
    static bool IsStaticInitialized(int index);

    zkVector3* mpPosition = nullptr; // owned
    s32 miNetIndex = 0;
    s32 mNumQuads = 0;
    s32 mNumVertices = 0;
    s32 mNumTriIndices = 0;
    f32 mJolt = 0.0f;
    NetMesh* mpNetMesh = nullptr;
    bool mbInitialized = false;

private:
    // Makes the position array for `vertices` particles and joins (or makes) the net's shared arrays.
    void Initialize(s32 vertices, s32 triIndices);
    std::shared_ptr<Shared> mpShared;
};

// The invisible goal planes: depth without colour along both goal lines.
void RenderGoalPlanes();
