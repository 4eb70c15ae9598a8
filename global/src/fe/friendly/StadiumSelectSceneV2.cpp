// The stadium select.
#include "global/src/fe/friendly/StadiumSelectSceneV2.h"

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEInput.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/AsyncImage.h"
#include "global/src/fe/FEAudio.h"
#include "global/src/fe/FEScrollText.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/fe/friendly/ChooseCaptainsSceneV2.h"
#include "global/src/pad/PadActions.h"

#include <cstdio>
#include <cstring>

// Shows seven ring positions on seven fixed images, turning the ring by copying picture data
// between them instead of loading again. SceneCreated queues the pictures around position 0. Once
// the current slide is over, Update reads the pad, and a turn starts the next slide and shifts the
// pictures through one scratch buffer. IsOpen decides the picture, the description and whether A
// is accepted. The table's order is the ring order and must match
// FEStringIds::kStadiumDescriptions, which is indexed by the same position.
const StadiumSelectSceneV2::StadiumEntry StadiumSelectSceneV2::StadiumEntries[kNumImages + 1] = {
    {STAD_ZIBBO_STADIUM, "fe/mainv2/targas/stadium_zibbo"},
    {STAD_QUELLA_PUFFET_STADIUM, "fe/mainv2/targas/stadium_quella"},
    {STAD_GORRIK_STADIUM, "fe/mainv2/targas/stadium_gorrik"},
    {STAD_BRUMM_VESSA, "fe/mainv2/targas/stadium_brumm"},
    {STAD_JORVEL_STADIUM, "fe/mainv2/targas/stadium_jorvel"},
    {STAD_SUPER_STADIUM, "fe/mainv2/targas/stadium_super"},
    {STAD_SKARNHOLD, "fe/mainv2/targas/stadium_dome"},
    {STAD_INVALID, "fe/mainv2/targas/stadium_LOCKED"}};

namespace {

constexpr s32 kButtonA = 0x100;
constexpr s32 kButtonB = 0x200;
constexpr s32 kLockedEntry = 7;

// Folds a position into 0-6, negatives included. In C++ -4 % 7 is -4; adding 7 gives 3. The second
// % turns the 7 that comes from a zero remainder back into 0.
s32 Wrap(s32 position)
{
    return ((position % 7) + 7) % 7;
}

TLSlide* Active(FEPresentation* presentation)
{
    return presentation != nullptr ? presentation->m_pActiveSlide : nullptr;
}

void HideDayNight(FEPresentation* presentation)
{
    if (auto* dayNight = FEFinder<TLComponentInstance>::Find(Active(presentation), "Layer", "day night"))
        dayNight->m_bVisible = false;
}

} // namespace

StadiumSelectSceneV2::StadiumSelectSceneV2() = default;

StadiumSelectSceneV2::~StadiumSelectSceneV2()
{
    for (AsyncImage* image : mImages)
        delete image;
    delete m_pTicker;
}

// The position is wrapped first, so the locked entry at 7 is not reachable here. Without game
// information the four stadiums that need unlocking count as closed and the other three as open.
bool StadiumSelectSceneV2::IsOpen(s32 position)
{
    const GameInfoManager* info = GameInfoManager::s_pInstance;
    switch (StadiumEntries[Wrap(position)].mStadium) {
    case STAD_BRUMM_VESSA:
        return info != nullptr && info->IsTamboUnlocked();
    case STAD_JORVEL_STADIUM:
        return info != nullptr && info->IsJorvelUnlocked();
    case STAD_SUPER_STADIUM:
        return info != nullptr && info->IsSuperStadiumUnlocked();
    case STAD_SKARNHOLD:
        return info != nullptr && info->IsForbiddenUnlocked();
    default:
        return true;
    }
}

