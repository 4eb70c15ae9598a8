// The scrolling ticker: opening and closing (animated and at once), the order of its callbacks when a close
// follows an open at once, and a message held while closed.
#include "global/src/fe/ScrollingTickerScene.h"

#include "engine/global/src/fe/FEPresentation.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FETweenManager.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/global/src/fe/MessengerFixtures.h"

#include <string>
#include <vector>

namespace {

class ScrollingTickerSceneTest : public MessengerSceneTest {
protected:
    void SetUp() override
    {
        MessengerSceneTest::SetUp();
        mpTicker = Push(new ScrollingTickerScene(), DiscLayout("ticker"));
        ASSERT_NE(nullptr, mpTicker->m_textBox);
    }
    // Ball x positions, ball x scale and bar x scale.
    std::vector<float> Shape() const
    {
        return {mpTicker->m_leftBall->GetPosition()->x, mpTicker->m_rightBall->GetPosition()->x,
                mpTicker->m_leftBall->GetScale()->x, mpTicker->m_backRectangle->GetScale()->x,
                mpTicker->m_backRectangle->GetScale()->y};
    }

    ScrollingTickerScene* mpTicker = nullptr;
};

} // namespace

TEST_F(ScrollingTickerSceneTest, StartsClosedAndOpensToTheSameShapeEitherWay)
{
    EXPECT_FALSE(mpTicker->IsMessengerOpen());
    EXPECT_EQ(600, mpTicker->m_textScroller->m_width); // the open balls' distance
    EXPECT_EQ((std::vector<float>{-20, 20, 0, 0, 0}), Shape());
    mpTicker->OpenMessenger();
    EXPECT_TRUE(mpTicker->IsMessengerOpen());
    EXPECT_FALSE(mpTicker->m_active);
    Run(mpTicker, 1.25f);
    EXPECT_TRUE(mpTicker->m_active);
    const std::vector<float> animated = Shape();
    EXPECT_EQ((std::vector<float>{-300, 300, 0.4f, 6, 0.3f}), animated);
    mpTicker->CloseMessengerNow();
    EXPECT_FALSE(mpTicker->IsMessengerOpen());
    EXPECT_FALSE(mpTicker->m_active);
    mpTicker->OpenMessengerNow();
    EXPECT_EQ(animated, Shape());
    EXPECT_TRUE(mpTicker->m_active);
    EXPECT_TRUE(mpTicker->m_textBox->m_bVisible);
}

TEST_F(ScrollingTickerSceneTest, ACloseAtOnceAfterAnOpenFinishesTheOpenFirst)
{
    mpTicker->OpenMessenger();
    mpTicker->CloseMessenger();
    // The open's done callback ran when its tweens were finished; the close then cleared m_active.
    EXPECT_FALSE(mpTicker->m_active);
    EXPECT_EQ(-300.0f, mpTicker->m_leftBall->GetPosition()->x);
    EXPECT_FALSE(mpTicker->m_textBox->m_bVisible);
    // Open until the close's done callback: 0.1 s of shrinking, then the last 0.1 s of the snap.
    Run(mpTicker, 0.1875f);
    EXPECT_TRUE(mpTicker->IsMessengerOpen());
    Run(mpTicker, 0.0625f);
    EXPECT_FALSE(mpTicker->IsMessengerOpen());
    EXPECT_EQ(0u, mpTicker->m_pFETweenManager->ActiveCount());
    EXPECT_EQ((std::vector<float>{-20, 20, 0, 0, 0}), Shape());
}

TEST_F(ScrollingTickerSceneTest, AMessageSetWhileClosedStartsAtTheRightEdgeOnceOpen)
{
    int finished = 0;
    mpTicker->SetMessageFinishedCB([&finished] { ++finished; });
    mpTicker->SetDisplayMessage(u"Hello");
    EXPECT_EQ(50, mpTicker->m_textScroller->m_messageWidth);
    Run(mpTicker, 0.5f);
    mpTicker->OpenMessenger();
    Run(mpTicker, 1.0f);
    EXPECT_EQ(300.0f, mpTicker->m_textBox->GetPosition()->x); // still opening: not scrolling
    Run(mpTicker, 0.25f);
    ASSERT_TRUE(mpTicker->m_active);
    EXPECT_GT(mpTicker->m_textBox->GetPosition()->x, 300.0f - 600.0f / 3.5f * 0.1f);
    // 600 + 50 pixels at 600 / 3.5 pixels a second: done after about 3.8 s.
    Run(mpTicker, 3.6f);
    EXPECT_EQ(0, finished);
    Run(mpTicker, 0.25f);
    EXPECT_GT(finished, 0);
}

TEST_F(MessengerSceneTest, ATickerPackageWithoutItsElementsIsReportedAndSkipped)
{
    zkCapturePrints prints;
    ScrollingTickerScene* ticker = Push(new ScrollingTickerScene(), "image I texture=t\npresentation P\n"
                                                                    "  slide open start=0 duration=1\n"
                                                                    "    layer Layer\n      image Rectangle lib=I\n");
    const std::string out = prints.Take();
    EXPECT_EQ(6, zkCapturePrints::Count(out, "Error: ticker package lacks"));
    ticker->OpenMessenger();
    ticker->SetDisplayMessage(u"x");
    Run(ticker, 2.0f);
    ticker->CloseMessenger();
    Run(ticker, 1.0f);
    EXPECT_FALSE(ticker->IsMessengerOpen());
}
