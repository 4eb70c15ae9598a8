// Model transitions on files written by the project's writers: one load per model, the clip's length, leaf
// effects, the lights' fade, the outline, and the faults of missing or damaged files.
#include "engine/global/src/transitions/ModeledScreenTransition.h"

#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/glMemory.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/global/src/transitions/TransitionLight.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/gl/ViewPackets.h"
#include "tests/engine/global/src/transitions/TransitionModelFiles.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

using namespace transition_test;

namespace {

// Writes a fresh set of ring files for each test and clears the models kept between transitions,
// so no test sees another's model. The static 3D view is switched to one of its own, which lets
// tests count model packets apart from GLV_Transitions, and is put back afterwards.
class ModeledScreenTransitionTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        ModeledScreenTransition::s_3DView = GLV_Transitions3D;
        m_pDisc = std::make_unique<GlTestDisc>();
        WriteRing();
        ModeledScreenTransition::ForgetModels();
    }
    void TearDown() override
    {
        // The kept models are dropped while the disc and the graphics set up by the base fixture
        // still exist; the base TearDown comes last.
        ModeledScreenTransition::ForgetModels();
        m_pDisc.reset();
        ModeledScreenTransition::s_3DView = GLV_Transitions;
        GraphicsFixture::TearDown();
    }
    // Replaces all three files on each call, so a test passes only the part it wants changed and
    // the others return to their good defaults. The file names match the "name ring" line in the
    // tests' blocks.
    void WriteRing(const std::vector<u8>& model = RingModel(), const std::vector<u8>& skeleton = RingSkeleton(),
                   const std::vector<u8>& clip = RingClip()) const
    {
        m_pDisc->Write("art/transitions/ring.glg", model);
        m_pDisc->Write("art/transitions/ring.shier", skeleton);
        m_pDisc->Write("art/transitions/ring.sanim", clip);
    }

    std::unique_ptr<GlTestDisc> m_pDisc;
};

// One packet with the given kind is enough for true; a model without packets gives false.
bool HasUserData(const glModel& model, eGLUserData kind)
{
    for (u32 p = 0; p < model.numPackets; ++p)
        if (glUserHasType(kind, &model.packets[p]))
            return true;
    return false;
}

} // namespace

using Model = std::unique_ptr<ModeledScreenTransition>;

// Adds the outer "model" and its closing "end". Lines that open a nested block such as "light"
// must bring that block's own "end", as the callers with lights do.
Model ReadModel(const std::string& lines)
{
    return ReadBlock<ModeledScreenTransition>("model\n" + lines + "\nend\n");
}

TEST_F(ModeledScreenTransitionTest, AModelIsLoadedOnceAndItsCopiesStartWithoutUserData)
{
    zkCapturePrints prints;
    const Model lit = ReadModel("name ring\nlight\nambient 10 20 30\nend");
    // With the model file gone, the second transition can get its model only from what the first
    // one loaded.
    m_pDisc->Remove("art/transitions/ring.glg");
    const Model plain = ReadModel("name ring");
    EXPECT_EQ(std::string::npos, prints.Take().find("Error: "));
    ASSERT_EQ(1u, lit->m_nModels);
    ASSERT_EQ(1u, plain->m_nModels) << "the second comes from the first load";
    EXPECT_NE(lit->m_pModels, plain->m_pModels);
    // The light puts ambient data on its own transition's packets. If both shared one array, the
    // plain transition would show it too.
    EXPECT_TRUE(HasUserData(lit->m_pModels[0], GLUD_Ambient));
    EXPECT_FALSE(HasUserData(plain->m_pModels[0], GLUD_Ambient));
    EXPECT_EQ(1, plain->m_pModelMap[0]) << "the part hangs on the node with its id";
    EXPECT_FLOAT_EQ(1.5f, plain->GetTransitionLength()) << "45 keys at 30 a second";
}

TEST_F(ModeledScreenTransitionTest, ARunPlaysTheHeldClipToItsEndAndDrawsIntoThe3DView)
{
    const Model m = ReadModel("name ring\nscreengrab");
    EXPECT_TRUE(m->IsFinished()) << "no controller before the first reset";
    m->Reset();
    EXPECT_FALSE(m->IsFinished());
    m->Update(0.75f);
    // Time is a fraction of the clip, not seconds: 0.75 s of 1.5 s is 0.5.
    EXPECT_NEAR(0.5f, m->Time(), 1e-5f);
    gl_ViewReset();
    m->Render(GLV_Transitions);
    // Render is given GLV_Transitions, yet the model's packet lands in the static 3D view.
    EXPECT_EQ(1u, ViewPackets(ModeledScreenTransition::s_3DView).size());
    EXPECT_EQ(GLFilter_Blt, glViewGetFilter(GLV_ScreenGrab));
    m->Render(GLV_Transitions);
    EXPECT_EQ(GLFilter_None, glViewGetFilter(GLV_ScreenGrab)) << "one grab a run";
    // Brings the run to 1.75 s, past the 1.5 s clip, so it counts as finished.
    m->Update(1.0f);
    EXPECT_TRUE(m->IsFinished());
    m->Cancel();
    EXPECT_TRUE(m->IsFinished());
    m->Reset();
    m->Update(0.1f);
    m->Render(GLV_Transitions);
    EXPECT_EQ(GLFilter_Blt, glViewGetFilter(GLV_ScreenGrab)) << "a new run grabs again";
    m->Cancel();
}

