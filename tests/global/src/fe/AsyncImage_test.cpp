// Asynchronous images on a bundle of pictures written in the test: the first completion adds the texture and points the
// library image at it, swaps replace texels and discard the frame, a request made during a read is carried out after it
// (an outdated read is not shown when that request is refused), destruction waits for a read, and missing or odd-size
// pictures change nothing.
#include "global/src/fe/AsyncImage.h"

#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEScene.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "tests/engine/global/src/core/zkCapturePrints.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "tests/engine/global/src/fe/FEResourceFixtures.h"
#include "tests/engine/global/src/gl/GraphicsFixture.h"

#include <cstring>

namespace {

const char* const kLayout = "image Slot texture=tex_slot\npresentation P\n  slide S start=0 duration=1\n"
                            "    image First lib=Slot\n    image Second lib=Slot\n";

class AsyncImageTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        mRed = SolidTextureRecord(255, 0, 0, 255);
        mBlue = SolidTextureRecord(0, 0, 255, 255);
        BundleWriter pictures;
        pictures.Add("pic_red", mRed);
        pictures.Add("pic_blue", mBlue);
        pictures.Add("pic_big", SolidTextureRecord(0, 255, 0, 255, 16));
        mDisc.Write("art/fe/pictures.bnd", pictures.Build());
        mDisc.Write("art/fe/slot.fen", CompileLayout(kLayout));
        // The layout as the resource manager leaves it: its texture present.
        ASSERT_TRUE(mScene.LoadPackage("art/fe/slot.fen"));
        mpFirst = static_cast<TLImageInstance*>(mScene.m_pFEPackage->m_pFEPresentation->m_pActiveSlide->pChildren->prev);
        mpSecond = static_cast<TLImageInstance*>(mpFirst->next);
        mpResource = static_cast<FEImage*>(mpFirst->GetLibRefObject())->m_pFeTextureResource;
        ASSERT_TRUE(glTextureAdd(zkStringLowerHash("tex_slot"), mRed.data(), static_cast<u32>(mRed.size())));
        mpResource->m_glTextureHandle = zkStringLowerHash("tex_slot");
        mpResource->m_bValid = true;
    }
    void Complete()
    {
        for (int i = 0; i < 4; ++i)
            zkServiceFileSystem();
    }
    bool Holds(const AsyncImage& image, const std::vector<u8>& record) const
    {
        return image.GetLoadBufferSize() == record.size() &&
               std::memcmp(image.GetLoadBuffer(), record.data(), record.size()) == 0;
    }

    FETempDisc mDisc;
    FEScene mScene;
    std::vector<u8> mRed, mBlue;
    TLImageInstance* mpFirst = nullptr;
    TLImageInstance* mpSecond = nullptr;
    FETextureResource* mpResource = nullptr;
};

} // namespace

TEST_F(AsyncImageTest, FirstCompletionRedirectsTheImageAndSwapsDiscardOneFrame)
{
    AsyncImage image("art/fe/pictures.bnd", "async_slot");
    const u32 handle = zkStringHash("async_slot");
    image.mImageInstance = mpFirst;
    image.QueueLoad("pic_blue", false);
    EXPECT_EQ(AsyncImage::LS_ISSUED_LOAD, image.GetLoadState());
    EXPECT_FALSE(image.Update(true));
    Complete();
    ASSERT_EQ(AsyncImage::LS_LOAD_COMPLETE, image.GetLoadState());
    EXPECT_TRUE(Holds(image, mBlue));

    const s32 discards = glGetDiscardCount();
    EXPECT_FALSE(image.Update(false)); // redirected, not swapped
    EXPECT_EQ(handle, mpResource->m_glTextureHandle); // the library image's handle: both instances show it
    EXPECT_TRUE(glTextureLoad(handle));
    EXPECT_TRUE(image.CanSwapTextures());
    EXPECT_EQ(discards, glGetDiscardCount());
    EXPECT_TRUE(image.Update(true));
    EXPECT_EQ(AsyncImage::LS_IDLE, image.GetLoadState());
    EXPECT_GE(glGetDiscardCount(), 1);
    EXPECT_FALSE(image.Update(true)); // once

    // A later picture only replaces the texels.
    image.QueueLoad("pic_red", true);
    EXPECT_TRUE(Holds(image, mRed));
    EXPECT_TRUE(image.Update(true));
    EXPECT_EQ(handle, mpResource->m_glTextureHandle);
}

TEST_F(AsyncImageTest, ARequestMadeDuringAReadIsCarriedOutAfterItAndTheLastWins)
{
    AsyncImage image("art/fe/pictures.bnd", nullptr);
    EXPECT_NE(0u, image.GetTextureHandle());
    image.mImageInstance = mpSecond;
    image.QueueLoad("pic_red", false);
    image.QueueLoad("pic_big", false); // superseded before it is started
    image.QueueLoad("pic_blue", false);
    Complete();
    EXPECT_EQ(AsyncImage::LS_LOAD_COMPLETE, image.GetLoadState());
    EXPECT_TRUE(Holds(image, mBlue));
    EXPECT_TRUE(image.Update(true));
}

