// Render lists: insertion in the five sort modes, the walk with its change flags, clearing and compaction.
#include "engine/global/src/gl/glRenderList.h"

#include "engine/global/src/core/zkConvert.h"
#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glModify.h"
#include "engine/global/src/gl/glRenderBuffer.h"
#include "engine/qorra/src/glPlat/glplat.h"

#include <cassert>
#include <cstdint>
#include <new>

namespace {

constexpr u32 kPoolBlock = 16;

// Comparing instead of subtracting keeps unsigned handles from wrapping: 0 against 0xFFFFFFFF
// gives -1.
template <typename T>
s32 Order(T a, T b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}

// C++ leaves < on unrelated pointers unspecified, so packets are ordered by their integer
// addresses.
uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

bool SceneViewBlocked(eGLView view)
{
    return view < GLV_FrontEnd && glRenderBuffer.BlocksSceneViews();
}

// The walker's memory of the last packet sent, and the change flags of the next one against it.
class PacketCallbackManager {
public:
    // Compares the packet with the remembered one and then overwrites the memory, so call it once
    // per packet in sending order; a second call with the same packet would report almost no
    // changes.
    u32 Flags(const glModelPacket& p)
    {
        const glStateBundle& s = p.state;
        u32 flags = glv_Packet;
        bool textures = false;
        // The loop runs through all slots even after a difference is found, because each handle
        // must be remembered for the next packet.
        for (u32 i = 0; i < GLTT_Num; ++i) {
            textures = textures || s.texture[i] != m_texture[i];
            m_texture[i] = s.texture[i];
        }
        if (s.program != m_program)
            flags |= glv_ProgramChanged | glv_TextureChanged | glv_TexConfigChanged;
        if (s.texconfig != m_texconfig)
            flags |= glv_TextureChanged | glv_TexConfigChanged;
        if (textures)
            flags |= glv_TextureChanged;
        if (s.raster != m_raster)
            flags |= glv_RasterChanged;
        if (s.texturestate != m_texturestate)
            flags |= glv_TextureStateChanged;
        if (s.matrix != m_matrix)
            flags |= glv_MatrixChanged;
        if (StreamsDiffer(p))
            flags |= glv_StreamsChanged;
        // A packet without user data is still flagged when the one before it had some, so the
        // callback sees that the data ended. With data, none, none, the first two packets are
        // flagged and the third is not.
        if (p.userData != nullptr || m_bHadUserData)
            flags |= glv_UserDataChanged;
        if (s.userStateKey != m_userStateKey)
            flags |= glv_UserStateKeyChanged;
        if (p.materialset != m_materialset)
            flags |= glv_MaterialChanged;
        m_program = s.program;
        m_texconfig = s.texconfig;
        m_raster = s.raster;
        m_texturestate = s.texturestate;
        m_matrix = s.matrix;
        m_numStreams = p.numStreams;
        m_streams = p.streams;
        m_bHadUserData = p.userData != nullptr;
        m_userStateKey = s.userStateKey;
        m_materialset = p.materialset;
        return flags;
    }

private:
    // Only the count and the stream addresses are compared. The previous packet's stream array is
    // read here, so it must stay alive during the walk; at the start the count is 0, so the null
    // m_streams is never indexed.
    bool StreamsDiffer(const glModelPacket& p) const
    {
        if (p.numStreams != m_numStreams)
            return true;
        if (p.streams == m_streams)
            return false;
        for (u32 i = 0; i < p.numStreams; ++i)
            if (p.streams[i].address != m_streams[i].address)
                return true;
        return false;
    }

    u32 m_program = 0xFFFFFFFFu;
    u32 m_raster = 0xFFFFFFFFu;
    u64 m_texturestate = 0x00000000FFFFFFFFull;
    u32 m_matrix = 0xFFFFFFFFu;
    // A bundle's texconfig is a u8 and can't equal this, so the first packet of a walk always
    // reports its textures and texconfig.
    u32 m_texconfig = 0xFFFFFFFFu;
    bool m_bHadUserData = true; // the first packet of a walk always reports its user data
    u32 m_numStreams = 0;
    const glModelStream* m_streams = nullptr;
    u32 m_texture[GLTT_Num] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    u32 m_userStateKey = 0xFFFFFFFFu;
    u32 m_materialset = 0xFFFFFFFFu;
};

// The memory is shared by the trees of one walk, so the first packet of a tree is compared with
// the last one sent from the trees before it. An empty tree sends no batch start.
template <typename Tree, typename KeyOf>
void WalkTree(Tree& tree, eGLView view, glViewPacketCallback cb, PacketCallbackManager& memory, KeyOf keyOf)
{
    if (tree.m_Root == nullptr)
        return;
    cb(view, glv_BatchStart, nullptr);
    for (zkAVLTreeIterator<typename Tree::Entry> it(tree); !it.IsDone(); it.Next()) {
        const glModelPacket* packet = keyOf(it.GetEntry()->key);
        const u32 flags = memory.Flags(*packet);
        for (u32 n = it.GetEntry()->value; n > 0; --n)
            cb(view, flags, packet);
    }
}

} // namespace