TEST_F(ModeledScreenTransitionTest, MissingOrDamagedFilesAreReportedAndGiveAnEmptyTransition)
{
    std::vector<u8> cutClip = RingClip();
    cutClip.resize(20);
    // An empty vector takes the place of a file's content; the clip is cut to its first 20 bytes
    // instead.
    const struct {
        const char* what;
        std::vector<u8> model, skeleton, clip;
    } cases[] = {
        {"no model", {}, RingSkeleton(), RingClip()},
        {"no skeleton", RingModel(), {}, RingClip()},
        {"damaged clip", RingModel(), RingSkeleton(), cutClip},
    };
    for (const auto& c : cases) {
        // Without this, a case could be answered from the previous case's load and never read its
        // own files.
        ModeledScreenTransition::ForgetModels();
        WriteRing(c.model, c.skeleton, c.clip);
        zkCapturePrints prints;
        // Asks for an outline and a fading light as well, so those paths also run with no model
        // behind them.
        const Model m = ReadModel("name ring\noutline\nlight\nscale 0 1\nend");
        EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << c.what;
        EXPECT_EQ(0u, m->m_nModels) << c.what;
        EXPECT_EQ(0.0f, m->GetTransitionLength()) << c.what;
        // The full cycle is run on the empty transition: with zero models and zero length it must
        // be finished after one update, and Render and Cancel must cope with having nothing to
        // draw.
        m->Reset();
        m->Update(0.1f);
        EXPECT_TRUE(m->IsFinished()) << c.what;
        m->Render(GLV_Transitions);
        m->Cancel();
    }
}

TEST_F(ModeledScreenTransitionTest, APartWithoutASkeletonNodeIsReportedOnceAndDrawnUnmoved)
{
    WriteRing(RingModel("nowhere"));
    zkCapturePrints prints;
    const Model m = ReadModel("name ring");
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
    // No skeleton node has the part's id, so its map entry is -1 rather than a node index.
    EXPECT_EQ(-1, m->m_pModelMap[0]);
    m->Reset();
    m->Update(0.1f);
    gl_ViewReset();
    m->Render(GLV_Transitions);
    const auto packets = ViewPackets(ModeledScreenTransition::s_3DView);
    ASSERT_EQ(1u, packets.size());
    // The packet's matrix shows that the part is unmoved: an x scale of 1 and an x translation of
    // 0, as in the identity.
    zkMatrix4 drawn;
    ASSERT_TRUE(glGetMatrix(packets[0]->state.matrix, drawn));
    EXPECT_EQ(1.0f, drawn.m11);
    EXPECT_EQ(0.0f, drawn.m41);
    m->Cancel();
}

TEST_F(ModeledScreenTransitionTest, ForgettingTheModelsMakesTheNextTransitionLoadAfresh)
{
    {
        // The inner scope destroys the first manager before the file is removed. The test makes no
        // ForgetModels call of its own, so the error expected below shows that the manager's end
        // discarded the models.
        ManagerHolder manager("model a\nname ring\nend\n");
        ASSERT_EQ(1u, manager.Get<ModeledScreenTransition>("a")->m_nModels);
    }
    m_pDisc->Remove("art/transitions/ring.glg");
    zkCapturePrints prints;
    ManagerHolder manager("model a\nname ring\nend\n");
    EXPECT_NE(std::string::npos, prints.Take().find("Error: ")) << "the deleted manager's models are not reused";
    EXPECT_EQ(0u, manager.Get<ModeledScreenTransition>("a")->m_nModels);
}

TEST_F(ModeledScreenTransitionTest, EffectsStartAtEveryLeafAndAMissingGroupIsReportedOnce)
{
    m_pDisc->Write("art/transitions/ring.shier", RingSkeleton(true));
    const Model childless = ReadModel("name ring");
    EXPECT_EQ(1, GetNumLeafNodesInHierarchy(childless->m_pSkeleton, 0, 0)) << "a childless root is one leaf";
    // The childless skeleton would otherwise be reused under the same name, and the two-leaf one
    // written next would not be read.
    ModeledScreenTransition::ForgetModels();
    WriteRing();
    zkCapturePrints prints;
    const Model ring = ReadModel("name ring\neffect no_such_group");
    EXPECT_EQ(2, GetNumLeafNodesInHierarchy(ring->m_pSkeleton, 0, 0));
    // Two runs over two leaves make four starts with the missing group, but the count after the
    // loop allows one report. The effect count is still 2 in each run, one per leaf.
    for (int run = 0; run < 2; ++run) {
        ring->Reset();
        EXPECT_EQ(2, ring->m_nEffects);
        ring->Update(0.1f);
        ring->Cancel();
    }
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: "));
}