void StadiumSelectSceneV2::SceneCreated()
{
    TLSlide* slide = Active(m_pFEPresentation);
    char name[16];
    for (s32 i = 0; i < kNumImages; ++i) {
        std::snprintf(name, sizeof name, "stadium_%c", 'A' + i);
        // Deleting the old image first keeps a repeated SceneCreated from leaking it; on the first
        // run the pointer is null and the delete does nothing.
        delete mImages[i];
        mImages[i] = new AsyncImage(kBundle, nullptr);
        mImages[i]->mImageInstance = FEFinder<TLImageInstance>::Find(slide, "Layer", name);
    }
    mStadiumIndex = 0;
    delete m_pTicker;
    m_pTicker =
        new FEScrollText(FEFinder<TLTextInstance>::Find(slide, "Layer", "TickerText"), 0, glGetScreenWidth() + 50);
    m_pTicker->SetDisplayMessage(FEStringIds::kStadiumDescriptions[0]);
    // Image i shows ring position p + offset.
    const struct {
        s32 mImage;
        s32 mOffset;
    } loads[kNumImages] = {{G, -4}, {D, -3}, {C, -2}, {A, -1}, {B, 0}, {E, 1}, {F, 2}};
    // At index 0, G gets Wrap(-4) = 3, D 4, C 5, A 6, B 0, E 1 and F 2, so each position is loaded
    // once. A closed one loads the locked picture instead.
    for (const auto& load : loads) {
        const s32 position = Wrap(mStadiumIndex + load.mOffset);
        mImages[load.mImage]->QueueLoad(StadiumEntries[IsOpen(position) ? position : kLockedEntry].mPicture, true);
    }
    ShowPosition();
    HideDayNight(m_pFEPresentation);
    if (m_pFEPresentation != nullptr) {
        m_pFEPresentation->SetActiveSlide("RIGHT");
        HideDayNight(m_pFEPresentation);
        // Ends on "LEFT" to agree with mLastDirection's initial DIR_LEFT, which makes the first
        // turn use ResetFromLeft.
        m_pFEPresentation->SetActiveSlide("LEFT");
    }
}

void StadiumSelectSceneV2::ShowPosition()
{
    if (auto* text = FEFinder<TLTextInstance>::Find(Active(m_pFEPresentation), "Layer", "stadiumname")) {
        text->m_LocStrId = GetStadiumStringID(StadiumEntries[mStadiumIndex].mStadium);
        text->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
}

void StadiumSelectSceneV2::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Input waits for the slide to end, so a new turn cannot begin in the middle of the last one.
    if (IsActiveSlideOver(m_pFEPresentation) && g_pFEInput != nullptr) {
        if (m_pTicker != nullptr)
            m_pTicker->Update(dt);
        const bool right = g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_RIGHT, true);
        const bool left = !right && g_pFEInput->IsAutoPressed(FE_ALL_PADS, PAD_DPAD_LEFT, true);
        if (right || left) {
            mStadiumIndex = Wrap(mStadiumIndex + (right ? 1 : -1));
            m_pFEPresentation->SetActiveSlide(right ? "LEFT" : "RIGHT");
            // The shift is the one owed from the previous turn, so mLastDirection is updated only
            // afterwards. At first A holds 6 and B 0; pressing right makes them 0 and 1, with the
            // new choice in B. Pressing left next shifts the same way, leaving 1 in A and the new
            // choice, 0, in C.
            if (mLastDirection == DIR_LEFT)
                ResetFromLeft();
            else
                ResetFromRight();
            mLastDirection = right ? DIR_LEFT : DIR_RIGHT;
            FEAudio::PlayAnimAudioEvent(right ? "sfx_option_scroll_left" : "sfx_option_scroll_right", false);
            ShowPosition();
            if (m_pTicker != nullptr) {
                // The slide has just changed, so the ticker must be pointed at the text instance
                // found on the new one.
                m_pTicker->ApplyNewTextInstancePointer(
                    FEFinder<TLTextInstance>::Find(Active(m_pFEPresentation), "Layer", "TickerText"), 8000.0f,
                    100.0f);
                m_pTicker->SetDisplayMessage(IsOpen(mStadiumIndex) ? FEStringIds::kStadiumDescriptions[mStadiumIndex]
                                                                   : FEStringIds::kStadiumLockedDescription);
            }
        } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonA, false)) {
            if (IsOpen(mStadiumIndex)) {
                // This scene has to stay under the transition, which pops it as the stadium choice
                // in a friendly match.
                if (GameSceneManager* menus = GameSceneManager::s_pInstance)
                    menus->Push(SCENE_LOADING_TRANSITION, SCREEN_FORWARD, false);
                if (GameInfoManager* info = GameInfoManager::s_pInstance)
                    info->SetStadium(StadiumEntries[mStadiumIndex].mStadium);
                FEAudio::PlayAnimAudioEvent("sfx_accept", false);
            } else {
                FEAudio::PlayAnimAudioEvent("sfx_deny", false);
            }
            return;
        } else if (g_pFEInput->JustPressed(FE_ALL_PADS, kButtonB, false)) {
            GameSceneManager* menus = GameSceneManager::s_pInstance;
            BaseSceneHandler* back = menus != nullptr ? menus->Push(SCENE_CHOOSE_CAPTAINS, SCREEN_BACK, true) : nullptr;
            // Must be set before the new scene's SceneCreated reads it, or that screen would open
            // with the part it was constructed with.
            if (auto* captains = dynamic_cast<ChooseCaptainsSceneV2*>(back))
                captains->mDesiredSceneType = ChooseCaptainsSceneV2::ST_CHOOSE_SIDES;
            FEAudio::PlayAnimAudioEvent("sfx_back", false);
            return;
        }
    }
    for (AsyncImage* image : mImages)
        if (image != nullptr)
            image->Update(true);
}

