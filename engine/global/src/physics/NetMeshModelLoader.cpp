// The net model loader: particles, distance constraints, pins and strip indices from a model's packets.
#include "engine/global/src/physics/NetMeshModelLoader.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/physics/NetMesh.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Streams by their place in a packet's stream array, and the bytes each element is read from.
constexpr int kPositionStream = 0, kNormalStream = 1, kTextureStream = 3;
constexpr u32 kPositionBytes = 12, kNormalBytes = 3, kTextureBytes = 4;
// Strip indices are 16-bit.
constexpr int kMaxParticles = 65535;

const u8* Element(const glModelPacket& packet, int stream, u16 index)
{
    const glModelStream& s = packet.streams[stream];
    return static_cast<const u8*>(s.address) + static_cast<size_t>(index) * s.stride;
}

const u16* PacketIndices(const glModelPacket& packet)
{
    return dlGetStruct(packet.indexBuffer)->indices;
}

template <typename T>
s32 Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

zkVector3 NetMeshModelLoader::NetMeshVertex::GetPosition() const
{
    f32 f[3];
    // Copied as bytes, since the stream's stride need not keep an element aligned for a float.
    std::memcpy(f, Element(*mpPacket, kPositionStream, mIndex), sizeof(f));
    return {{{f[0], f[1], f[2]}}};
}

zkVector3 NetMeshModelLoader::NetMeshVertex::GetNormal() const
{
    s8 b[3];
    std::memcpy(b, Element(*mpPacket, kNormalStream, mIndex), sizeof(b));
    // Signed bytes with 64 as 1.0, so the range is -2 to just under 2.
    return {{{b[0] / 64.0f, b[1] / 64.0f, b[2] / 64.0f}}};
}

zkVector2 NetMeshModelLoader::NetMeshVertex::GetTextureCoord() const
{
    s16 st[2];
    std::memcpy(st, Element(*mpPacket, kTextureStream, mIndex), sizeof(st));
    return {{{st[0] / 1024.0f, st[1] / 1024.0f}}};
}

// Orders by packet, then index, the same order in which LoadGeometryFromModel numbers the
// vertices. The strip indices rely on the tree walk keeping it; changing it would detach them from
// their particles.
s32 NetMeshModelLoader::VertexCompare::operator()(const NetMeshVertex& a, const NetMeshVertex& b) const
{
    const s32 packet = Order(a.mPacket, b.mPacket);
    return packet != 0 ? packet : Order(a.mIndex, b.mIndex);
}

// Reads the indices through the vertex pointers, so both must be set before an edge is added or
// compared.
s32 NetMeshModelLoader::EdgeCompare::operator()(const NetMeshEdge& a, const NetMeshEdge& b) const
{
    if (const s32 packet = Order(a.mPacket, b.mPacket); packet != 0)
        return packet;
    if (const s32 first = Order(a.mpVertex1->mIndex, b.mpVertex1->mIndex); first != 0)
        return first;
    return Order(a.mpVertex2->mIndex, b.mpVertex2->mIndex);
}

NetMeshModelLoader::NetMeshModelLoader(NetMesh& net, u32 drawableHash, const glModel& model,
                                       const zkMatrix4& worldMatrix)
    : m_NetMesh(net), m_NetMeshDrawableObjectID(drawableHash), m_Model(model), m_WorldMatrix(worldMatrix)
{
    mbSucceeded = LoadGeometryFromModel();
}

NetMeshModelLoader::~NetMeshModelLoader()
{
    // Edges go first because their keys point into the vertex entries.
    m_EdgeList.Clear();
    m_VertexList.Clear();
    zkFree(m_TriStripIndices);
}

// Returns null for a usable packet, else the reason for the caller's message. The texture stream
// is at place 3, so a packet needs at least four streams.
const char* NetMeshModelLoader::CheckPacket(const glModelPacket& packet) const
{
    const DisplayList* list = dlGetStruct(packet.indexBuffer);
    if (list == nullptr || list->indices == nullptr)
        return "a packet's index data is not a display list";
    if (packet.streams == nullptr || packet.numStreams <= kTextureStream)
        return "a packet lacks its position, normal or texture-coordinate stream";
    const glModelStream& pos = packet.streams[kPositionStream];
    const glModelStream& normal = packet.streams[kNormalStream];
    const glModelStream& uv = packet.streams[kTextureStream];
    if (pos.address == nullptr || normal.address == nullptr || uv.address == nullptr || pos.stride < kPositionBytes ||
        normal.stride < kNormalBytes || uv.stride < kTextureBytes)
        return "a packet lacks its position, normal or texture-coordinate stream";
    return nullptr;
}

