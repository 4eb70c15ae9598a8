// The default disc's transitions script: read without a report, every kind of transition in it, and every
// transition run through the manager from its start to its end.
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EffectsTemplate.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "engine/global/src/transitions/TransitionSequence.h"
#include "platform/dvd/DVD.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using transition_test::ManagerHolder;
using transition_test::RecordingCallback;

namespace {

// Points the disc at the source tree's own data, so the test reads the real script and effects.
// Loaded models, effect groups and templates outlive a single test, which is why they are dropped
// explicitly.
class DefaultTransitionsTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        DVDSetRoot(ZK_SOURCE_DIR "/data");
        zkInitFileSystem();
        ModeledScreenTransition::ForgetModels();
    }
    void TearDown() override
    {
        // Groups go before templates, the reverse of the order in which the test loads them.
        fxUnloadGroups();
        fxUnloadTemplates();
        ModeledScreenTransition::ForgetModels();
        DVDSetRoot("data");
        GraphicsFixture::TearDown();
    }
    static std::string Script()
    {
        u32 size = 0;
        void* text = zkLoadEntireFile("art/transitions/transitions.fx", &size, 32, AllocateEnd);
        EXPECT_NE(nullptr, text);
        // The length is passed explicitly, so the text needs no terminating zero. EXPECT does not
        // stop the function, so a failed load continues here and yields an empty script. The
        // string holds its own copy, which lets the buffer be freed next.
        std::string script(static_cast<const char*>(text), text != nullptr ? size : 0);
        zkFree(text);
        return script;
    }
};

} // namespace

TEST_F(DefaultTransitionsTest, EveryTransitionRunsToItsEndWithoutAReport)
{
    // Starts before the bundles and the script are read, so an error from loading counts as well
    // as one from a run.
    zkCapturePrints prints;
    ASSERT_TRUE(fxLoadTemplateBundle("art/effects/templates.fx"));
    ASSERT_TRUE(fxLoadGroupBundle("art/effects/scripts.fx"));
    std::vector<std::string> sounds;
    TransitionSequence::s_pfnPlaySound = nullptr;
    // Declared before the manager and so destroyed after it, which keeps the manager's pointer to
    // it valid throughout.
    RecordingCallback callback;
    ManagerHolder manager(Script());
    manager->m_pCallback = &callback;
    const std::vector<std::string> names = manager.Names();
    const std::set<std::string> expected = {"fade_to_black", "fade_from_black", "fade_black", "swipe_spin",
                                            "swipe_slide",   "tint_warm",       "swipe_flash", "swipe_ring",
                                            "swipe_ring_fade"};
    EXPECT_EQ(expected, std::set<std::string>(names.begin(), names.end()));
    for (const std::string& name : names) {
        ScreenTransition* wanted = manager.Get(name.c_str());
        // The pick is random, so it is repeated until the wanted transition is the active one.
        // After 100 misses the assertion below fails instead of the loop running on.
        for (int tries = 0; tries < 100 && manager->m_pActiveTransition != wanted; ++tries)
            manager->EnableRandomTransition(name.c_str());
        ASSERT_EQ(wanted, manager->m_pActiveTransition) << name;
        const f32 length = manager->m_fCurrentLength;
        EXPECT_GT(length, 0.2f) << name;
        const int finishedBefore = callback.finished;
        int frames = 0;
        // The cap of 600 frames is 10 seconds at this step. A transition that hits it has not
        // finished, and the callback count below then fails.
        for (; manager->m_pActiveTransition != nullptr && frames < 600; ++frames) {
            gl_ViewReset();
            manager->Render(1.0f / 60.0f);
        }
        EXPECT_EQ(finishedBefore + 1, callback.finished) << name;
        // A sequence's overlaps start members by their progress fraction but shorten its length in seconds, so
        // one whose members are not 1 s long runs somewhat longer than its length.
        EXPECT_GE(static_cast<f32>(frames) + 3.0f, length * 60.0f) << name;
        // For a length of 1 s the two bounds allow 57 to 78 frames.
        EXPECT_LE(static_cast<f32>(frames), length * 60.0f * 1.25f + 3.0f) << name;
    }
    const std::string out = prints.Take();
    EXPECT_EQ(std::string::npos, out.find("Error: ")) << out;
}