s32 GLTexturePacketCompare::operator()(const glModelPacket* a, const glModelPacket* b) const
{
    if (s32 c = Order(a->state.program, b->state.program))
        return c;
    if (s32 c = Order(a->state.texconfig, b->state.texconfig))
        return c;
    if (s32 c = Order(a->state.texture[GLTT_Diffuse], b->state.texture[GLTT_Diffuse]))
        return c;
    if (s32 c = Order(Address(a->userData), Address(b->userData)))
        return c;
    // With the address as the last key, two entries compare equal only when they are the same
    // packet, so different packets with equal state never share a use count.
    return Order(Address(a), Address(b));
}

s32 GLDepthPacketCompare::operator()(const DepthPacketPair& a, const DepthPacketPair& b) const
{
    // Swapping the operands gives the descending order: for keys 500 and 200, Order(200, 500) is
    // -1 and 500 comes first.
    if (s32 c = Order(b.sortKey, a.sortKey))
        return c;
    return Order(Address(a.packet), Address(b.packet));
}

u32 gl_DepthSortKey(f32 z, f64 scale)
{
    // At scale 100 a z of -12.5 gives 1250. A positive z gives a negative number that reads as a
    // very large key, so it comes first in the walk: 1 becomes 0xFFFFFF9C.
    return static_cast<u32>(zkFloatToInt<s32>(-static_cast<f64>(z) * scale));
}

GLRenderList::GLRenderList(eGLView v, eGLViewSort mode)
    : view(v), sortMode(mode), depthPacketTree(kPoolBlock, kPoolBlock), packetPool(kPoolBlock, kPoolBlock)
{
    SlotPoolBase::BaseAddNewBlock(&packetPool, BasicSlotPool<GLPacketNode>::kEntrySize);
    for (GLTexturePacketTree*& tree : texPacketTree) {
        tree = static_cast<GLTexturePacketTree*>(zkMalloc(sizeof(GLTexturePacketTree), 8, false));
        new (tree) GLTexturePacketTree(kPoolBlock, kPoolBlock);
    }
}

GLRenderList::~GLRenderList()
{
    Clear();
    for (GLTexturePacketTree* tree : texPacketTree) {
        tree->~GLTexturePacketTree();
        zkFree(tree);
    }
}

