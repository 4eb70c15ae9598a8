// Motion trail stand-in.
#include "global/src/world/BlurManager.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkString.h"

#include <algorithm>

namespace {
// The live trails; whatever is left is freed when the program ends.
struct Handlers : std::vector<BlurHandler*> {
    ~Handlers()
    {
        for (BlurHandler* h : *this)
            delete h;
    }
} sHandlers;
} // namespace

BlurHandler::BlurHandler(u32 textureID, float lineWidth, int maxPoints, bool additive)
    : m_fLineWidth(lineWidth), muTextureID(textureID), mnMaxPoints(std::max(maxPoints, 1)), mbAdditive(additive)
{
}

void BlurHandler::Die(float timeToDie)
{
    zkCallTrace::Record("BlurHandler::Die", timeToDie);
    mbDying = true;
    mfTimeToDie = std::max(timeToDie, 0.0f);
}

void BlurHandler::AddViewOrientedPoint(const zkVector3& position, const zkVector3& forward)
{
    if (static_cast<int>(mPoints.size()) >= mnMaxPoints) {
        mPoints.erase(mPoints.begin());
        mForwards.erase(mForwards.begin());
    }
    mPoints.push_back(position);
    mForwards.push_back(forward);
}

BlurHandler* BlurManager::GetNewHandler(const char* textureName, float lineWidth, int maxPoints, bool additive)
{
    BlurHandler* h =
        new BlurHandler(zkStringLowerHash(textureName != nullptr ? textureName : ""), lineWidth, maxPoints, additive);
    sHandlers.push_back(h);
    return h;
}

void BlurManager::DestroyHandler(BlurHandler* handler, float timeToDie)
{
    const auto it = std::find(sHandlers.begin(), sHandlers.end(), handler);
    if (it == sHandlers.end())
        return;
    handler->Die(timeToDie);
    if (timeToDie > 0.0f)
        return;
    delete handler;
    sHandlers.erase(it);
}

void BlurManager::Update(float dt)
{
    zkCallTrace::Record("BlurManager::Update", dt);
    std::erase_if(sHandlers, [dt](BlurHandler* h) {
        if (!h->mbDying)
            return false;
        h->mfTimeToDie -= dt;
        if (h->mfTimeToDie > 0.0f)
            return false;
        delete h;
        return true;
    });
}

size_t BlurManager::GetNumHandlers()
{
    return sHandlers.size();
}

void BlurManager::Shutdown()
{
    zkCallTrace::Record("BlurManager::Shutdown");
    for (BlurHandler* h : sHandlers)
        delete h;
    sHandlers.clear();
}
