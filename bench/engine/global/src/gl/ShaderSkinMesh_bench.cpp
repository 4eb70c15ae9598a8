// Software skinning: a 3,000-vertex mesh on 24 bones, every vertex weighted on two of them, prepared once a
// frame. Items are skinned vertices: items_per_second / 1000 is vertices per millisecond.
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/qorra/src/glPlat/glxMemory.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times PrepareToRender on a mesh built entirely in memory. One packet with a position and a
// normal stream forms the model; the mesh gets the software vertices, a bone map, one list of
// vertex weights per bone and the pose matrices. All of this is done once, so the loop holds only
// the skinning call and the step to the next frame's memory. The local vectors and the model
// outlive the loop, as the mesh works through pointers to them.
constexpr int kVerts = 3000;
constexpr u32 kBones = 24;

void BM_SoftwareSkinning(benchmark::State& state)
{
    if (!glxInitMemory()) {
        state.SkipWithError("no render memory");
        return;
    }
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(true);

    std::vector<zkVector3> rest(kVerts);
    std::vector<u8> normals(3 * kVerts);
    glModelStream streams[2] = {{rest.data(), GLStream_Position, 12}, {normals.data(), GLStream_Normal, 3}};
    glModelPacket packet;
    packet.numVertices = kVerts;
    packet.numStreams = 2;
    packet.streams = streams;
    packet.state = gl_GetCurrentStateBundle();
    glModel model;
    model.numPackets = 1;
    model.packets = &packet;

    ShaderSkinMesh mesh;
    mesh.pModel = &model;
    std::vector<SkinVertex> vertices(kVerts);
    for (int v = 0; v < kVerts; ++v) {
        // Lays the vertices out as a flat grid 50 wide and 60 high: vertex 125 lands at (25, 2,
        // 0.5).
        vertices[v].position.Set(static_cast<f32>(v % 50), static_cast<f32>(v / 50), 0.5f);
        vertices[v].packed_normal[0] = 0;
        vertices[v].packed_normal[1] = 0;
        vertices[v].packed_normal[2] = 64;
        vertices[v].packed_normal[3] = 0;
    }
    mesh.SetSoftwareVertices(kVerts, vertices.data());
    ShaderSkinMesh::BoneMap* map = mesh.AppendBoneMap();
    std::vector<GLSkinMeshMatrix> poses(kBones);
    for (u32 b = 0; b < kBones; ++b) {
        zkMatrix4 m;
        zkMakeRotationMatrixZ(m, 0.1f * static_cast<f32>(b));
        m.m41 = static_cast<f32>(b);
        // The id 1000 + b must be the same in the mesh's bone matrices, the bone map and the
        // poses, since it is what links the three; the map turns it into index b.
        mesh.boneMatrices.Add(1000 + b, m);
        map->Add(1000 + b, b);
        poses[b] = GLSkinMeshMatrix{1000 + b, m};
        // Each bone carries the vertices whose first or second bone it is, at about half weight.
        std::vector<SkinPair> pairs;
        // Vertex v belongs to bones v % 24 and (v + 7) % 24, which always differ. Bone 3 thus
        // takes vertex 3 as a first bone and vertex 20 as a second, 27 % 24 = 3. Each bone gets
        // 125 + 125 = 250 pairs.
        for (int v = 0; v < kVerts; ++v)
            if (static_cast<u32>(v) % kBones == b || static_cast<u32>(v + 7) % kBones == b)
                pairs.push_back(SkinPair{static_cast<u16>(v), 32767});
        // The call passes no bone id; the lists go in one per bone in the order of b, in step with
        // the bone map.
        mesh.AppendSkinPairList(static_cast<u32>(pairs.size()), pairs.data());
    }
    mesh.SetPoseMatrices(kBones, poses.data());

    for (auto _ : state) {
        mesh.PrepareToRender(0xFFFFFFFFu, nullptr);
        benchmark::DoNotOptimize(packet.streams[0].address);
        glplatFrameAllocNextFrame();
    }
    state.SetItemsProcessed(state.iterations() * kVerts);
}
BENCHMARK(BM_SoftwareSkinning)->Unit(benchmark::kMicrosecond);

} // namespace
