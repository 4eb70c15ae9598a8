/*
 * Steps single particle systems by hand, without a controller, and checks when particles are born
 * and retired, where they move, which sheet frame and colour they show, and what reaches the
 * renderer. Most tests parse a template body through Template, build a system on the result and
 * call Update with fixed steps. Systems draw on one shared pool of 1536 particles, started anew
 * for each test, so one system can starve another. Random draws come from the global uSeed, which
 * the fixture sets so that runs repeat.
 */
#include "engine/global/src/effects/ParticleSystem.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ParticleSystemTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        uSeed = 2441407244u;
        fxParticleStartup(1536);
    }
    void TearDown() override
    {
        // Group specs point at templates, so the groups go first. Systems local to a test are
        // already destroyed by now, before the pool is shut down.
        fxUnloadGroups();
        fxUnloadTemplates();
        fxParticleShutdown();
        GraphicsFixture::TearDown();
    }
    static const EffectsTemplate* Template(const std::string& body)
    {
        const std::string text = "begin t\n" + body + "\nend\n";
        // Drops the previous template, so the name t refers to the latest body; a test that needs
        // two templates finishes its work with one before parsing the next.
        fxUnloadTemplates();
        fxParseTemplates(text.c_str(), static_cast<u32>(text.size()));
        return fxGetTemplate(zkStringHash("t"));
    }
    static u32 Count(const ParticleSystem& s) { return s.m_Particles.GetCount(); }
};

TEST_F(ParticleSystemTest, ABurstFiresOnceAfterItsDelay)
{
    const EffectsTemplate* t = Template("fountainmode false\nnumber 10 0\nparticlelife 1 0");
    ParticleSystem s(t, nullptr);
    // With steps of 0.02 the delay is used up in the third update (0.06), and the burst comes in
    // the fourth.
    s.m_fDelay = 0.05f;
    EXPECT_TRUE(s.Update(0.02f));
    EXPECT_TRUE(s.Update(0.02f));
    EXPECT_TRUE(s.Update(0.02f));  // the delay runs out: nothing is born yet
    EXPECT_EQ(0u, Count(s));
    EXPECT_TRUE(s.Update(0.02f));
    EXPECT_EQ(10u, Count(s));
    EXPECT_TRUE(s.Update(0.5f));
    EXPECT_EQ(10u, Count(s));
    EXPECT_FALSE(s.Update(0.6f));  // every particle retired, the burst does not fire again
    EXPECT_EQ(0u, Count(s));
    // Retired particles went back to the pool, which is whole again.
    EXPECT_EQ(1536u, fxParticlesFree());
}

TEST_F(ParticleSystemTest, AFountainCountsFractionsOfParticles)
{
    // At 30 a second a 0.02 step is worth 0.6 of a particle, and the remainder carries over: 0.6,
    // 1.2, 0.8, 1.4, 1.0 give births of 0, 1, 0, 1, 1. A life of 5 s means none retires meanwhile,
    // so each change in the count is a number of births.
    const EffectsTemplate* t = Template("fountainlife 10\nnumber 30 0\nparticlelife 5 0");
    ParticleSystem s(t, nullptr);
    std::vector<u32> born;
    u32 before = 0;
    for (int i = 0; i < 5; ++i) {
        s.Update(0.02f);
        born.push_back(Count(s) - before);
        before = Count(s);
    }
    EXPECT_EQ((std::vector<u32>{0, 1, 0, 1, 1}), born);
    EXPECT_FLOAT_EQ(9.9f, s.GetRemainingTime());
}

TEST_F(ParticleSystemTest, ALingeringBurstFiresAgainWhenItsParticlesAreGone)
{
    Template("fountainmode false\nnumber 3 0\nparticlelife 0.1 0");
    const std::string groups = "begin g\nplay t linger_start 0 linger_end 1\nend\n";
    fxParseGroups(groups.c_str(), static_cast<u32>(groups.size()));
    const EffectsGroup* g = fxGetGroup("g");
    ASSERT_NE(nullptr, g);
    // The spec carries the linger settings and the template the burst, so the system is given
    // both.
    ParticleSystem s(g->m_pSpecs[0].m_pTemplate, &g->m_pSpecs[0]);
    int bursts = 0;
    for (int i = 0; i < 40; ++i) {
        const u32 before = Count(s);
        EXPECT_TRUE(s.Update(0.02f));
        if (Count(s) > before)
            ++bursts;
    }
    // The loop covers 0.8 s and a burst lives 0.1 s, so five is a loose floor that allows for
    // steps spent between one burst and the next.
    EXPECT_GE(bursts, 5);
    s.Die();
    // After Die no new burst may start; ten steps are 0.2 s, twice a particle's life, enough for
    // those left to retire.
    for (int i = 0; i < 10 && s.Update(0.02f); ++i) {
    }
    EXPECT_EQ(0u, Count(s));
}

