// Packets per second through the packet sender on the GX executor, headless: 300 small textured quads a frame in a
// texture-sorted world view, eight textures and two texture configurations among them, each packet with its own
// matrix; the sender switches what the change bits name and draws every packet from its arrays.
#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glRasterState.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/qorra/src/glPlat/glxMemory.h"
#include "engine/qorra/src/glPlat/glxSend.h"
#include "engine/qorra/src/glPlat/glxTexture.h"
#include "engine/qorra/src/glPlat/gxState.h"
#include "platform/gx/GX.h"
#include "platform/gx/gxHost.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr u32 kPackets = 300;
// Packets take textures by index modulo this count, so 300 packets give textures 0 to 3 38 packets
// each and textures 4 to 7 37 each.
constexpr u32 kTextures = 8;

// One packet together with the vertex arrays it draws from. The packet points at streams and the
// streams point at the arrays in the same object, so a Quad must not be moved or copied once they
// are set.
struct Quad {
    f32 pos[4][3];
    u8 clr[4][4];
    s16 uv[4][2];
    s8 nrm[4][3];
    glModelStream streams[4];
    glModelPacket packet;
};

} // namespace

// All set-up, from the textures to the attached packets, happens once before the timed loop, so
// the measured time holds only the sending and drawing of a view that is already filled.
static void BM_glxSendFramePackets(benchmark::State& state)
{
    Config::Global().Clear();
    glxInitMemory();
    gl_StateStartup();
    gl_MatrixStartup();
    glSetDefaultState(false);
    gl_ViewStartup();
    gl_ConstantStartup();
    GLInventory::Create();
    gxHostDesc desc;
    desc.m_kind = gxBackendKind::Executor;
    desc.mbHeadless = true;
    if (!gxHostStartup(desc)) {
        state.SkipWithError("no headless OpenGL context");
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is what keeps the GX calls below from running without a host.
        return;
    }
    GXInit(nullptr, 0);
    gxInit();

    // Eight 32 x 32 RGB565 textures in the table.
    std::vector<std::vector<u8>> texels(kTextures, std::vector<u8>(32 * 32 * 2));
    // Each texture's bytes start 0x20 further on and wrap at 256, so texture 3 begins at 0x60 and
    // no two textures hold the same texels.
    for (u32 t = 0; t < kTextures; ++t) {
        for (size_t i = 0; i < texels[t].size(); ++i)
            texels[t][i] = static_cast<u8>(0x20 * t + i);
        PlatTexture* tex = glx_CreatePlatTexture();
        tex->CreateWithMemory(32, 32, GXTex_RGB565, 1, texels[t].data());
        tex->Prepare();
        glx_AddTex(glGetTexture(("bench/" + std::to_string(t)).c_str()), tex);
    }
    zkMatrix4 ortho;
    glMatrixOrthographic(ortho, 640.0f, 448.0f);
    // Sized once here and never resized, because the streams and the view are given addresses
    // inside its elements.
    std::vector<Quad> quads(kPackets);
    const u32 unlit = glHash("3d unlit");
    for (u32 p = 0; p < kPackets; ++p) {
        Quad& q = quads[p];
        const f32 corners[4][2] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
        for (int v = 0; v < 4; ++v) {
            q.pos[v][0] = corners[v][0];
            q.pos[v][1] = corners[v][1];
            q.pos[v][2] = 0.5f;
            for (int c = 0; c < 4; ++c)
                q.clr[v][c] = static_cast<u8>(255 - p % 64);
            q.uv[v][0] = static_cast<s16>(corners[v][0] * 64);
            q.uv[v][1] = static_cast<s16>(corners[v][1] * 64);
            q.nrm[v][0] = q.nrm[v][1] = 0;
            q.nrm[v][2] = 64;
        }
        // The last value is the stride in bytes of one vertex: three f32 make 12, four u8 make 4,
        // two s16 make 4 and three s8 make 3.
        q.streams[0] = glModelStream{q.pos, GLStream_Position, 12};
        q.streams[1] = glModelStream{q.clr, GLStream_Colour, 4};
        q.streams[2] = glModelStream{q.uv, GLStream_Diffuse, 4};
        q.streams[3] = glModelStream{q.nrm, GLStream_Normal, 3};
        q.packet.streams = q.streams;
        q.packet.numStreams = 3;
        q.packet.numVertices = 4;
        q.packet.primType = GLP_QuadList;
        q.packet.state.program = unlit;
        // Every fifth packet, 60 of the 300, goes without the diffuse bit, which makes the sender
        // meet both texture configurations.
        q.packet.state.texconfig = p % 5 == 0 ? 0x00 : GLTT_Diffuse_bit;
        q.packet.state.texture[GLTT_Diffuse] = glGetTexture(("bench/" + std::to_string(p % kTextures)).c_str());
        q.packet.state.raster = GL_DEFAULT_RASTER_STATE;
        q.packet.state.texturestate = GL_DEFAULT_TEXTURE_STATE;
        zkMatrix4 m;
        m.SetIdentity();
        // Lays the quads out in rows of 40, which fill the 640 width at 16 a quad. The row comes
        // from integer division: packet 299 lands in column 19 of row 7, at (304, 112), inside the
        // 448 height.
        m.SetTranslation(zkVector3{{{static_cast<f32>(p % 40) * 16.0f, static_cast<f32>(p / 40) * 16.0f, 0.0f}}});
        q.packet.state.matrix = glAllocMatrix();
        glSetMatrix(q.packet.state.matrix, m);
    }
    const u32 projection = glAllocMatrix();
    glSetMatrix(projection, ortho);
    glViewSetProjectionMatrix(GLV_Characters, projection);
    for (const Quad& q : quads)
        glViewAttachPacket(GLV_Characters, &q.packet);

    for (auto _ : state) {
        glx_SendReset();
        gl_ViewIterate(GLV_Characters, glx_SendFrame_cb);
        glx_SendEnd();
        // Waits for the drawing to finish, so each iteration pays for its own frame and not just
        // for issuing it.
        GXDrawDone();
    }
    // The total over all iterations is divided by the elapsed time: 100 iterations in 2 s would be
    // 30,000 packets, reported as 15,000 a second.
    state.counters["packets/s"] =
        benchmark::Counter(static_cast<double>(kPackets) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    gxHostShutdown();
}
BENCHMARK(BM_glxSendFramePackets)->Unit(benchmark::kMillisecond);
