// The game's services for the goal-net cloths: the world's net drawables, the camera's up vector, the ball's
// goal-mouth tests and radius, and the ball-in-net event.
#pragma once

#include "engine/global/src/physics/NetMesh.h"

class GameNetMeshHook : public NetMeshGameHook {
public:
    const glModel* FindNetModel(u32 drawableHash, zkMatrix4* worldMatrix) override;
    void HideNetDrawable(u32 drawableHash) override;
    zkVector3 GetUpVector() override;
    bool IsBallOutsideNet(const zkVector3& position) override;
    bool DidBallJustEnterNet(const zkVector3& oldPosition, const zkVector3& newPosition) override;
    float GetBallRadius() override;
    // Event 43 with this cloth and the match ball's velocity.
    void PostBallInNet(NetMesh* net) override;

    // Installs the game's hook (the physics loader does before it builds the cloths).
    static void Install();
};