bool GLRenderList::AttachModel(const glModel* model, u32 slot)
{
    assert(!mbWalking && "Attach to a view while its list is being walked?");
    if (model == nullptr || SceneViewBlocked(view))
        return true;
    for (u32 i = 0; i < model->numPackets; ++i) {
        const glModelPacket* packet = &model->packets[i];
        switch (sortMode) {
        case GLVSort_Texture:
            // The result of gl_Modify replaces the packet only when it is not null. Nothing is
            // inserted here: glplatAttachPacket gets the packet, and AttachTexturePacket is what
            // fills the trees.
            if (gl_ModifyGetNum() > 0)
                if (const glModelPacket* copy = gl_Modify(packet))
                    packet = copy;
            glplatAttachPacket(view, slot, packet);
            break;
        case GLVSort_TransformedDepth:
        case GLVSort_TransformedMatrixDepth:
            AttachDepth(packet);
            break;
        case GLVSort_None:
        case GLVSort_Reverse: {
            const glModelPacket* stored = glplatModifyPacket(view, packet);
            if (stored == nullptr)
                break; // a hook that gives no packet stores nothing
            GLPacketNode* node = packetPool.Allocate();
            node->packet = stored;
            if (sortMode == GLVSort_None)
                zkDLRingAddEnd(packetList, node);
            else
                zkDLRingAddStart(packetList, node);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

void GLRenderList::AttachDepth(const glModelPacket* packet)
{
    zkMatrix4 viewm;
    glViewGetViewMatrix(view, viewm);
    zkVector3 p = {};
    u32 key = 0;
    if (sortMode == GLVSort_TransformedDepth) {
        // The first element of the first stream, read as a position; a packet without streams sorts at the eye.
        if (packet->numStreams > 0 && packet->streams != nullptr && packet->streams[0].address != nullptr)
            p = *static_cast<const zkVector3*>(packet->streams[0].address);
        zkMultPosVectorMatrix(p, p, viewm);
        key = gl_DepthSortKey(p.z, 2147483648.0);
    } else {
        zkMatrix4 m;
        glGetMatrix(packet->state.matrix, m);
        // Only the matrix's translation counts, so packets with the same matrix get the same depth
        // whatever their vertices are.
        zkMultPosVectorMatrix(p, m.GetTranslation(), viewm);
        // The low 12 bits hold the insert number, and the depth keeps its low 20 bits above it. A
        // z of -12.5 gives 1250 = 0x4E2, so with insert number 2 the key is 0x4E2002. At equal
        // depth the higher number is walked first, until it wraps after 4096 packets.
        key = (gl_DepthSortKey(p.z, 100.0) << 12) | (uDepthInsertNumber & 0xFFFu);
        ++uDepthInsertNumber;
    }
    const DepthPacketPair pair = {key, packet};
    if (u32* count = depthPacketTree.Add(pair, 1u))
        ++*count;
}

void GLRenderList::AttachTexturePacket(u32 slot, const glModelPacket* packet)
{
    assert(!mbWalking && "Attach to a view while its list is being walked?");
    if (packet == nullptr || SceneViewBlocked(view))
        return;
    if (u32* count = texPacketTree[slot < kSlots ? slot : kSlots - 1]->Add(packet, 1u))
        ++*count;
}

void GLRenderList::Iterate(eGLView v, glViewPacketCallback cb)
{
    if (cb == nullptr)
        return;
    // The attach methods assert on this flag, so a callback must not add packets to the list it is
    // being called from.
    mbWalking = true;
    PacketCallbackManager memory;
    const auto packetOf = [](const glModelPacket* p) { return p; };
    const auto pairPacket = [](const DepthPacketPair& pair) { return pair.packet; };
    switch (sortMode) {
    case GLVSort_Texture:
        for (GLTexturePacketTree* tree : texPacketTree)
            WalkTree(*tree, v, cb, memory, packetOf);
        break;
    case GLVSort_TransformedDepth:
    case GLVSort_TransformedMatrixDepth:
        WalkTree(depthPacketTree, v, cb, memory, pairPacket);
        break;
    default:
        if (packetList == nullptr)
            break;
        cb(v, glv_BatchStart, nullptr);
        // packetList is the last node, and the test comes after the callback, so a ring of one
        // node is sent once and the loop still ends.
        for (GLPacketNode* node = zkDLRingGetStart(packetList);; node = node->next) {
            cb(v, memory.Flags(*node->packet), node->packet);
            if (node == packetList)
                break;
        }
        break;
    }
    mbWalking = false;
}

bool GLRenderList::IsEmpty() const
{
    switch (sortMode) {
    case GLVSort_Texture:
        for (const GLTexturePacketTree* tree : texPacketTree)
            if (tree->m_Root != nullptr)
                return false;
        return true;
    case GLVSort_TransformedDepth:
    case GLVSort_TransformedMatrixDepth:
        return depthPacketTree.m_Root == nullptr;
    default:
        return packetList == nullptr;
    }
}

void GLRenderList::Clear()
{
    for (GLTexturePacketTree* tree : texPacketTree)
        tree->Clear();
    depthPacketTree.Clear();
    // The nodes go back to the pool for the next frame; the packets themselves are not owned by
    // the list and are left alone.
    while (packetList != nullptr)
        packetPool.Free(zkDLRingRemoveStart(packetList));
    uDepthInsertNumber = 0;
}

void GLRenderList::Compact()
{
    // The pool blocks hold the entries and nodes, so they are emptied before the blocks are given
    // up.
    Clear();
    for (GLTexturePacketTree* tree : texPacketTree)
        SlotPoolBase::BaseFreeBlocks(&tree->m_Allocator.m_Pool, BasicSlotPool<GLTexturePacketTree::Entry>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&depthPacketTree.m_Allocator.m_Pool,
                                 BasicSlotPool<GLDepthPacketTree::Entry>::kEntrySize);
    SlotPoolBase::BaseFreeBlocks(&packetPool, BasicSlotPool<GLPacketNode>::kEntrySize);
}
