// The scrolling text band: its speed and finishing frame, looping and the finished callback, the scissor band,
// and measuring (escapes, characters the font lacks, over-long messages).
#include "global/src/fe/FEScrollText.h"

#include "tests/global/src/fe/FEScrollTextFixtures.h"

#include <string>

namespace {

const char* const kLayout = "text T font=mono box=100,20\n"
                            "presentation P\n  slide Slide1 start=0 duration=1\n"
                            "    layer Layer\n      text Text lib=T pos=0,5,3\n";

constexpr f32 kDt = 1.0f / 64.0f;

class FEScrollTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDecoded = DecodeFile(CompileLayout(kLayout));
        ASSERT_NE(nullptr, mDecoded.mPackage) << mDecoded.mWhy;
        mFont.Attach(mDecoded.mPackage.get());
        mpText = FEFinder<TLTextInstance, 3>::Find(mDecoded.mPackage->GetPresentation(), "Slide1", "Layer", "Text");
        ASSERT_NE(nullptr, mpText);
    }
    // Updates until the callback runs (or `limit` updates); the number of the update that called it, or 0.
    static int UpdatesUntilFinished(FEScrollText& s, int limit)
    {
        int calls = 0;
        s.m_messageFinishedCB = [&calls] { ++calls; };
        for (int n = 1; n <= limit; ++n) {
            s.Update(kDt);
            if (calls != 0)
                return n;
        }
        return 0;
    }
    static std::u16string Chars(int n, char16_t c = u'a') { return std::u16string(static_cast<size_t>(n), c); }

    ScopedScreenSize mScreen{640, 480};
    MonoFontText mFont;
    Decoded mDecoded;
    TLTextInstance* mpText = nullptr;
};

} // namespace

TEST_F(FEScrollTextTest, CrossesTheBandAtItsSpeedAndFinishesOnTheRightFrame)
{
    FEScrollText s(mpText, 0, 640);
    EXPECT_FALSE(mpText->m_bVisible);
    s.SetDisplayMessage(Chars(20).c_str());
    EXPECT_EQ(200, s.m_messageWidth);
    EXPECT_EQ(320.0f, mpText->GetPosition()->x); // the right edge
    EXPECT_EQ(mpText->m_wcUserString, s.m_textBuffer);
    s.Update(1.0f);
    EXPECT_NEAR(320.0f - 182.857f, mpText->GetPosition()->x, 1e-3f);
    EXPECT_EQ(5.0f, mpText->GetPosition()->y);
    EXPECT_EQ(3.0f, mpText->GetPosition()->z);
    EXPECT_TRUE(mpText->m_bVisible);
    // Done when x + 200 < -320: at exactly -520 (update 294 of 1/64 s) it is not yet.
    s.SetDisplayMessage(Chars(20).c_str());
    EXPECT_EQ(295, UpdatesUntilFinished(s, 400));
    // An empty message is done once x has passed the left edge: 3.5 s is exactly on it.
    s.SetDisplayMessage(u"");
    EXPECT_EQ(225, UpdatesUntilFinished(s, 400));
}

TEST_F(FEScrollTextTest, LoopsWithoutACallbackAndCallsItEveryFramePastTheEdge)
{
    FEScrollText s(mpText, 0, 640);
    s.SetDisplayMessage(Chars(20).c_str());
    for (int n = 0; n < 295; ++n)
        s.Update(kDt);
    EXPECT_EQ(0.0f, s.m_msgTime); // restarted from the right
    int calls = 0;
    s.m_messageFinishedCB = [&calls] { ++calls; };
    for (int n = 0; n < 300; ++n)
        s.Update(kDt);
    EXPECT_EQ(6, calls);
    s.SetDisplayMessage(u"new");
    EXPECT_EQ(0.0f, s.m_msgTime);
}

TEST_F(FEScrollTextTest, ClipsToTheBand)
{
    const struct {
        s32 mPos, mWidth;
        u16 mLeft, mClipWidth;
    } cases[] = {
        {0, 200, 220, 200},
        {-300, 200, 0, 200},   // past the left edge: from 0
        {250, 200, 470, 389},  // past the right edge: W - pos - 1
        {0, 640, 0, 639},
    };
    for (const auto& c : cases) {
        FEScrollText s(mpText, c.mPos, c.mWidth);
        EXPECT_EQ(c.mLeft, mpText->m_ScissorRect.X) << c.mPos;
        EXPECT_EQ(c.mClipWidth, mpText->m_ScissorRect.Width) << c.mPos;
        EXPECT_EQ(0, mpText->m_ScissorRect.Y);
        EXPECT_EQ(480, mpText->m_ScissorRect.Height);
        EXPECT_TRUE(mpText->m_UseScissorRect);
        EXPECT_EQ(8000.0f, mpText->m_OverloadedAttributes.BoxSize.x);
    }
}

TEST_F(FEScrollTextTest, MeasuresAsShown)
{
    FEScrollText s(mpText, 0, 640);
    const struct {
        std::u16string mText;
        s32 mWidth;
    } cases[] = {
        {u"abc", 30},
        {u"a{clr:FF0000}b{clr:p}c", 30},   // escapes add nothing
        {u"\u00e9\u20ac", 20},             // without glyphs: the first digit glyph, 10 wide
        {Chars(300), 2550},                 // cut to 255 characters
    };
    for (const auto& c : cases) {
        s.SetDisplayMessage(c.mText.c_str());
        EXPECT_EQ(c.mWidth, s.m_messageWidth);
    }
    EXPECT_EQ(255u, std::u16string(s.m_textBuffer).size());
    // The instance's x scale applies.
    mpText->SetAssetScale(0.5f, 1.0f, 1.0f);
    s.SetDisplayMessage(u"abc");
    EXPECT_EQ(15, s.m_messageWidth);
}

TEST_F(FEScrollTextTest, WaitsForTheFont)
{
    static_cast<FEText*>(mpText->GetLibRefObject())->m_pFeFontResource->m_bValid = false;
    FEScrollText s(mpText, 0, 640);
    s.SetDisplayMessage(Chars(5).c_str());
    s.Update(kDt);
    EXPECT_FALSE(mpText->m_bVisible);
    EXPECT_EQ(nullptr, s.m_textFont);
    static_cast<FEText*>(mpText->GetLibRefObject())->m_pFeFontResource->m_bValid = true;
    s.Update(kDt);
    EXPECT_EQ(50, s.m_messageWidth);
    EXPECT_TRUE(mpText->m_bVisible);
    EXPECT_EQ(u"aaaaa", std::u16string(mpText->m_wcUserString));
}
