// The game's services for the goal-net cloths.
#include "global/src/physics/NetMeshHook.h"

#include "engine/global/src/eventman/zkEventManager.h"
#include "global/src/ai/GameEventData.h"
#include "global/src/ai/MatchScene.h"
#include "global/src/ai/cBall.h"
#include "global/src/ai/MatchView.h"
#include "global/src/gevent/GameEvents.h"
#include "global/src/physics/PhysicsAIBall.h"

namespace {

// Answers the goal-net cloths' questions by forwarding them to the match scene, the match view and
// the match ball's physics rules, and posts an event when the ball meets a net. One object without
// state serves every cloth; Install hands its address over, so it has to outlive them, which
// static storage gives.
GameNetMeshHook s_gameHook;

} // namespace

void GameNetMeshHook::Install()
{
    NetMesh::SetGameHook(&s_gameHook);
}

const glModel* GameNetMeshHook::FindNetModel(u32 drawableHash, zkMatrix4* worldMatrix)
{
    return g_matchScene.FindModel(drawableHash, worldMatrix);
}

void GameNetMeshHook::HideNetDrawable(u32 drawableHash)
{
    if (DrawableObject* drawable = g_matchScene.FindDrawable(drawableHash))
        g_matchScene.ShowDrawable(drawable, false);
}

zkVector3 GameNetMeshHook::GetUpVector()
{
    return g_matchView.UpVector();
}

bool GameNetMeshHook::IsBallOutsideNet(const zkVector3& position)
{
    return PhysicsAIBall::IsBallOutsideNet(position);
}

bool GameNetMeshHook::DidBallJustEnterNet(const zkVector3& oldPosition, const zkVector3& newPosition)
{
    return PhysicsAIBall::DidBallJustEnterNet(oldPosition, newPosition);
}

float GameNetMeshHook::GetBallRadius()
{
    // Without a ball or its body the radius is 0, not the default radius used by the in-net tests.
    return g_pBall != nullptr && g_pBall->m_pPhysicsBall != nullptr ? g_pBall->m_pPhysicsBall->GetRadius() : 0.0f;
}

void GameNetMeshHook::PostBallInNet(NetMesh* net)
{
    if (g_pEventManager == nullptr)
        return;
    Event* event = g_pEventManager->CreateValidEvent(GE_BALL_NETMESH, sizeof(Event) + sizeof(BallNetmeshEventData));
    if (event == nullptr)
        return;
    // The record is built in place behind the event header, hence the summed size above.
    BallNetmeshEventData* data = event->Construct<BallNetmeshEventData>();
    data->netMesh = net;
    if (g_pBall != nullptr)
        data->v3CollisionVelocity = g_pBall->m_v3Velocity;
}