bool NetMeshModelLoader::LoadGeometryFromModel()
{
    const int numPackets = static_cast<int>(m_Model.numPackets & 0xFFFFu);
    const char* problem = numPackets > 0 && m_Model.packets == nullptr ? "the model has no packets" : nullptr;
    int particles = 0;
    // All packets are checked before anything is allocated or the shared texture handle is
    // changed, so a bad model is refused as a whole.
    for (int k = 0; k < numPackets && problem == nullptr; ++k) {
        const glModelPacket& packet = m_Model.packets[k];
        problem = CheckPacket(packet);
        if (problem != nullptr)
            break;
        m_NumTriStripIndices += packet.numVertices;
        const u16* indices = PacketIndices(packet);
        // A packet takes its largest index + 1 particles, not the number of different indices: 0,
        // 1, 2, 5 take six. Unused places are kept so that index plus base still finds the
        // particle.
        if (packet.numVertices > 0)
            particles += *std::max_element(indices, indices + packet.numVertices) + 1;
        // At most 65535 particles means the largest index is 65534, so the base added below cannot
        // overflow 16 bits.
        if (particles > kMaxParticles)
            problem = "the model has more vertices than 16-bit strip indices reach";
    }
    if (problem == nullptr && particles == 0)
        problem = "the model has no vertices";
    if (problem != nullptr) {
        zkPrintf("Error: goal net 0x%08x: %s; the net is not animated\n", m_NetMeshDrawableObjectID, problem);
        return false;
    }

    m_CurrentTriStripIndex = 0;
    m_TriStripIndices = static_cast<u16*>(zkMalloc(sizeof(u16) * static_cast<size_t>(std::max(m_NumTriStripIndices, 1)), 8));
    std::fill(m_TriStripIndices, m_TriStripIndices + m_NumTriStripIndices, u16{0xFFFF});
    for (int k = 0; k < numPackets; ++k) {
        const glModelPacket& packet = m_Model.packets[k];
        const int base = m_NumParticles;
        const u16* indices = PacketIndices(packet);
        int largest = -1;
        for (int i = 0; i < packet.numVertices; ++i) {
            // Packet indices start again at 0, so they are moved past the earlier packets'
            // particles: index 2 with base 10 becomes 12.
            m_TriStripIndices[m_CurrentTriStripIndex++] = static_cast<u16>(indices[i] + base);
            largest = std::max<int>(largest, indices[i]);
        }
        NetMesh::sNetTextureHandle = packet.state.texture[GLTT_Diffuse];
        for (int v = 0; v <= largest; ++v) {
            NetMeshVertex key;
            key.mpPacket = &packet;
            key.mPacket = k;
            key.mIndex = static_cast<u16>(v);
            key.mParticleIndex = m_NumParticles;
            m_VertexList.Add(key, m_NumParticles);
            ++m_NumParticles;
        }
        // The packet's vertices must be in the tree by now, since AddEdge looks them up and drops
        // an edge whose ends are not found.
        ReadEdgesFromGeometryPacket(k);
    }
    return CreateNetMeshFromVertexList();
}

void NetMeshModelLoader::ReadEdgesFromGeometryPacket(int packet)
{
    const glModelPacket& p = m_Model.packets[packet];
    // Packets of other primitive types still give particles, but no edges, and so neither pins nor
    // distance constraints.
    if (p.primType != GLP_TriStrip)
        return;
    const u16* indices = PacketIndices(p);
    // Each index from the third on closes a triangle with the two before it, so n indices give n -
    // 2. The strip's alternating winding does not matter, as edges are stored without direction.
    for (int i = 2; i < p.numVertices; ++i)
        AddTriangleFromGeometry(packet, indices[i - 2], indices[i - 1], indices[i]);
    ProcessEdges(packet);
}

void NetMeshModelLoader::AddTriangleFromGeometry(int packet, u16 a, u16 b, u16 c)
{
    // The strip's degenerate joins.
    if (a == b || b == c || c == a)
        return;
    AddEdge(packet, a, b);
    AddEdge(packet, b, c);
    AddEdge(packet, c, a);
}

// Returns the key stored in the tree, not a copy, so that edges share one vertex and see its pin
// flag and particle index. The probe needs only the two fields that VertexCompare reads.
const NetMeshModelLoader::NetMeshVertex* NetMeshModelLoader::FindVertex(int packet, u16 index) const
{
    NetMeshVertex probe;
    probe.mPacket = packet;
    probe.mIndex = index;
    for (const VertexMap::Entry* e = m_VertexList.m_Root; e != nullptr;) {
        const s32 order = m_VertexList.m_Compare(probe, e->key);
        if (order == 0)
            return &e->key;
        e = VertexMap::CastUp(order < 0 ? e->node.left : e->node.right);
    }
    return nullptr;
}

