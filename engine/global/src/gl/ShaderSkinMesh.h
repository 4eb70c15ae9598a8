// The skinned mesh: bone and pose matrices per bone id, bone maps per packet group, the rest-pose vertices, skin
// pairs, stitching and morph targets. The model loader's skin data builds it (glx_MakeSkinMesh), which checks
// every count and index first; the back end's skinning (AttachSkinData, StitchModel) deforms and prepares it.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/gl/GLSkinMesh.h"
#include "engine/global/src/gl/glModel.h"

// A rest-pose vertex: its position and its normal as three signed bytes with 6 fractional bits (and a pad byte).
struct SkinVertex {
    zkVector3 position;
    s8 packed_normal[4];
};

// Weight of a vertex on the bone of its pair list: raw / 65535.
struct SkinPair {
    u16 vertexIndex;
    u16 vertexWeight;
};

// A morph target's move of one software vertex at full weight.
struct MorphDelta {
    zkVector3 delta;
    s32 index;
};

// One bone's skin record in a GLUD_Skin block: the register it loads and its pose matrix as three rows of four
// (column vectors).
struct GLSkinUserData {
    s32 reg;
    f32 mat[3][4];
};
static_assert(sizeof(GLSkinUserData) == 52);

class ShaderSkinMesh : public GLSkinMesh {
public:
    using BoneMap = zkAVLTree<u32, u32>;             // bone id -> bone index (matrix slot)
    using MatrixMap = zkAVLTree<u32, zkMatrix4>;     // bone id -> matrix

    static constexpr int kMaxMorphs = 8;
    static constexpr int kSharedMorphVerts = 3072;
    // Bone indices of a hardware-skinned packet: GX's position-matrix slots 1 to 9.
    static constexpr u32 kMaxStitchBone = 8;

    ShaderSkinMesh();
    ~ShaderSkinMesh() override;
    ShaderSkinMesh(const ShaderSkinMesh&) = delete;
    ShaderSkinMesh& operator=(const ShaderSkinMesh&) = delete;

    // Set-up (the builder). The mesh keeps its own copies of everything it is given.
    void SetSoftwareVertices(int count, const SkinVertex* vertices);
    void AppendSkinPairList(u32 count, const SkinPair* pairs);
    void AppendStitchingInfo(int packetIndex, int packetCount, int indexCount, const u8* indices);
    // The morphs: ids and delta counts of `numMorphs` morphs (set it first), then all their deltas back to back.
    void SetMorphIDs(const u32* ids);
    void SetMorphNumDeltas(const u32* counts);
    void SetMorphDeltas(u32 count, const MorphDelta* deltas);
    // A new bone map, appended to the ring; the mesh owns it.
    BoneMap* AppendBoneMap();

    void ConnectToPose(cPoseAccumulator* pose) override;
    void Pose(const cPoseAccumulator& pose) override;
    void PrepareToRender(u32 program, const zkMatrix4* reflection) override;
    const zkMatrix4* GetPoseMatrix(u32 boneID) override;
    u32 GetPoseMatrices(GLSkinMeshMatrix* out, u32 capacity) override;
    u32 GetNumPoseMatrices() override;
    void SetPoseMatrices(u32 count, const GLSkinMeshMatrix* matrices) override;

    // A GLUD_Skin block in frame memory for the bones of the map: their count, then one GLSkinUserData per bone
    // in ascending bone id. Null when no memory was had.
    GLUserBlock* MakeUserData(BoneMap& boneMap);

    // The back end's half (glxSkin.cpp): skins the software-skinned packets and prepares every packet, and
    // writes the bone slots into the hardware-skinned packets' display lists (once).
    void AttachSkinData(u32 program, const zkMatrix4* reflection);
    void StitchModel();
    // True when the packet is skinned by the graphics processor (its raster state has GLS_SolidOffset).
    static bool IsHardwareSkinned(const glModelPacket& packet);

    struct BoneMapList {
        BoneMapList* next;
        BoneMap* boneMap;
    };
    struct SkinPairList {
        SkinPairList* next;
        u32 num;
        SkinPair* pairs;
    };

    MatrixMap boneMatrices;
    MatrixMap poseMatrices;
    BoneMapList* boneMaps = nullptr;  // ring, held by its last entry
    int numBaseVerts = 0;
    int numSoftwareVerts = 0;
    SkinVertex* softwareVertices = nullptr;
    zkVector3* tempNormals = nullptr;
    zkMatrix4* tempMatrices = nullptr;
    u32 numTempMatrices = 0;
    SkinPairList* skinPairs = nullptr; // ring, held by its last entry
    u8** stitchArray = nullptr;
    int* stitchLengths = nullptr;
    int numPackets = 0;
    int numMorphs = 0;
    u32* morphIDs = nullptr;
    u32* morphNumDeltas = nullptr;
    MorphDelta* morphData = nullptr;
    u32 numMorphDeltas = 0;
    zkVector3* morphBuffer = nullptr;
    f32 morphWeights[kMaxMorphs] = {};

private:
    void ApplyMorphs();
    void CopyUserData(const u32& boneID, u32* boneIndex);

    GLSkinUserData* m_Bone = nullptr; // the next record MakeUserData fills
};

// The back end's skinned mesh from a skin-data container (header included) and its model array: null, after an
// "Error: " line, when either is missing or the skin data is malformed. Destroy it with glDeleteObject.
GLSkinMesh* glx_MakeSkinMesh(void* skinData, glModel* model);