TEST_F(AsyncImageTest, AnOutdatedReadIsNotShownWhenTheChoiceMadeDuringItIsRefused)
{
    AsyncImage image("art/fe/pictures.bnd", "async_slot");
    image.mImageInstance = mpFirst;
    image.QueueLoad("pic_blue", true);
    ASSERT_TRUE(image.Update(true));
    zkCapturePrints prints;
    image.QueueLoad("pic_red", false);
    image.QueueLoad("pic_big", false); // the latest choice, refused when its read would start
    Complete();
    EXPECT_EQ(AsyncImage::LS_IDLE, image.GetLoadState()) << "the red picture belongs to an older choice";
    EXPECT_TRUE(image.IsIdle());
    EXPECT_FALSE(image.Update(true)) << "nothing is swapped in";
    EXPECT_NE(std::string::npos, prints.Take().find("Error: picture pic_big has"));
}

TEST_F(AsyncImageTest, MissingAndOddSizePicturesChangeNothing)
{
    AsyncImage image("art/fe/pictures.bnd", "async_slot");
    image.mImageInstance = mpFirst;
    zkCapturePrints prints;
    image.QueueLoad("pic_none", false);
    EXPECT_EQ(AsyncImage::LS_IDLE, image.GetLoadState());
    EXPECT_EQ(nullptr, image.GetLoadBuffer());
    image.QueueLoad("pic_red", true);
    image.QueueLoad("pic_big", false); // the buffer has the first picture's size
    EXPECT_EQ(AsyncImage::LS_LOAD_COMPLETE, image.GetLoadState());
    EXPECT_TRUE(Holds(image, mRed));
    const std::vector<u8> small(16, 0xEE);
    image.CopyFrom(small.data(), static_cast<u32>(small.size()));
    EXPECT_TRUE(Holds(image, mRed));
    AsyncImage other("art/fe/pictures.bnd", nullptr);
    other.QueueLoad("pic_blue", true);
    image.CopyFrom(other); // the same size: copied
    EXPECT_TRUE(Holds(image, mBlue));
    const std::string report = prints.Take();
    EXPECT_NE(std::string::npos, report.find("Error: picture pic_none is not in its bundle")) << report;
    EXPECT_NE(std::string::npos, report.find("Error: picture pic_big has")) << report;
    EXPECT_NE(std::string::npos, report.find("Error: a picture of 16 bytes cannot be copied")) << report;
}

TEST_F(AsyncImageTest, DestructionWaitsForAReadInFlight)
{
    auto* image = new AsyncImage("art/fe/pictures.bnd", "async_slot");
    image->mImageInstance = mpFirst;
    image->QueueLoad("pic_red", false);
    image->QueueLoad("pic_blue", false);
    delete image; // the read completes into a live object before it goes
    Complete();   // nothing left to complete into freed memory
    EXPECT_EQ(zkStringLowerHash("tex_slot"), mpResource->m_glTextureHandle);
}

// Two library images naming one layout texture (the score display's captain icons): each has a texture record of
// its own, so each asynchronous image shows its own picture, whichever read completes last.
TEST_F(AsyncImageTest, TwoImagesOverOneLayoutTextureShowTheirOwnPictures)
{
    mDisc.Write("art/fe/pair.fen", CompileLayout("image IconL texture=tex_icon\nimage IconR texture=tex_icon\n"
                                                 "presentation P\n  slide S start=0 duration=1\n"
                                                 "    image Left lib=IconL\n    image Right lib=IconR\n",
                                                 "pair"));
    FEScene scene;
    ASSERT_TRUE(scene.LoadPackage("art/fe/pair.fen"));
    auto* left = static_cast<TLImageInstance*>(scene.m_pFEPackage->m_pFEPresentation->m_pActiveSlide->pChildren->prev);
    auto* right = static_cast<TLImageInstance*>(left->next);
    FETextureResource* resources[2] = {static_cast<const FEImage*>(left->GetLibRefObject())->m_pFeTextureResource,
                                       static_cast<const FEImage*>(right->GetLibRefObject())->m_pFeTextureResource};
    ASSERT_NE(resources[0], resources[1]);
    ASSERT_TRUE(glTextureAdd(zkStringLowerHash("tex_icon"), mRed.data(), static_cast<u32>(mRed.size())));
    for (FETextureResource* r : resources) {
        r->m_glTextureHandle = zkStringLowerHash("tex_icon");
        r->m_bValid = true;
    }
    AsyncImage images[2] = {{"art/fe/pictures.bnd", "icon_left"}, {"art/fe/pictures.bnd", "icon_right"}};
    images[0].mImageInstance = left;
    images[1].mImageInstance = right;
    images[0].QueueLoad("pic_red", false);
    images[1].QueueLoad("pic_blue", false);
    Complete();
    for (AsyncImage& image : images)
        EXPECT_TRUE(image.Update(true));
    EXPECT_TRUE(Holds(images[0], mRed));
    EXPECT_TRUE(Holds(images[1], mBlue));
    EXPECT_EQ(zkStringHash("icon_left"), resources[0]->m_glTextureHandle);
    EXPECT_EQ(zkStringHash("icon_right"), resources[1]->m_glTextureHandle);
}