TEST_F(ParticleSystemTest, AFullPoolDropsBirthsAndTheSystemFinishesAtOnce)
{
    const EffectsTemplate* big = Template("fountainmode false\nnumber 1536 0\nparticlelife 10 0");
    ParticleSystem a(big, nullptr);
    a.Update(0.02f);
    // The first system now holds the whole pool and must stay in scope while the second one tries.
    EXPECT_EQ(1536u, Count(a));
    const EffectsTemplate* small = Template("fountainmode false\nnumber 10 0\nparticlelife 10 0");
    ParticleSystem b(small, nullptr);
    // The burst counts as fired although it got no particles, so the system ends instead of
    // waiting for room.
    EXPECT_FALSE(b.Update(0.02f));
    EXPECT_EQ(0u, Count(b));
}

TEST_F(ParticleSystemTest, ParticlesFallByGravityAndTakeTheirColourFromTheRamp)
{
    const EffectsTemplate* t = Template("red 0:0 48:240 49:255");
    Particle p{};
    p.lifeSpan = 1.0f;
    p.mass = 1.0f;
    p.timeElapsed = 0.1f;
    p.velocity = 2.0f;
    p.velDir = {1.0f, 0.0f, 0.0f};
    const zkVector3 c = ParticleSystem::Centre(&p, nullptr);
    EXPECT_NEAR(0.2f, c.x, 1e-6f);
    // The expected drop is 9.81 x 0.1 x 0.1 = 0.0981, with no factor of one half.
    EXPECT_NEAR(-0.0981f, c.z, 1e-6f);
    p.timeElapsed = 0.99f;  // 24.5 x 0.99 = 24.255: the last colour
    EXPECT_EQ(t->m_cColour[24].c[0], ParticleSystem::Colour(&p, t).c[0]);
    // 24.5 x 0.5 = 12.25, cut down to entry 12.
    p.timeElapsed = 0.5f;
    EXPECT_EQ(t->m_cColour[12].c[0], ParticleSystem::Colour(&p, t).c[0]);
}

TEST_F(ParticleSystemTest, SpriteSheetsRunAlongRows)
{
    const TextureFrame* f = fxGetTextureFrames(4);
    ASSERT_NE(nullptr, f);
    // Four frames make a 2 x 2 sheet with cells 0.5 wide; u advances first, then v.
    const f32 want[4][2] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(want[i][0], f[i].u) << i;
        EXPECT_EQ(want[i][1], f[i].v) << i;
        EXPECT_EQ(0.5f, f[i].inc) << i;
    }
    // Five is not a square number, so there is no sheet for it; 36 gives 6 x 6, whose last frame
    // starts at v = 5/6.
    EXPECT_EQ(nullptr, fxGetTextureFrames(5));
    ASSERT_NE(nullptr, fxGetTextureFrames(36));
    EXPECT_NEAR(5.0f / 6.0f, fxGetTextureFrames(36)[35].v, 1e-5f);

    // Frame 5 of a 4-frame sheet shows frame 1; a negative frame rate counts backwards without leaving the sheet.
    const EffectsTemplate* t = Template("texturenumframes 4");
    ParticleSystem s(t, nullptr);
    Particle p{};
    p.lifeSpan = 10.0f;
    p.size = 1.0f;
    p.timeElapsed = 1.0f;
    p.FPS = 5.0f;
    ParticleReturn r;
    const zkVector3 right = {1.0f, 0.0f, 0.0f};
    const zkVector3 up = {0.0f, 0.0f, 1.0f};
    s.UpdateParticle(r, &p, t, right, up, nullptr);
    // Corner 1 holds the cell's low u and v, corner 0 adds the cell width to u and corner 2 adds
    // its height to v.
    EXPECT_EQ(0.5f, r.texcoord[1].x);
    EXPECT_EQ(0.0f, r.texcoord[1].y);
    EXPECT_EQ(1.0f, r.texcoord[0].x);
    EXPECT_EQ(0.5f, r.texcoord[2].y);
    // The particle has no velocity or mass, so it stays at the origin and its corners lie half its
    // size along right and up.
    EXPECT_NEAR(0.5f, r.position[0].x, 1e-5f);
    EXPECT_NEAR(0.5f, r.position[0].z, 1e-5f);
    EXPECT_NEAR(-0.5f, r.position[2].x, 1e-5f);
    // A plain C++ remainder of -3 by 4 is -3, which would index before the table; the frame has to
    // wrap to -3 + 4 = 1.
    p.FPS = -3.0f;  // frame -3: a sheet's frame 1
    s.UpdateParticle(r, &p, t, right, up, nullptr);
    EXPECT_EQ(0.5f, r.texcoord[1].x);
    EXPECT_EQ(0.0f, r.texcoord[1].y);
}