TEST_F(ModeledScreenTransitionTest, TheOutlineIsAClosedLoopOfTheModelsVertices)
{
    const Model m = ReadModel("name ring\noutline\noutline_colour 10 20 30 40");
    m->Reset();
    m->Update(0.1f);
    gl_ViewReset();
    m->Render(GLV_Transitions);
    const auto packets = ViewPackets(GLV_Transitions3D);
    ASSERT_EQ(2u, packets.size()) << "the model, then its outline";
    const glModelPacket& line = *packets.back();
    // A line strip does not close itself, so the square's four corners need a fifth vertex that
    // repeats the first.
    EXPECT_EQ(GLP_LineStrip, line.primType);
    ASSERT_EQ(5, line.numVertices);
    const f32 loop[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int v = 0; v < 5; ++v) {
        const zkVector3 p = PacketPosition(line, v);
        EXPECT_FLOAT_EQ(loop[v][0], p.x) << v;
        EXPECT_FLOAT_EQ(loop[v][1], p.y) << v;
    }
    // The fourth number of outline_colour is the alpha, found at index 3 of the packet's colour.
    EXPECT_EQ(40, PacketColour(line, 2).c[3]);
    m->Cancel();
}

TEST_F(ModeledScreenTransitionTest, ARunAfterALaterResourceReleaseStillDraws)
{
    const Model m = ReadModel("name ring\noutline\nlight\nambient 10 20 30\npoint 0 0 1 255 255 255\nend");
    // A game state's resources come and go after the transitions were read at start-up.
    const u64 mark = glResourceMark();
    m->Reset();
    m->Update(0.5f);
    m->Render(GLV_Transitions);
    m->Cancel();
    // Frees what the first run allocated since the mark. The transition was read before the mark,
    // so its own data stays, and the second run must build its light and outline anew rather than
    // reuse freed memory.
    glResourceRelease(mark);
    m->Reset();
    m->Update(0.5f);
    gl_ViewReset();
    m->Render(GLV_Transitions);
    const auto packets = ViewPackets(GLV_Transitions3D);
    ASSERT_EQ(2u, packets.size()) << "the model and its outline";
    EXPECT_TRUE(glUserHasType(GLUD_Light, packets[0]));
    EXPECT_EQ(5, packets[1]->numVertices);
    m->Cancel();
}

TEST(ShuffleIntoOutlineTest, KeepsALineInOrderAndWalksASquareAsALoop)
{
    // Lifts the 2D points to z = 0 for the call and drops z again, so the cases compare as plain
    // pairs.
    auto shuffled = [](std::vector<std::array<f32, 2>> in) {
        std::vector<zkVector3> points;
        for (const auto& p : in)
            points.push_back(zkVector3{{{p[0], p[1], 0.0f}}});
        ShuffleIntoOutline(points);
        std::vector<std::array<f32, 2>> out;
        for (const zkVector3& p : points)
            out.push_back({p.x, p.y});
        return out;
    };
    using Points = std::vector<std::array<f32, 2>>;
    EXPECT_EQ((Points{{0, 0}, {1, 0}, {2, 0}}), shuffled({{0, 0}, {1, 0}, {2, 0}}));
    // The input crosses the square diagonally from (0,0) to (1,1). The expected order keeps the
    // first point and then moves along sides of length 1.
    EXPECT_EQ((Points{{0, 0}, {1, 0}, {1, 1}, {0, 1}}), shuffled({{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
    EXPECT_EQ((Points{{3, 3}}), shuffled({{3, 3}}));
    EXPECT_TRUE(shuffled({}).empty());
}

// Uses no fixture, since the blocks name no model and only the light is examined.
TEST(TransitionLightTest, TheAmbientFadesFromWhiteOnlyWithAScale)
{
    // Colours are divided by 255, so 51 becomes 0.2 and 153 becomes 0.6. With "scale 0 1" the red
    // channel goes from white, 1.0, at progress 0 to 0.2 at progress 1; without a scale it is 0.2
    // throughout.
    const struct {
        const char* block;
        f32 atStart, atEnd;
    } cases[] = {{"light\nambient 51 102 153\nscale 0 1\nend\n", 1.0f, 0.2f},
                 {"light\nambient 51 102 153\nend\n", 0.2f, 0.2f}};
    for (const auto& c : cases) {
        const Model m = ReadModel(c.block);
        ASSERT_NE(nullptr, m->m_pLight);
        TransitionLight& light = *m->m_pLight;
        light.ApplyLight(0.0f);
        EXPECT_FLOAT_EQ(c.atStart, light.m_ScaledAmbient[0]) << c.block;
        light.ApplyLight(1.0f);
        EXPECT_FLOAT_EQ(c.atEnd, light.m_ScaledAmbient[0]) << c.block;
        EXPECT_FLOAT_EQ(0.6f, light.m_ScaledAmbient[2]) << c.block;
        // The block gives three colour numbers, and the fourth component stays at 1.
        EXPECT_FLOAT_EQ(1.0f, light.m_ScaledAmbient[3]);
    }
}
