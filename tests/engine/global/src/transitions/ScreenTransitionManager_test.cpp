// The transition manager: reading scripts (registration, names, every reported fault and the limits), choosing
// among matching names with the shared seed, and a transition's run from start to finish or cancel.
#include "engine/global/src/transitions/ScreenTransitionManager.h"

#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/transitions/ColourBlendScreenTransition.h"
#include "engine/global/src/transitions/ModeledScreenTransition.h"
#include "engine/global/src/transitions/ScriptedScreenTransition.h"
#include "engine/global/src/transitions/TransitionLight.h"
#include "engine/global/src/transitions/TransitionSequence.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/transitions/TransitionTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using transition_test::ManagerHolder;
using transition_test::RecordingCallback;

namespace {

// A transition the test drives: finished when told, or when its time passes its length.
struct FakeTransition : ScreenTransition {
    // Length 0 makes a run that time alone never ends, since IsFinished checks the clock only for
    // a positive length.
    explicit FakeTransition(f32 length) : length(length) {}
    void Update(f32 dt) override
    {
        time += dt;
        ++updates;
    }
    void Render(eGLView) override { ++renders; }
    // The comparison is strict, so a run whose time equals its length still draws: with length
    // 0.25, two steps of 0.125 give 0.25 and are not finished, a third gives 0.375 and is.
    bool IsFinished() override { return finishNow || (length > 0.0f && time > length); }
    f32 Time() const override { return time; }
    // Only the clock goes back to zero. The counters keep adding up over runs, so a test can tell
    // how many times each call arrived.
    void Reset() override
    {
        time = 0.0f;
        ++resets;
    }
    void Cancel() override { ++cancels; }
    f32 GetTransitionLength() override { return length; }

    f32 length;
    f32 time = 0.0f;
    bool finishNow = false;
    int updates = 0, renders = 0, resets = 0, cancels = 0;
};

// Builds scripts that go past a limit by repeating one line n times; an n of 0 gives an empty
// string.
std::string Repeat(const std::string& line, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += line;
    return out;
}

// One script with what reading it must leave behind: the names in the order they were registered,
// repeats included, and how many error messages were printed.
struct ReadCase {
    const char* what;
    std::string script;
    std::vector<std::string> names;
    int errors;
};

} // namespace

// Each script is read by a manager of its own, so neither names nor errors carry over from one
// case to the next. A fault inside a named block costs one error but not the block: its name is
// still registered.
TEST(ScreenTransitionManagerTest, ReadsScriptsRegisteringEachNamedBlockAndReportingEachFault)
{
    // Seven characters more than the 63 that are kept, so the cut shows in the registered name.
    const std::string longName(70, 'q');
    // The limit cases go one entry past what is kept, which is why each expects a single error: 27
    // modifiers against 26, 21 members against 20, a fourth light against three. The block without
    // an end takes the colourblend line after it as its own content, so x is never registered.
    const ReadCase cases[] = {
        {"comments only", "# nothing\n   # still nothing\n", {}, 0},
        {"every kind, upper case accepted",
         "COLOURBLEND Fade_Black 1 0 0 0 0 0 0 0 1\nTransition SPIN\nLength 2\nEND\n"
         "sequence seq\ncolourblend 1 0 0 0 1 0 0 0 0\nend\nmodel mod\nend\n",
         {"fade_black", "spin", "seq", "mod"},
         0},
        {"comment token mid-line and stray tokens", "stray # colourblend b 1\ncolourblend a 1\nmore\n", {"a"}, 0},
        {"duplicate listed twice", "colourblend a 1\ncolourblend b 1\ncolourblend a 2\n", {"a", "b", "a"}, 0},
        {"unknown keyword in a scripted block skips its line",
         "transition t\nlength 1\nwobble modelshift 1 0\nend\n", {"t"}, 1},
        {"block without a name is read to its end and dropped",
         "transition\nlength 1\nend\ncolourblend c 1\n", {"c"}, 1},
        {"missing length", "transition t\nlength\nend\n", {"t"}, 1},
        {"missing colour-blend length", "colourblend c\n", {"c"}, 1},
        {"missing shift value", "transition t\ntextureshift 0.5\nend\n", {"t"}, 1},
        {"missing rotate angle", "transition t\nmodelrotate 0 0 1\nend\n", {"t"}, 1},
        {"missing colour channel", "transition t\ncolour 1 2 3\nend\n", {"t"}, 1},
        {"block without end runs to the end of the text", "transition t\nlength 1\ncolourblend x 1\n", {"t"}, 1},
        {"name over 63 characters is cut", "colourblend " + longName + " 1\n", {std::string(63, 'q')}, 1},
        {"a 255-character token is reported", "colourblend c 1 " + std::string(300, '7') + "\n", {"c"}, 1},
        {"27 modifiers: the last dropped", "transition t\n" + Repeat("modelshift 0 0\n", 27) + "end\n", {"t"}, 1},
        {"21 members: the last dropped",
         "sequence s\n" + Repeat("colourblend 1 0 0 0 0 0 0 0 1\n", 21) + "end\n", {"s"}, 1},
        {"four directional lights", "model m\nlight\n" + Repeat("directional 0 0 1 255 255 255\n", 4) + "end\nend\n",
         {"m"}, 1},
        {"four point lights", "model m\nlight\n" + Repeat("point 0 0 0 255 0 0\n", 4) + "end\nend\n", {"m"}, 1},
    };
    for (const ReadCase& c : cases) {
        // The capture has to exist before the manager, because the script is read while the holder
        // is constructed and the errors are printed then.
        zkCapturePrints prints;
        ManagerHolder manager(c.script);
        const std::string out = prints.Take();
        EXPECT_EQ(c.names, manager.Names()) << c.what;
        // Counting the prefix rather than comparing whole messages leaves their wording free to
        // change; the captured text is shown when the count is off.
        EXPECT_EQ(c.errors, zkCapturePrints::Count(out, "Error: ")) << c.what << "\n" << out;
    }
}