TEST_F(ParticleSystemTest, ASpindleOfNinetyDegreesEmitsAsEightyNinePointNine)
{
    auto directions = [](const EffectsTemplate* t) {
        // Both runs start from the same seed and draw the same numbers, so their directions can be
        // compared exactly.
        uSeed = 99;
        ParticleSystem s(t, nullptr);
        s.m_vForward = {1.0f, 0.0f, 0.0f};
        s.CreateNewParticles(4);
        std::vector<f32> out;
        for (efBaseNode* n = s.m_Particles.GetHead(); n != nullptr; n = n->NextNode) {
            const Particle* p = static_cast<const Particle*>(n);
            for (f32 x : p->velDir.e)
                out.push_back(x);
            EXPECT_TRUE(std::isfinite(p->velDir.x));
        }
        return out;
    };
    const std::vector<f32> ninety =
        directions(Template("emitter spindle\nangle 90 0\nvelocity 1 0\nradius 0.5 0\nparticlelife 1 0"));
    const std::vector<f32> almost =
        directions(Template("emitter spindle\nangle 89.9 0\nvelocity 1 0\nradius 0.5 0\nparticlelife 1 0"));
    EXPECT_EQ(almost, ninety);
    // Four particles with three components each; this also rules out two empty lists having
    // compared equal.
    ASSERT_EQ(12u, ninety.size());
}

TEST_F(ParticleSystemTest, SpritesOfASystemGoIntoOneMeshAndLightsIntoTheManager)
{
    const EffectsTemplate* t = Template("fountainmode false\nnumber 5 0\nparticlelife 1 0\nsizebegin 1 0");
    ParticleSystem s(t, nullptr);
    s.Update(0.02f);
    s.RenderAllParticles(GLV_Particles);
    const std::vector<const glModelPacket*> packets = ViewPackets(GLV_Particles);
    ASSERT_EQ(1u, packets.size());
    // Five sprites take 4 vertices each as quads, or 6 each as pairs of triangles.
    EXPECT_EQ(glHasQuads() ? 20u : 30u, packets[0]->numVertices);
    EXPECT_EQ(static_cast<u32>(GLB_Standard), glGetRasterState(packets[0]->state.raster, GLS_AlphaBlend));
    EXPECT_EQ(0u, glGetRasterState(packets[0]->state.raster, GLS_DepthWrite));
    EXPECT_EQ(glGetProgram("3d unlit"), packets[0]->state.program);

    const std::string groups = "begin g\nplay t light\nend\n";
    fxParseGroups(groups.c_str(), static_cast<u32>(groups.size()));
    const EffectsGroup* g = fxGetGroup("g");
    ParticleSystem lights(t, &g->m_pSpecs[0]);
    lights.Update(0.02f);
    EmissionManager::Render();  // clears the frame's lights
    lights.RenderAllParticles(GLV_Particles);
    EXPECT_EQ(3, EmissionManager::GetNumLights());  // a fourth and fifth are dropped
    EXPECT_EQ(nullptr, EmissionManager::GetLight(3));
    ASSERT_NE(nullptr, EmissionManager::GetLight(0));
    // The radius is half the particle's size of 1.
    EXPECT_NEAR(0.5f, EmissionManager::GetLight(0)->m_fRadius, 0.01f);
    EXPECT_EQ(1u, ViewPackets(GLV_Particles).size());  // lights draw no sprites
    // The limit of three applies to the lights alone: all five particles still get their blob.
    EXPECT_EQ(5u, ViewPackets(GLV_Unshadowed).size());  // a ground blob each
}

} // namespace
