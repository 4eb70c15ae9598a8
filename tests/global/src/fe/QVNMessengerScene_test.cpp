// The lesson messenger: the 3-second report of a standing message, no report without a callback or while
// scrolling, the intro, normal and outro slides, and its overlay placing.
#include "global/src/fe/QVNMessengerScene.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEScrollText.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"

#include <string>

namespace {

// The fixture owns the report count, and the box's callback raises it. Tests read the number of
// reports and the time each one took.
class QVNMessengerSceneTest : public MessengerSceneTest {
protected:
    void SetUp() override
    {
        MessengerSceneTest::SetUp();
        mpBox = Push(new QVNMessengerScene(), DiscLayout("igticker"));
        mpBox->SetMessageFinishedCB([this] { ++mReports; });
    }
    std::string Slide() const { return mpBox->m_pFEPresentation->m_pActiveSlide->m_szName; }
    // Updates until the first report; the seconds it took, or -1.
    float SecondsToReport(float limit)
    {
        // Compares with the count at entry, so earlier reports do not matter. A limit of 4 s
        // allows 256 updates, and a report on update 193 is returned as 193/64 = 3.015625 s.
        const int before = mReports;
        for (int n = 1; n <= static_cast<int>(limit * 64); ++n) {
            mpBox->Update(kDt);
            if (mReports != before)
                return static_cast<float>(n) * kDt;
        }
        return -1.0f;
    }

    QVNMessengerScene* mpBox = nullptr;
    int mReports = 0;
};

} // namespace

TEST_F(QVNMessengerSceneTest, IsABottomOverlayOfThePlayStateThatStartsClosed)
{
    EXPECT_EQ(POSITION_BOTTOM, mpBox->mPosition);
    EXPECT_EQ(0x2u, mpBox->mVisibilityMask);
    EXPECT_FALSE(mpBox->mWasLastVisible);
    EXPECT_EQ(QVNMessengerScene::STATE_CLOSED, mpBox->m_curState);
    EXPECT_FALSE(mpBox->IsMessengerOpen());
}

TEST_F(QVNMessengerSceneTest, PlaysTheIntroThenHoldsTheMessageThenPlaysTheOutro)
{
    mpBox->OpenMessenger();
    EXPECT_TRUE(mpBox->IsMessengerOpen());
    EXPECT_EQ("Intro", Slide());
    Run(mpBox, 0.25f);
    EXPECT_EQ(QVNMessengerScene::STATE_INTRO, mpBox->m_curState);
    // Closing during the intro goes straight to the outro.
    mpBox->CloseMessenger();
    EXPECT_EQ("Outro", Slide());
    EXPECT_EQ(0.0f, mpBox->m_pFEPresentation->m_fCurrentTime);
    // The outro lasts 0.5 s, or 32 updates. After 31 it is still running and the box still counts
    // as open; the next update closes it.
    Run(mpBox, 0.5f - kDt);
    EXPECT_EQ(QVNMessengerScene::STATE_OUTRO, mpBox->m_curState);
    EXPECT_TRUE(mpBox->IsMessengerOpen());
    mpBox->Update(kDt);
    EXPECT_EQ(QVNMessengerScene::STATE_CLOSED, mpBox->m_curState);
    EXPECT_FALSE(mpBox->IsMessengerOpen());
    // A box that has closed can be opened again. Its intro also takes 0.5 s and, when not
    // interrupted, passes into the normal slide.
    mpBox->OpenMessenger();
    Run(mpBox, 0.5f);
    EXPECT_EQ("Normal", Slide());
    EXPECT_EQ(QVNMessengerScene::STATE_NORMAL, mpBox->m_curState);
}

