// The video interface: field rate from the render mode, frame buffer and blanking latched at VIFlush and shown
// from the next retrace, and the retrace callbacks around the scan-out.
#include "platform/vi/VI.h"
#include "platform/vi/VIInternal.h"

#include "platform/os/OS.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string s_events;

void Pre(u32 count)
{
    s_events += "pre" + std::to_string(count) + " ";
}

void Post(u32 count)
{
    s_events += "post" + std::to_string(count) + " ";
}

void Present(void* xfb, bool black)
{
    s_events += std::string("show") + (xfb != nullptr ? "X" : "-") + (black ? "b" : "") + " ";
}

class VITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VISetHeadless(true);
        VIInit();
        s_events.clear();
    }
    void TearDown() override
    {
        VIInit();
        VISetPresentHook(nullptr);
        VISetFieldRate(60);
        VISetHeadless(false);
    }
};

TEST_F(VITest, ConfigureTakesTheFieldRateOfTheMode)
{
    GXRenderModeObj mode{};
    const struct {
        u32 m_tvMode;
        u32 m_rate;
    } cases[] = {{VI_TVMODE_PAL_INT, 50}, {VI_TVMODE_NTSC_INT, 60}, {VI_TVMODE_NTSC_PROG, 60},
                 {VI_TVMODE_MPAL_INT, 60}, {VI_TVMODE_EURGB60_INT, 60}};
    for (const auto& c : cases) {
        mode.viTVmode = c.m_tvMode;
        VIConfigure(&mode);
        EXPECT_EQ(c.m_rate, VIGetFieldRate()) << c.m_tvMode;
    }
    // A virtual PAL retrace moves the time base on by one fiftieth of a second.
    mode.viTVmode = VI_TVMODE_PAL_INT;
    VIConfigure(&mode);
    const u64 before = OSGetTime();
    VIWaitForRetrace();
    EXPECT_EQ(static_cast<u64>(OS_TIMER_CLOCK / 50), OSGetTime() - before);
}

TEST_F(VITest, FrameBufferAndBlackTakeEffectAtFlushThenRetrace)
{
    int xfbA = 0, xfbB = 0;
    VISetNextFrameBuffer(&xfbA);
    VISetBlack(true);
    VIWaitForRetrace();
    EXPECT_EQ(nullptr, VIGetCurrentFrameBuffer());  // not flushed yet
    VIFlush();
    EXPECT_EQ(nullptr, VIGetCurrentFrameBuffer());  // flushed, shown from the next retrace
    VIWaitForRetrace();
    EXPECT_EQ(&xfbA, VIGetCurrentFrameBuffer());
    EXPECT_TRUE(VIGetBlack());
    VISetNextFrameBuffer(&xfbB);
    VISetBlack(false);
    VIFlush();
    VIWaitForRetrace();
    EXPECT_EQ(&xfbB, VIGetCurrentFrameBuffer());
    EXPECT_FALSE(VIGetBlack());
}

TEST_F(VITest, CallbacksBracketTheScanOut)
{
    int xfb = 0;
    EXPECT_EQ(nullptr, VISetPreRetraceCallback(Pre));
    EXPECT_EQ(nullptr, VISetPostRetraceCallback(Post));
    VISetPresentHook(Present);
    const u32 first = VIGetRetraceCount() + 1;
    VISetNextFrameBuffer(&xfb);
    VISetBlack(true);
    VIFlush();
    VIWaitForRetrace();
    const std::string n = std::to_string(first);
    EXPECT_EQ("pre" + n + " showXb post" + n + " ", s_events);
    EXPECT_EQ(first, VIGetRetraceCount());
    EXPECT_EQ(Pre, VISetPreRetraceCallback(nullptr));
    s_events.clear();
    VIWaitForRetrace();
    EXPECT_EQ("showXb post" + std::to_string(first + 1) + " ", s_events);
}

void HookA(u32)
{
    s_events += "hookA ";
}

void HookB(u32)
{
    s_events += "hookB ";
}

void HookRemovingItself(u32)
{
    s_events += "once ";
    VIRemoveRetraceHook(HookRemovingItself);
}