// The previous test counts the errors; this one checks which values remain in the objects after
// good, faulty and surplus lines.
TEST(ScreenTransitionManagerTest, ReadValuesFollowTheScriptAndItsDefaults)
{
    zkCapturePrints prints;
    // Faulty lines sit between good ones on purpose: wobble and the unknown time curve come after
    // valid settings that must survive them, and cut_at follows the dropped 21st member to show
    // that reading goes on.
    ManagerHolder manager(
        "TRANSITION Spin\nLENGTH 2.5\nTIME Accelerate\nmodelshift 0 0\nwobble 9\ntime sideways\nend\n"
        "transition many\n" + Repeat("modelshift 0 0\n", 27) + "end\n"
        "transition gone\nlength\ntextureshift 0.5\nend\n"
        "colourblend first 1 0 0 0 0 0 0 0 1\ncolourblend first 7\n"
        "sequence s\n" + Repeat("early 0.5 sound Whoosh colourblend 1\n", 21) + "cut_at 0.5\nend\n"
        "model lit\noutline\nlight\ndirectional 0 0 0 255\nambient 255 0\nend\nend\n");
    // Throws away the messages these faults print, since only the values matter here.
    prints.Take();
    auto* spin = manager.Get<ScriptedScreenTransition>("spin");
    ASSERT_NE(nullptr, spin);
    EXPECT_FLOAT_EQ(2.5f, spin->GetTransitionLength());
    EXPECT_EQ(TIME_ACCEL, spin->m_eTimeLine) << "an unknown time curve leaves the setting";
    // The unknown wobble line adds no modifier, so the script's single shift is followed directly
    // by the mapping.
    EXPECT_EQ(2, spin->m_nModifiers) << "the shift and the screen mapping";
    EXPECT_NE(nullptr, dynamic_cast<TransitionModifiers::ToScreenCoordinates*>(spin->m_pModifiers[1]));
    EXPECT_EQ(27, manager.Get<ScriptedScreenTransition>("many")->m_nModifiers) << "26 kept and the mapping";
    auto* gone = manager.Get<ScriptedScreenTransition>("gone");
    // The length keyword has no value on its line and must not take one from the next, so the
    // length is 0 and the shift below is still read.
    EXPECT_FLOAT_EQ(0.0f, gone->m_fLength);
    auto* shift = dynamic_cast<TransitionModifiers::TranslateTexture*>(gone->m_pModifiers[0]);
    ASSERT_NE(nullptr, shift);
    EXPECT_FLOAT_EQ(0.5f, shift->m_v2Start.x);
    EXPECT_FLOAT_EQ(0.0f, shift->m_v2Start.y) << "the missing value keeps its default";
    // The script gives no end value, so the end x follows the start x of 0.5 instead of falling
    // back to 0.
    EXPECT_FLOAT_EQ(0.5f, shift->m_v2End.x);
    EXPECT_FLOAT_EQ(1.0f, manager.Get("first")->GetTransitionLength()) << "a duplicate keeps the first";
    auto* s = manager.Get<TransitionSequence>("s");
    ASSERT_NE(nullptr, s);
    // Of the 21 members written 20 are kept, so index 19 below is the last valid one.
    EXPECT_EQ(20, s->m_nNumTransitions);
    EXPECT_FLOAT_EQ(0.5f, s->m_CutAt);
    EXPECT_FLOAT_EQ(0.5f, s->m_pEarly[19]);
    // The script says Whoosh; sound names are stored in lower case.
    EXPECT_STREQ("whoosh", s->m_pSound[0]);
    auto* lit = manager.Get<ModeledScreenTransition>("lit");
    ASSERT_NE(nullptr, lit);
    ASSERT_NE(nullptr, lit->m_pLight);
    EXPECT_TRUE(lit->m_RenderOutline);
    for (u8 channel : lit->m_OutlineColour.c)
        EXPECT_EQ(255, channel) << "opaque white";
    EXPECT_EQ(1u, lit->m_pLight->m_nDirLights);
    // Scaling a vector of length 0 to unit length would divide by zero, so all three components
    // must come out as exact zeros.
    for (f32 e : lit->m_pLight->m_Directionals[0].direction)
        EXPECT_EQ(0.0f, e) << "a zero direction stays zero";
    // Script channels run from 0 to 255 and are stored from 0 to 1, so 255 becomes 1.
    EXPECT_FLOAT_EQ(1.0f, lit->m_pLight->m_Ambient[0]);
    EXPECT_FLOAT_EQ(0.0f, lit->m_pLight->m_Ambient[2]) << "an absent channel keeps 0";
    EXPECT_EQ(0.0f, lit->GetTransitionLength()) << "no model: length 0";
}