void NetMeshModelLoader::AddEdge(int packet, u16 a, u16 b)
{
    NetMeshEdge edge;
    edge.mPacket = packet;
    // The smaller index goes first, so a shared edge met as 1-2 and as 2-1 gives the same key.
    edge.mpVertex1 = FindVertex(packet, std::min(a, b));
    edge.mpVertex2 = FindVertex(packet, std::max(a, b));
    if (edge.mpVertex1 == nullptr || edge.mpVertex2 == nullptr)
        return;
    // The value counts the triangles on an edge: a new edge starts at 1, and one already present
    // is raised through the returned pointer.
    if (int* count = m_EdgeList.Add(edge, 1))
        ++*count;
}

void NetMeshModelLoader::ProcessEdges(int packet)
{
    for (zkAVLTreeIterator<EdgeMap::Entry> it(m_EdgeList); !it.IsDone(); it.Next()) {
        const EdgeMap::Entry* e = it.GetEntry();
        // An edge with a single triangle lies on the packet's border, and both of its ends get
        // pinned. In the strip 0, 1, 2, 3 only edge 1-2 is shared, so the other four edges pin all
        // four vertices. The tree holds all packets read so far, hence the packet test.
        if (e->key.mPacket == packet && e->value == 1)
            e->key.mpVertex1->mbIsConstrained = e->key.mpVertex2->mbIsConstrained = true;
    }
}

bool NetMeshModelLoader::CreateNetMeshFromVertexList()
{
    // The pins are counted first because Allocate fixes the capacities. The edge count is an upper
    // bound, since border edges are left out below.
    int constrained = 0;
    for (zkAVLTreeIterator<VertexMap::Entry> it(m_VertexList); !it.IsDone(); it.Next())
        constrained += it.GetEntry()->key.mbIsConstrained ? 1 : 0;
    NetMesh& net = m_NetMesh;
    if (!net.Allocate(static_cast<int>(m_VertexList.CountElements()), static_cast<int>(m_EdgeList.CountElements()),
                      constrained)) {
        zkPrintf("Error: goal net 0x%08x: the cloth's arrays could not be made; the net is not animated\n",
                 m_NetMeshDrawableObjectID);
        return false;
    }
    for (zkAVLTreeIterator<VertexMap::Entry> it(m_VertexList); !it.IsDone(); it.Next()) {
        const NetMeshVertex& v = it.GetEntry()->key;
        const int n = net.m_NumParticles;
        zkVector3 position, normal;
        zkMultPosVectorMatrix(position, v.GetPosition(), m_WorldMatrix);
        // Normals take the direction transform, so the world matrix's position does not shift
        // them.
        zkMultDirVectorMatrix(normal, v.GetNormal(), m_WorldMatrix);
        const zkVector2 uv = v.GetTextureCoord();
        net.m_v3Position[n] = position;
        net.m_v3Normal[n] = normal;
        net.m_v2TextureCoords[n] = {zkFloatToInt<s16>(uv.x * 1024.0f), zkFloatToInt<s16>(uv.y * 1024.0f)};
        ++net.m_NumParticles;
        if (v.mbIsConstrained)
            net.SetPositionConstraint(n, position);
        // Written into a key inside the tree, which is harmless to its order because VertexCompare
        // does not read this field. The edge loop below needs it.
        v.mParticleIndex = n;
    }
    for (zkAVLTreeIterator<EdgeMap::Entry> it(m_EdgeList); !it.IsDone(); it.Next()) {
        const EdgeMap::Entry* e = it.GetEntry();
        // Both ends of a border edge are pinned, so a distance constraint there would have nothing
        // to hold.
        if (e->value <= 1)
            continue;
        // The rest length is measured in model space while the particles are in world space, so
        // the two agree only for a world matrix without scale.
        const zkVector3 a = e->key.mpVertex1->GetPosition(), b = e->key.mpVertex2->GetPosition();
        const float length = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
        net.SetDistanceConstraint(e->key.mpVertex1->mParticleIndex, e->key.mpVertex2->mParticleIndex, length);
    }
    // The cloth takes its own copy; the loader's array is freed with the loader.
    net.SetTriStripIndices(m_NumTriStripIndices, m_TriStripIndices);
    return true;
}
