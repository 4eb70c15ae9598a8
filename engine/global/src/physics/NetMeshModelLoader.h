// Builds a goal-net cloth from its net model: every vertex index of every packet becomes a particle, every edge
// shared by two triangles of a strip a distance constraint, and every vertex on the open border a pinned
// particle. Lives only while the cloth is built.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/math/math.h"

class glModel;
struct glModelPacket;
class NetMesh;

class NetMeshModelLoader {
public:
    // The key of one model vertex. Keys are ordered by the packet's place in its model, then by the index, so
    // a packet's particles follow one another in index order whatever the packets' addresses.
    struct NetMeshVertex {
        const glModelPacket* mpPacket = nullptr;
        int mPacket = 0; // the packet's place in its model
        u16 mIndex = 0;  // vertex index within the packet
        mutable int mParticleIndex = 0;
        mutable bool mbIsConstrained = false;

        zkVector3 GetPosition() const;
        zkVector3 GetNormal() const;
        zkVector2 GetTextureCoord() const;
    };
    struct VertexCompare {
        s32 operator()(const NetMeshVertex& a, const NetMeshVertex& b) const;
    };
    // An edge of a packet's triangles; mpVertex1's index is not greater than mpVertex2's.
    struct NetMeshEdge {
        int mPacket = 0;
        const NetMeshVertex* mpVertex1 = nullptr;
        const NetMeshVertex* mpVertex2 = nullptr;
    };
    struct EdgeCompare {
        s32 operator()(const NetMeshEdge& a, const NetMeshEdge& b) const;
    };
    using VertexMap = zkAVLTreeSlotPool<NetMeshVertex, int, VertexCompare>;
    using EdgeMap = zkAVLTreeSlotPool<NetMeshEdge, int, EdgeCompare>; // value: triangles using the edge

    // Builds `net` from `model`, whose drawable has the name hash and the world matrix. A model the cloth
    // cannot be built from is reported and leaves Succeeded false.
    NetMeshModelLoader(NetMesh& net, u32 drawableHash, const glModel& model, const zkMatrix4& worldMatrix);
    virtual ~NetMeshModelLoader();
    NetMeshModelLoader(const NetMeshModelLoader&) = delete;
    NetMeshModelLoader& operator=(const NetMeshModelLoader&) = delete;

    bool Succeeded() const { return mbSucceeded; }

private:
    bool LoadGeometryFromModel();
    void ReadEdgesFromGeometryPacket(int packet);
    void AddTriangleFromGeometry(int packet, u16 a, u16 b, u16 c);
    void AddEdge(int packet, u16 a, u16 b);
    void ProcessEdges(int packet);
    bool CreateNetMeshFromVertexList();
    // The packet's problem that keeps it from becoming cloth, or null.
    const char* CheckPacket(const glModelPacket& packet) const;
    const NetMeshVertex* FindVertex(int packet, u16 index) const;

    NetMesh& m_NetMesh;
    u32 m_NetMeshDrawableObjectID;
    const glModel& m_Model;
    zkMatrix4 m_WorldMatrix;
    EdgeMap m_EdgeList{16, 16};
    VertexMap m_VertexList{16, 16};
    int m_NumParticles = 0;
    u16* m_TriStripIndices = nullptr;
    int m_CurrentTriStripIndex = 0;
    int m_NumTriStripIndices = 0;
    bool mbSucceeded = false;
};