TEST_F(VITest, RetraceHooksRunAfterThePostCallbackInOrderAndSurviveInit)
{
    VISetPostRetraceCallback(Post);
    ASSERT_TRUE(VIAddRetraceHook(HookA));
    ASSERT_TRUE(VIAddRetraceHook(HookB));
    ASSERT_TRUE(VIAddRetraceHook(HookA));  // already there: not run twice
    const std::string n = std::to_string(VIGetRetraceCount() + 1);
    VIWaitForRetrace();
    EXPECT_EQ("post" + n + " hookA hookB ", s_events);

    VIInit();  // drops the game's callbacks, keeps the platform's hooks
    s_events.clear();
    VIWaitForRetrace();
    EXPECT_EQ("hookA hookB ", s_events);

    VIRemoveRetraceHook(HookA);
    VIRemoveRetraceHook(HookB);
    VIRemoveRetraceHook(HookB);
    s_events.clear();
    VIWaitForRetrace();
    EXPECT_EQ("", s_events);
}

TEST_F(VITest, RetraceHookMayRemoveItselfAndTheTableIsBounded)
{
    ASSERT_TRUE(VIAddRetraceHook(HookRemovingItself));
    ASSERT_TRUE(VIAddRetraceHook(HookA));
    VIWaitForRetrace();
    VIWaitForRetrace();
    EXPECT_EQ("once hookA hookA ", s_events);
    VIRemoveRetraceHook(HookA);

    static s32 calls = 0;
    VIRetraceCallback distinct[VI_MAX_RETRACE_HOOKS + 1] = {
        [](u32) { ++calls; }, [](u32) { ++calls; }, [](u32) { ++calls; }, [](u32) { ++calls; }, [](u32) { ++calls; },
        [](u32) { ++calls; }, [](u32) { ++calls; }, [](u32) { ++calls; }, [](u32) { ++calls; },
    };
    for (int i = 0; i < VI_MAX_RETRACE_HOOKS; ++i)
        EXPECT_TRUE(VIAddRetraceHook(distinct[i]));
    EXPECT_FALSE(VIAddRetraceHook(distinct[VI_MAX_RETRACE_HOOKS]));
    VIWaitForRetrace();
    EXPECT_EQ(VI_MAX_RETRACE_HOOKS, calls);
    for (auto* hook : distinct)
        VIRemoveRetraceHook(hook);
}

} // namespace

namespace {

u64 s_fakeTime = 0;

u64 FakeTime()
{
    return s_fakeTime;
}

TEST_F(VITest, RealTimeCountsElapsedFieldsAtTheNextCall)
{
    VISetHeadless(false);
    OSSetTickOverride(FakeTime);
    s_fakeTime = 1000;
    VISetPostRetraceCallback(Post);
    const u32 start = VIGetRetraceCount();  // starts the field clock
    const u64 field = OS_TIMER_CLOCK / 60;
    s_fakeTime += field / 2;
    EXPECT_EQ(start, VIGetRetraceCount());
    s_fakeTime += field;  // one field and a half: one retrace has passed, without any wait
    EXPECT_EQ(start + 1, VIGetRetraceCount());
    EXPECT_EQ("post" + std::to_string(start + 1) + " ", s_events);
    // A frame buffer set and flushed after that retrace is shown by the next elapsed one.
    static u8 xfb[4];
    VISetNextFrameBuffer(xfb);
    VIFlush();
    s_fakeTime += field;
    EXPECT_EQ(xfb, VIGetCurrentFrameBuffer());
    EXPECT_EQ(start + 2, VIGetRetraceCount());
    // A long stall: every field is counted, only four run their callbacks.
    s_events.clear();
    s_fakeTime += 10 * field;
    EXPECT_EQ(start + 12, VIGetRetraceCount());
    size_t posts = 0;
    for (size_t at = s_events.find("post"); at != std::string::npos; at = s_events.find("post", at + 1))
        ++posts;
    EXPECT_EQ(4u, posts);
    OSSetTickOverride(nullptr);
}

TEST_F(VITest, HeadlessRetracesOnlyWhenWaitedFor)
{
    const u32 start = VIGetRetraceCount();
    OSAdvanceTime(OS_TIMER_CLOCK);  // a second of virtual time passes without a VI wait
    EXPECT_EQ(start, VIGetRetraceCount());
    VIWaitForRetrace();
    EXPECT_EQ(start + 1, VIGetRetraceCount());
}

} // namespace
