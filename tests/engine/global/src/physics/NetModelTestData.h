// Net models (and a game hook handing one out) for the cloth's tests, fuzz target and benchmark: grids of vertices drawn as one triangle strip (the
// rows' bands joined by degenerate joins), with position, normal, colour and texture-coordinate streams, written
// by the model writer and loaded by the model file loader.
#pragma once

#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "tools/gl/GlgWriter.h"

#include <array>
#include <cstring>
#include <vector>

namespace net_test {

// Vertex (row r, column c) is index r x mCols + c at mOrigin + c x mColStep + r x mRowStep.
struct NetGrid {
    int mCols = 4;
    int mRows = 3;
    std::array<f32, 3> mOrigin = {0, 0, 0};
    std::array<f32, 3> mColStep = {0, 1, 0};
    std::array<f32, 3> mRowStep = {0, 0, 1};
    std::array<s8, 3> mNormal = {64, 0, 0}; // 1/64 units
    u32 mTexture = 0xC0FFEEu;
};

// The grid's strip: band r runs (r, 0), (r + 1, 0), (r, 1), (r + 1, 1), ...; bands are joined by repeating the
// last index of one and the first of the next.
inline std::vector<u16> GridStrip(int cols, int rows)
{
    std::vector<u16> strip;
    for (int r = 0; r + 1 < rows; ++r) {
        if (r > 0) {
            strip.push_back(strip.back());
            strip.push_back(static_cast<u16>(r * cols));
        }
        for (int c = 0; c < cols; ++c) {
            strip.push_back(static_cast<u16>(r * cols + c));
            strip.push_back(static_cast<u16>((r + 1) * cols + c));
        }
    }
    return strip;
}

// A packet of `vertices` vertices of the grid's streams drawn with these indices as `prim`.
inline GlgPacket NetPacket(const NetGrid& g, std::vector<u16> indices, u8 prim = GLP_TriStrip)
{
    GlgPacket p;
    p.m_numVertices = static_cast<u16>(indices.size());
    p.m_primType = prim;
    p.m_indices = std::move(indices);
    GlgStream pos{GLStream_Position, 12, {}}, normal{GLStream_Normal, 3, {}}, colour{GLStream_Colour, 4, {}},
        uv{GLStream_Diffuse, 4, {}};
    for (int r = 0; r < g.mRows; ++r) {
        for (int c = 0; c < g.mCols; ++c) {
            for (int k = 0; k < 3; ++k)
                AppendBEF32(pos.m_data, g.mOrigin[k] + static_cast<f32>(c) * g.mColStep[k] +
                                            static_cast<f32>(r) * g.mRowStep[k]);
            for (s8 n : g.mNormal)
                normal.m_data.push_back(static_cast<u8>(n));
            AppendBE32(colour.m_data, 0xFFFFFFFFu);
            AppendBE16(uv.m_data, static_cast<u16>(c * 512)); // u = c / 2
            AppendBE16(uv.m_data, static_cast<u16>(-r * 256)); // v = -r / 4
        }
    }
    p.m_streams = {pos, normal, colour, uv};
    p.m_textures[0] = g.mTexture;
    p.m_texconfig = 1;
    return p;
}

inline GlgPacket NetPacket(const NetGrid& g)
{
    return NetPacket(g, GridStrip(g.mCols, g.mRows));
}

inline std::vector<u8> NetModelFile(u32 id, std::vector<GlgPacket> packets)
{
    GlgBundle b;
    b.m_models = {GlgModel{id, std::move(packets)}};
    return BuildModelFile({b}, false);
}

// Loads a model file (the graphics library's memory must be up); the file's model, or null.
inline glModel* LoadNetModel(const std::vector<u8>& file)
{
    void* block = zkMalloc(file.size() + 1, 32);
    std::memcpy(block, file.data(), file.size());
    glModel* model = glxLoadModelFromMemory(block, static_cast<u32>(file.size()), nullptr, "net.glg");
    zkFree(block);
    return model;
}

// A game hook that hands out one model at the identity and keeps a ball of radius 0.18 m inside every net.
struct BallInsideHook : NetMeshGameHook {
    const glModel* FindNetModel(u32, zkMatrix4* worldMatrix) override
    {
        worldMatrix->SetIdentity();
        return mpModel;
    }
    bool IsBallOutsideNet(const zkVector3&) override { return false; }
    bool DidBallJustEnterNet(const zkVector3&, const zkVector3&) override { return true; }
    float GetBallRadius() override { return 0.18f; }
    const glModel* mpModel = nullptr;
};

} // namespace net_test
