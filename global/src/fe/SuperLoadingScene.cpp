// Loading screen.
#include "global/src/fe/SuperLoadingScene.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkTaskManager.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkBundleFile.h"
#include "global/src/ai/GameStates.h"
#include "global/src/audio/Audio.h"
#include "global/src/audio/AudioLoader.h"
#include "global/src/db/GameInfoManager.h"
#include "global/src/db/StatsTracker.h"
#include "global/src/fe/FELocString.h"
#include "global/src/fe/FENameHelpers.h"
#include "global/src/fe/FENames.h"
#include "global/src/fe/FESlideTime.h"
#include "global/src/fe/FEStringIds.h"
#include "global/src/fe/overlay/OverlayManager.h"

#include <cstdio>

namespace {

// Shows the match's captains, stadium and standings, then hands control on when its slide ends.
// SceneCreated chooses the slide and fills the texts, while the portraits wait for Update, which
// reads them once and later swaps them into the layout's images. The swap and the end of the slide
// are tested separately in each update, so a late or missing picture never holds up the hand-over.
// mType decides both the slide and what happens at its end, so it has to be set before
// SceneCreated runs. Portraits and statistics are both indexed with the home side first.
constexpr const char* kImageNames[SuperLoadingScene::kNumPortraits] = {"leftimage", "leftimage2", "rightimage",
                                                                        "rightimage2"};
// Two names a side, rank before points, so side s owns entries s * 2 and s * 2 + 1. DisplayCupInfo
// fills mStatsBuffers by the same rule.
constexpr const char* kStatsNames[4] = {"stats_left1", "stats_left2", "stats_right1", "stats_right2"};
// "{0}" is the number.
constexpr u32 kRankLabel = FEStringIds::Id("rank");
constexpr u32 kPointsLabel = FEStringIds::Id("points");
constexpr u32 kNumberLength = 16; // characters a number is widened to at most

// `label` with its "{0}" replaced by `number`, cut to the buffer.
void FillLabel(char16_t* out, u32 size, const char16_t* label, s32 number)
{
    // Wide enough for any 32-bit value: "-2147483648" takes 11 characters and the terminator.
    char digits[kNumberLength + 1];
    std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(number));
    u32 n = 0;
    // The bound n + 1 < size keeps one place for the terminator, so a buffer of 64 takes at most
    // 63 characters. A null label gives an empty string. With number 3, "No. {0}" becomes "No. 3".
    for (const char16_t* c = label; c != nullptr && *c != 0 && n + 1 < size; ++c) {
        if (c[0] == u'{' && c[1] == u'0' && c[2] == u'}') {
            for (const char* d = digits; *d != '\0' && n + 1 < size; ++d)
                out[n++] = static_cast<char16_t>(*d);
            // Two here and one from the loop's own increment step over the three characters of
            // "{0}".
            c += 2;
            continue;
        }
        out[n++] = *c;
    }
    out[n] = 0;
}

} // namespace

void SuperLoadingScene::SceneCreated()
{
    if (m_pFEPresentation == nullptr)
        return;
    if (mType == 0)
        m_pFEPresentation->SetActiveSlide("appear");
    else if (mType == 1)
        m_pFEPresentation->SetActiveSlide("disappear");
    // Read only after the slide was chosen, so that the lookups below search the slide that will
    // play.
    TLSlide* slide = m_pFEPresentation->m_pActiveSlide;
    for (s32 i = 0; i < kNumPortraits; ++i)
        mImageInstances[i] = FEFinder<TLImageInstance>::Find(slide, "Layer", kImageNames[i]);
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (TLTextInstance* stadium = FEFinder<TLTextInstance>::Find(slide, "Layer", "stadiumname");
        stadium != nullptr && info != nullptr) {
        stadium->m_LocStrId = GetStadiumStringID(info->GetStadium());
        stadium->m_OverloadFlags |= TLT_USE_LOC_STRING;
    }
    DisplayCupInfo();
}

void SuperLoadingScene::LoadPortraits()
{
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr)
        return;
    BundleFile bundle;
    // Without the bundle all handles keep 0xFFFFFFFF, and Update then leaves the layout's textures
    // in place.
    if (!bundle.Open(kPortraitBundle)) {
        zkPrintf("Error: %s cannot be opened; the loading screen shows its own pictures\n", kPortraitBundle);
        return;
    }
    for (s32 i = 0; i < kNumPortraits; ++i) {
        // Portraits 0 and 1 belong to side 0, and 2 and 3 to side 1; even ones are the captain and
        // odd ones the outline. So i = 3 asks for side 1's outline. The order has to match
        // kImageNames.
        const s32 side = i < kAwayCaptain ? 0 : 1;
        const auto type = (i % 2) == 0 ? CaptainSidekickFilename::TYPE_CAPTAIN
                                       : CaptainSidekickFilename::TYPE_CAPTAIN_OUTLINE;
        char name[128];
        CaptainSidekickFilename::Build(type, name, sizeof(name), info->GetTeam(static_cast<short>(side)), side);
        BundleFileDirectoryEntry entry;
        // A missing or empty entry skips just this portrait; the others are still read.
        if (!bundle.GetFileInfo(name, &entry, false) || entry.nSize == 0) {
            zkPrintf("Error: portrait %s is not in %s; its image keeps the layout's picture\n", name,
                     kPortraitBundle);
            continue;
        }
        void* buffer = zkMalloc(entry.nSize, 32, true);
        bundle.ReadFile(name, buffer);
        // Entered above the scene's resource mark: the texture goes when the scene does.
        if (glTextureAdd(zkStringHash(name), buffer, entry.nSize))
            mTextureHandles[i] = glGetTexture(name);
        // The file buffer is released whether or not the texture was added.
        zkFree(buffer);
    }
    bundle.Close();
}