// Matching is by part of a name, and every registered entry counts, repeated names included, so a
// name defined twice is picked twice as often.
TEST(ScreenTransitionManagerTest, PicksAmongMatchingNamesWithTheSharedSeed)
{
    ManagerHolder manager("colourblend fade_black 1\ncolourblend fadewhite 1\ncolourblend spin 1\n"
                          "colourblend two 1\ncolourblend one 1\ncolourblend two 5\n");
    // The seed is a global that other code draws from too, so it is put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early.
    const u32 saved = zkDefaultSeed;
    zkDefaultSeed = 77;
    std::map<ScreenTransition*, int> picks;
    for (int i = 0; i < 300; ++i) {
        manager->EnableRandomTransition("fade");
        ++picks[manager->m_pActiveTransition];
    }
    // The size and the count of spin are checked before the lookups below, because operator[] on a
    // map inserts a missing key and would change both.
    EXPECT_EQ(2u, picks.size());
    EXPECT_EQ(0, picks.count(manager.Get("spin")));
    // An even choice gives about 150 of 300 to each name, so 100 leaves wide room for chance.
    EXPECT_GT(picks[manager.Get("fade_black")], 100);
    EXPECT_GT(picks[manager.Get("fadewhite")], 100);

    // Names [two, one, two]: the first "two" holds two thirds of the picks.
    int two = 0;
    // Two of the three matches are named two, so about 667 of 1000 picks are expected; the bounds
    // of 610 and 720 allow for scatter yet exclude an even split of 500.
    for (int i = 0; i < 1000; ++i) {
        manager->EnableRandomTransition("o");
        two += manager->m_pActiveTransition == manager.Get("two") ? 1 : 0;
    }
    // Both one and the first two have length 1, so this holds whichever was picked last; the
    // second two would give 5.
    EXPECT_FLOAT_EQ(1.0f, manager->m_fCurrentLength) << "the first definition runs";
    EXPECT_GT(two, 610);
    EXPECT_LT(two, 720);

    // The same seed gives the same picks.
    std::vector<ScreenTransition*> first, second;
    for (auto* run : {&first, &second}) {
        // Set again before each run of 20 picks, so both runs start from the same state. Comparing
        // pointers works because both use the same manager.
        zkDefaultSeed = 5;
        for (int i = 0; i < 20; ++i) {
            manager->EnableRandomTransition("");
            run->push_back(manager->m_pActiveTransition);
        }
    }
    EXPECT_EQ(first, second);
    zkDefaultSeed = saved;
}