TEST_F(QVNMessengerSceneTest, ReportsAStandingMessageThreeSecondsAfterItWasSet)
{
    mpBox->OpenMessenger();
    mpBox->Update(kDt);
    mpBox->SetDisplayMessage(u"Pass the ball");
    // Each slide has a text instance of its own, so the message must reach all three. Pointers are
    // compared here: the texts show the box's own buffer, not copies of it.
    for (const char* slide : {"Intro", "Normal", "Outro"}) {
        TLTextInstance* text = FEFinder<TLTextInstance, 4>::Find(mpBox->m_pFEPresentation, slide, "Layer", "Group",
                                                                 "Text");
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(mpBox->m_displayMessage, text->m_wcUserString) << slide;
    }
    // Reported on the first update past 3 s, once, whatever the slides do.
    EXPECT_NEAR(3.0f + kDt, SecondsToReport(4.0f), 1e-4f);
    // The same message is not reported a second time, however long it stands.
    EXPECT_EQ(-1.0f, SecondsToReport(4.0f));
    // A second message restarts the 3 s.
    mpBox->SetDisplayMessage(u"one");
    Run(mpBox, 2.0f);
    // "one" is replaced after 2 s, so it is never reported. "two" gets its full 3 s, which makes
    // two reports in all with the first message's.
    mpBox->SetDisplayMessage(u"two");
    EXPECT_NEAR(3.0f + kDt, SecondsToReport(4.0f), 1e-4f);
    EXPECT_EQ(2, mReports);
    // Without a callback: never.
    mpBox->SetMessageFinishedCB({});
    mpBox->SetDisplayMessage(u"three");
    Run(mpBox, 5.0f);
    // With nobody to tell, the message stays marked as displaying even after 5 s.
    EXPECT_TRUE(mpBox->m_messageDisplaying);
}

TEST_F(QVNMessengerSceneTest, AScrollingMessageIsNotReportedAfterThreeSeconds)
{
    mpBox->OpenMessengerNow();
    mpBox->EnableScrolling(true);
    ASSERT_NE(nullptr, mpBox->m_scrollText);
    EXPECT_EQ(640, mpBox->m_scrollText->m_width);
    // The scroll text measures the message as it is set: six characters come to a width of 60,
    // against the 640 of the visible strip.
    mpBox->SetDisplayMessage(u"Shoot!");
    EXPECT_EQ(60, mpBox->m_scrollText->m_messageWidth);
    EXPECT_EQ(-1.0f, SecondsToReport(6.0f)); // the scroll text loops it
    mpBox->EnableScrolling(true); // rebinds, keeps the scroll text
    EXPECT_EQ(8000.0f, mpBox->m_scrollText->m_controlText->m_OverloadedAttributes.BoxSize.x);
    // Switching scrolling off also removes the scroll text, so a pointer to it must not be kept
    // across this call.
    mpBox->EnableScrolling(false);
    EXPECT_EQ(nullptr, mpBox->m_scrollText);
}

TEST_F(QVNMessengerSceneTest, CutsLongMessages)
{
    const std::u16string longText(300, u'x');
    // Of the 300 characters 255 are kept, and the result is still terminated, as reading it back
    // as a string requires.
    mpBox->SetDisplayMessage(longText.c_str());
    EXPECT_EQ(255u, std::u16string(mpBox->m_displayMessage).size());
}

TEST_F(MessengerSceneTest, AMessengerPackageWithoutItsTextsIsReportedOnce)
{
    zkCapturePrints prints;
    // This package has only a "Normal" slide, and that holds an image but no text. Setting a
    // message finds nothing to write to, and the missing intro makes opening go straight to the
    // normal state.
    QVNMessengerScene* box = Push(new QVNMessengerScene(), "image I texture=t\npresentation P\n"
                                                           "  slide Normal start=0 duration=1\n"
                                                           "    layer Layer\n      image Frame lib=I\n");
    box->SetDisplayMessage(u"a");
    box->SetDisplayMessage(u"b");
    // No "Intro": the box does not stay half open.
    box->OpenMessenger();
    box->Update(kDt);
    EXPECT_EQ(QVNMessengerScene::STATE_NORMAL, box->m_curState);
    // Two messages were set but one error is expected: the lack is remembered after the first
    // report, so it is not printed for every message.
    EXPECT_EQ(1, zkCapturePrints::Count(prints.Take(), "Error: lesson messenger package lacks"));
}
