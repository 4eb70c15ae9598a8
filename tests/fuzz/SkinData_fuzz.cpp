// Fuzz target for the skinned mesh built from skin data: the input is a skin container as the model loader keeps
// it (payload fields in host order; its header's size within the input, as the loader's copy guarantees) for a model of one software- and one hardware-skinned packet
// of three vertices each. Whatever builds is posed, morphed and prepared twice. Nothing may crash, read outside
// its data or leak.
#include "engine/global/src/core/zkEndian.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr u16 kVerts = 3;

glModel* MakeModel()
{
    auto* model = static_cast<glModel*>(glResourceAlloc(sizeof(glModel), GLM_Header));
    *model = glModel{};
    model->numPackets = 2;
    model->packets = static_cast<glModelPacket*>(glResourceAlloc(2 * sizeof(glModelPacket), GLM_Header));
    for (u32 i = 0; i < 2; ++i) {
        glModelPacket& p = model->packets[i];
        p = glModelPacket{};
        p.numVertices = kVerts;
        p.numStreams = 3;
        p.streams = static_cast<glModelStream*>(glResourceAlloc(3 * sizeof(glModelStream), GLM_Header));
        p.streams[0] = glModelStream{glResourceAlloc(12 * kVerts, GLM_VertexData), GLStream_Position, 12};
        p.streams[1] = glModelStream{glResourceAlloc(3 * kVerts, GLM_VertexData), GLStream_Normal, 3};
        p.streams[2] = glModelStream{nullptr, GLStream_Indices, 1};
        u32 raster = GL_DEFAULT_RASTER_STATE;
        glSetRasterState(raster, GLS_SolidOffset, i);
        p.state.raster = raster;
        if (i == 1) {
            auto* indices = static_cast<u16*>(glResourceAlloc(2 * kVerts, GLM_IndexData));
            for (u16 v = 0; v < kVerts; ++v)
                indices[v] = v;
            p.indexBuffer = indices;
            p.indexBuffer = dlMakeDisplayList(&p, true);
        }
    }
    return model;
}

struct Poser {
    ShaderSkinMesh* mesh;
    void Pose(const u32& bone, zkMatrix4* rest)
    {
        const GLSkinMeshMatrix m = {bone, *rest};
        mesh->SetPoseMatrices(1, &m);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        if (!glxInitMemory())
            return false;
        gl_StateStartup();
        gl_MatrixStartup();
        return true;
    }();
    if (!ready || size < 8 || 8 + static_cast<u64>(ReadBE32(data + 4)) > size)
        return 0;
    void* block = zkMalloc(size, 32, false);
    std::memcpy(block, data, size);
    const u64 mark = glResourceMark();
    glModel* model = MakeModel();
    if (GLSkinMesh* mesh = glx_MakeSkinMesh(block, model)) {
        auto* shader = static_cast<ShaderSkinMesh*>(mesh);
        Poser poser{shader};
        shader->boneMatrices.Walk(&poser, &Poser::Pose);
        for (f32& w : shader->morphWeights)
            w = 0.5f;
        const zkMatrix4 mirror = shader->boneMatrices.m_Root != nullptr ? shader->boneMatrices.m_Root->value
                                                                        : zkMatrix4{};
        mesh->PrepareToRender(0xFFFFFFFFu, nullptr);
        mesh->PrepareToRender(1u, &mirror);
        glDeleteObject(mesh);
    }
    glResourceRelease(mark);
    glplatFrameAllocNextFrame();
    zkFree(block);
    return 0;
}