// With no active transition, starting, rendering and cancelling must each do nothing. Cancelling
// normally tells the callback, so the finished count of 0 matters here.
TEST(ScreenTransitionManagerTest, NothingRegisteredStartsNothing)
{
    RecordingCallback callback;
    ManagerHolder manager("# comments only\n");
    manager->m_pCallback = &callback;
    manager->EnableRandomTransition("fade");
    manager->Render(0.1f);
    manager->CancelAllTransitions();
    EXPECT_EQ(nullptr, manager->m_pActiveTransition);
    EXPECT_TRUE(callback.progress.empty());
    EXPECT_EQ(0, callback.finished);
}

TEST(ScreenTransitionManagerTest, ARunProgressesFinishesOnceAndIsCancelledSilentlyByTheNextStart)
{
    RecordingCallback callback;
    ManagerHolder manager;
    // The test keeps these pointers to read the counters after handing the objects to the manager,
    // and does not delete them itself.
    auto* first = new FakeTransition(1.0f);
    auto* second = new FakeTransition(0.25f);
    auto* zero = new FakeTransition(0.0f);
    manager->AddTransitionToMap("first", first);
    manager->AddTransitionToMap("second", second);
    manager->AddTransitionToMap("zero", zero);
    manager->m_pCallback = &callback;

    manager->EnableRandomTransition("first");
    manager->Render(0.5f);
    EXPECT_EQ(std::vector<f32>{0.5f}, callback.progress);
    // Raised by hand so that the check below can see the next start clear it.
    manager->m_Cut = true;
    manager->EnableRandomTransition("second");
    EXPECT_EQ(1, first->cancels);
    EXPECT_EQ(0, callback.finished) << "a start cancels silently";
    EXPECT_FALSE(manager->m_Cut);
    EXPECT_EQ(0.0f, manager->m_fCurrentTime);
    EXPECT_EQ(1, second->resets);

    callback.progress.clear();
    // Progress is time over length: 0.125 / 0.25 = 0.5, then 0.25 / 0.25 = 1. These values are
    // exact in binary, which allows comparing the floats for equality.
    manager->Render(0.125f);
    manager->Render(0.125f);
    EXPECT_EQ((std::vector<f32>{0.5f, 1.0f}), callback.progress);
    EXPECT_EQ(2, second->renders);
    manager->Render(0.125f); // past its length: finished
    EXPECT_EQ(2, second->renders) << "the finishing frame draws nothing";
    EXPECT_EQ(1, second->cancels);
    EXPECT_EQ(1, callback.finished);
    manager->Render(0.125f);
    EXPECT_EQ(1, callback.finished);
    // Two drawn frames and the finishing one make three updates; the extra Render after the finish
    // must not reach the transition.
    EXPECT_EQ(3, second->updates);

    callback.progress.clear();
    // Dividing 0.5 by a length of 0 would give infinity. The fake with length 0 does not finish by
    // itself, so it is still active for the cancel below.
    manager->EnableRandomTransition("zero");
    manager->Render(0.5f);
    EXPECT_EQ(std::vector<f32>{0.0f}, callback.progress) << "length 0 reports progress 0";
    manager->CancelAllTransitions();
    EXPECT_EQ(1, zero->cancels);
    EXPECT_EQ(2, callback.finished) << "cancelling all tells the callback";
    EXPECT_EQ(nullptr, manager->m_pActiveTransition);

    manager->EnableRandomTransition("nothing matches");
    EXPECT_EQ(nullptr, manager->m_pActiveTransition);
}
