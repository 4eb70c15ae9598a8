// Fuzz target for the goal-net cloth's model loader and step: the input describes a net model (packets with
// random primitives, strips and stream data, streams missing, reordered or too narrow), which the model writer
// writes and the model file loader loads; a cloth is built from it and stepped with the ball pressing in. A
// cloth is either refused or consistent: its strip and constraint indices name its particles, and no particle
// ends below the floor.
#include "GlFiles_fuzz.h"
#include "engine/global/src/physics/NetMesh.h"
#include "tests/engine/global/src/physics/NetModelTestData.h"
#include "tools/gl/GlgWriter.h"

#include <cstdlib>
#include <vector>

namespace {

// The input's bytes in order, 0 once they run out.
struct Reader {
    const uint8_t* mpData;
    size_t mSize;
    size_t mAt = 0;
    u8 Byte() { return mAt < mSize ? mpData[mAt++] : 0; }
    s8 Signed() { return static_cast<s8>(Byte()); }
};

GlgPacket DescribedPacket(Reader& r)
{
    GlgPacket p;
    p.m_primType = static_cast<u8>(r.Byte() % 4 != 0 ? GLP_TriStrip : r.Byte() % GLP_Num);
    const int vertices = 1 + r.Byte() % 48;
    const int count = r.Byte() % 96;
    for (int i = 0; i < count; ++i)
        p.m_indices.push_back(static_cast<u16>(r.Byte() % (vertices + 1))); // now and then one too far
    p.m_numVertices = static_cast<u16>(count);
    const bool narrow = r.Byte() % 8 == 0;
    GlgStream pos{GLStream_Position, static_cast<u8>(narrow ? 8 : 12), {}}, normal{GLStream_Normal, 3, {}},
        colour{GLStream_Colour, 4, {}}, uv{GLStream_Diffuse, 4, {}};
    for (int v = 0; v < vertices; ++v) {
        for (int k = 0; k < pos.m_stride / 4; ++k)
            AppendBEF32(pos.m_data, static_cast<f32>(r.Signed()) / 16.0f);
        for (int k = 0; k < 3; ++k)
            normal.m_data.push_back(r.Byte());
        AppendBE32(colour.m_data, 0xFFFFFFFFu);
        AppendBE16(uv.m_data, static_cast<u16>(r.Byte() << 8 | r.Byte()));
        AppendBE16(uv.m_data, static_cast<u16>(r.Byte() << 8 | r.Byte()));
    }
    p.m_streams = {pos, normal, colour, uv};
    const u8 streams = r.Byte();
    if (streams % 5 == 0)
        p.m_streams.resize(1 + streams / 5 % 3);
    else if (streams % 7 == 0)
        std::swap(p.m_streams[1], p.m_streams[3]);
    return p;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    GlgBundle bundle;
    GlgModel model{0x4E455420u, {}};
    const int packets = 1 + r.Byte() % 3;
    for (int k = 0; k < packets; ++k)
        model.m_packets.push_back(DescribedPacket(r));
    bundle.m_models = {model};
    const std::vector<u8> file = BuildModelFile({bundle}, false);

    GlFuzzLoad(file.data(), file.size(), [&r](void* block, u32 n) {
        net_test::BallInsideHook hook;
        NetMesh::SetGameHook(&hook);
        hook.mpModel = glxLoadModelFromMemory(block, n, nullptr, "fuzz");
        {
            NetMesh net(true);
            net.Initialize(1);
            Check(net.mbInitialized == (net.m_NumParticles > 0));
            for (int i = 0; i < net.m_NumTriStripIndices; ++i)
                Check(net.m_TriStripIndices[i] < net.m_NumParticles);
            for (int c = 0; c < net.m_NumDistanceConstraints; ++c)
                Check(net.m_aDistanceConstraints[c].nParticleA < net.m_NumParticles &&
                      net.m_aDistanceConstraints[c].nParticleB < net.m_NumParticles);
            zkVector3 ball = {{{0.0f, 0.0f, 0.5f}}};
            for (int step = 0; step < 4; ++step) {
                const zkVector3 prev = ball;
                ball.Set(static_cast<f32>(r.Signed()) / 32.0f, static_cast<f32>(r.Signed()) / 32.0f,
                         static_cast<f32>(r.Byte()) / 64.0f);
                if (step == 2)
                    net.JoltNet(0.02f);
                net.Update(0.02f, ball, prev, step % 2 == 1, nullptr);
            }
            for (int i = 0; i < net.m_NumParticles; ++i)
                Check(!(net.m_v3Position[i].z < 0.01f));
        }
        NetMesh::SetGameHook(nullptr);
    });
    return 0;
}
