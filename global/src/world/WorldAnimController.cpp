// World objects' clip players and the store of their animation sets.
#include "global/src/world/WorldAnimController.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/sanim/SAnim.h"

namespace {

// Plays named clips for a world object and keeps the sets they come from. SetAnimation finds a
// clip by hash and builds a pose tree for it, which Update and the time calls then work on;
// without a tree they do nothing or return 0. Sets hold raw clip pointers that the manager
// destroys, so a controller must not go on using a clip after that.
void DestroyClips(AnimationSet& set)
{
    for (auto& [hash, clip] : set.mClips)
        if (clip != nullptr)
            clip->Destroy();
    set.mClips.clear();
}

} // namespace

WorldAnimController::~WorldAnimController()
{
    delete m_pPoseTree;
}

void WorldAnimController::Update(f32 dt)
{
    if (m_pPoseTree != nullptr)
        m_pPoseTree->Update(dt * m_fSpeed);
}

void WorldAnimController::SetAnimation(const char* name, ePlayMode mode)
{
    if (m_pAnimationSet == nullptr || name == nullptr)
        return;
    const u32 hash = zkStringLowerHash(name);
    for (const auto& [clipHash, clip] : m_pAnimationSet->mClips) {
        // An entry without a clip is passed over, so a later one with the same hash can still
        // match.
        if (clipHash != hash || clip == nullptr)
            continue;
        // Asking for the clip already playing also builds a new tree.
        delete m_pPoseTree;
        m_pPoseTree = new cPN_SAnimController(clip, nullptr, mode, nullptr, 0, false);
        return;
    }
}

f32 WorldAnimController::GetAnimationTime() const
{
    return m_pPoseTree != nullptr ? m_pPoseTree->GetTime() : 0.0f;
}

void WorldAnimController::SetAnimationTime(f32 t)
{
    if (m_pPoseTree != nullptr)
        m_pPoseTree->SetTime(t);
}

f32 WorldAnimController::GetAnimationDuration() const
{
    const cSAnim* clip = m_pPoseTree != nullptr ? m_pPoseTree->GetSAnim() : nullptr;
    return clip != nullptr ? clip->GetDuration() : 0.0f;
}

WorldAnimManager::~WorldAnimManager()
{
    for (auto& [hash, set] : m_animationSetMap)
        DestroyClips(*set);
}

bool WorldAnimManager::AddAnimationSet(u32 hash, std::unique_ptr<AnimationSet> set)
{
    if (set == nullptr)
        return false;
    if (m_animationSetMap.count(hash) != 0) {
        // Freeing the set alone would leak its clips, since it holds them by raw pointer.
        DestroyClips(*set);
        return false;
    }
    m_animationSetMap.emplace(hash, std::move(set));
    return true;
}

const AnimationSet* WorldAnimManager::FindAnimationSet(u32 hash) const
{
    auto it = m_animationSetMap.find(hash);
    return it != m_animationSetMap.end() ? it->second.get() : nullptr;
}