// Allocates once, with image A's buffer size, and keeps the buffer for later turns. The same size
// is used to copy from G and F, so the pictures must all have equal buffer sizes.
bool StadiumSelectSceneV2::EnsureScratch()
{
    if (mTempTextureBuffer == nullptr) {
        const u32 size = mImages[A] != nullptr ? mImages[A]->GetLoadBufferSize() : 0;
        if (size == 0)
            return false;
        mTempTextureBuffer = std::make_unique<u8[]>(size);
        mTempTextureBufferSize = size;
    }
    return true;
}

void StadiumSelectSceneV2::Take(s32 to, s32 from)
{
    mImages[to]->CopyFrom(*mImages[from]);
    mImages[to]->SwapTextures();
}

// The image that takes the scratch copy has its texels replaced too, so that it never shows its old picture.
void StadiumSelectSceneV2::TakeScratch(s32 to)
{
    mImages[to]->CopyFrom(mTempTextureBuffer.get(), mTempTextureBufferSize);
    mImages[to]->SwapTextures();
}

// Moves the pictures one step along G, D, C, A, B, E, F: positions 3, 4, 5, 6, 0, 1, 2 become 4,
// 5, 6, 0, 1, 2, 3.
void StadiumSelectSceneV2::ResetFromLeft()
{
    if (!EnsureScratch() || mImages[G]->GetLoadBuffer() == nullptr)
        return;
    // G is saved first because the first Take overwrites it. Each Take then reads an image not yet
    // replaced, so the order of the chain matters, and F receives the saved picture.
    std::memcpy(mTempTextureBuffer.get(), mImages[G]->GetLoadBuffer(), mTempTextureBufferSize);
    Take(G, D);
    Take(D, C);
    Take(C, A);
    Take(A, B);
    Take(B, E);
    Take(E, F);
    TakeScratch(F);
    for (s32 i : {A, B, C})
        mImages[i]->SwapTextures();
}

// The reverse step, started from F: positions 3, 4, 5, 6, 0, 1, 2 along G, D, C, A, B, E, F become
// 2, 3, 4, 5, 6, 0, 1.
void StadiumSelectSceneV2::ResetFromRight()
{
    if (!EnsureScratch() || mImages[F]->GetLoadBuffer() == nullptr)
        return;
    std::memcpy(mTempTextureBuffer.get(), mImages[F]->GetLoadBuffer(), mTempTextureBufferSize);
    Take(F, E);
    Take(E, B);
    Take(B, A);
    Take(A, C);
    Take(C, D);
    Take(D, G);
    TakeScratch(G);
    for (s32 i : {A, B, C})
        mImages[i]->SwapTextures();
}
