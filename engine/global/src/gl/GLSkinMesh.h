// Skinned meshes as the game holds them: a model whose vertices follow the bones of a skeleton, posed from a pose
// accumulator every frame and prepared for drawing before the model is attached to a view.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/qorra/src/platmath/platvmath.h"

class glModel;
class cPoseAccumulator;

// One bone's pose matrix: the unit in which replays read and write poses.
struct GLSkinMeshMatrix {
    u32 boneID;
    zkMatrix4 matrix;
};

class GLSkinMesh {
public:
    virtual ~GLSkinMesh();
    virtual void ConnectToPose(cPoseAccumulator* pose) = 0;
    // The pose matrices and morph weights from the accumulator's built node matrices.
    virtual void Pose(const cPoseAccumulator& pose) = 0;
    // Applies the morphs and skins the mesh for this frame: `program` (0xFFFFFFFF keeps each packet's own) and
    // the reflection matrix (null: the identity) go on every packet.
    virtual void PrepareToRender(u32 program, const zkMatrix4* reflection) = 0;
    // The bone's pose matrix, or null when it has none.
    virtual const zkMatrix4* GetPoseMatrix(u32 boneID) = 0;
    // Writes up to `capacity` pose matrices in ascending bone id; returns how many were written.
    virtual u32 GetPoseMatrices(GLSkinMeshMatrix* out, u32 capacity) = 0;
    virtual u32 GetNumPoseMatrices() = 0;
    // Sets the pose matrix of each listed bone the skin has; other bones are ignored.
    virtual void SetPoseMatrices(u32 count, const GLSkinMeshMatrix* matrices) = 0;

    glModel* pModel = nullptr;
};