void SuperLoadingScene::DisplayCupInfo()
{
    TLSlide* slide = m_pFEPresentation != nullptr ? m_pFEPresentation->m_pActiveSlide : nullptr;
    TLTextInstance* texts[4];
    for (s32 i = 0; i < 4; ++i) {
        // All four texts are hidden before any early return, so a match without standings shows
        // none of the layout's placeholder text.
        texts[i] = FEFinder<TLTextInstance>::Find(slide, "Layer", kStatsNames[i]);
        if (texts[i] != nullptr)
            texts[i]->m_bVisible = false;
    }
    GameInfoManager* info = GameInfoManager::s_pInstance;
    if (info == nullptr || !info->IsInCupOrTournamentMode() || info->mDoingKnockout ||
        info->mCustomTournamentInfo.m_tournMode == TM_KNOCKOUT)
        return;

    TeamStats stats[8];
    for (s32 i = 0; i < 8; ++i)
        stats[i] = info->mPreviousTeamStats[i];
    s32 count = info->GetNumPlayingTeams();
    // Kept within 0 to 8 because stats and order hold eight entries each.
    count = count < 0 ? 0 : (count > 8 ? 8 : count);
    int order[8] = {};
    StatsTracker::GetSortedTeamStats(stats, count, order, count);
    for (s32 side = 0; side < 2; ++side) {
        const eTeamID team = info->GetTeam(static_cast<short>(side));
        // Both stay 0 when the team is not among the sorted ones, and the labels then show 0.
        s32 position = 0;
        u16 points = 0;
        for (s32 i = 0; i < count; ++i) {
            // order holds indices into stats, best rank first, so the rank shown is the place in
            // order plus one: a team found at i = 2 is shown as 3.
            if (stats[order[i]].mTeamIndex == team) {
                position = i + 1;
                points = stats[order[i]].mNumPoints;
                break;
            }
        }
        // Side 1 writes its rank to buffer 2 and its points to buffer 3.
        FillLabel(mStatsBuffers[side * 2], kStatsLength, FELocString(kRankLabel), position);
        FillLabel(mStatsBuffers[side * 2 + 1], kStatsLength, FELocString(kPointsLabel), points);
    }
    for (s32 i = 0; i < 4; ++i) {
        if (texts[i] == nullptr)
            continue;
        texts[i]->SetString(mStatsBuffers[i]);
        texts[i]->m_bVisible = true;
    }
}

void SuperLoadingScene::Update(f32 dt)
{
    BaseSceneHandler::Update(dt);
    // Read once the scene's resource context is open (it is from the first update on): the portraits are entered
    // above its mark and freed with the scene.
    if (!mbPortraitsRead) {
        // Set before the read, so a failed read is not tried again on every frame.
        mbPortraitsRead = true;
        LoadPortraits();
    }
    if (!mAlreadySwappedTextures) {
        // The swap waits for all four images together. The handle is written into the image's
        // texture resource, so that resource has to exist and be valid first; if one image is
        // missing from the layout, none is swapped.
        bool ready = true;
        for (TLImageInstance* image : mImageInstances)
            ready = ready && image != nullptr && image->m_pTextureResource != nullptr &&
                    image->m_pTextureResource->m_bValid;
        if (ready) {
            // A portrait that was not loaded is passed over and its image keeps the layout's
            // texture.
            for (s32 i = 0; i < kNumPortraits; ++i)
                if (mTextureHandles[i] != 0xFFFFFFFFu)
                    mImageInstances[i]->m_pTextureResource->m_glTextureHandle = mTextureHandles[i];
            mAlreadySwappedTextures = true;
        }
    }
    if (mbEnded || !IsActiveSlideOver(m_pFEPresentation))
        return;
    // Set before acting, so the state request or the pop below happens once, even if further
    // updates arrive while the slide stands at its end.
    mbEnded = true;
    if (mType == 0) {
        // The running streams are stopped before the stream buffers are set up anew, and the
        // loading music starts on the new set-up. The play state is requested last.
        AudioLoader::StopStreaming();
        Audio::ConfigureStreamBuffers(2);
        AudioLoader::PlayLoadLoopMusic();
        zkTaskManager::SetNextState(GAMESTATE_PLAY);
    } else if (mType == 1) {
        // Nothing after the pop touches the scene's members; keep it that way, as the pop takes
        // this scene off its stack.
        if (OverlayManager* overlays = OverlayManager::s_pInstance)
            overlays->Pop();
    } else {
        // Nobody said which stack it is on: it stays, reported once.
        zkPrintf("Error: the loading screen's type was never set (0 on the menu stack, 1 on the overlay stack); it "
                 "stays\n");
    }
}
