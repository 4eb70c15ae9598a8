// A view's render list: the packets of one frame, kept in the view's sort order. While walking, it works out
// which parts of the render state changed from one packet to the next, so the back end re-sends only those.
#pragma once

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/gl/glView.h"

// Texture order: program, texconfig, diffuse texture, user-data table, then the packet's address (a total order
// that keeps equal states together).
struct GLTexturePacketCompare {
    s32 operator()(const glModelPacket* a, const glModelPacket* b) const;
};

struct DepthPacketPair {
    u32 sortKey;
    const glModelPacket* packet;
};
// Depth order: descending key (farthest first), then ascending packet address.
struct GLDepthPacketCompare {
    s32 operator()(const DepthPacketPair& a, const DepthPacketPair& b) const;
};

// Node values are use counts: a packet attached twice is sent twice.
using GLTexturePacketTree = zkAVLTreeSlotPool<const glModelPacket*, u32, GLTexturePacketCompare>;
using GLDepthPacketTree = zkAVLTreeSlotPool<DepthPacketPair, u32, GLDepthPacketCompare>;

struct GLPacketNode {
    GLPacketNode* next;
    GLPacketNode* prev;
    const glModelPacket* packet;
};

class GLRenderList {
public:
    static constexpr u32 kSlots = 7;

    GLRenderList(eGLView view, eGLViewSort sortMode);
    ~GLRenderList();
    GLRenderList(const GLRenderList&) = delete;
    GLRenderList& operator=(const GLRenderList&) = delete;

    // Attaches every packet of the model in the list's sort mode; always true. Attaching while the list is
    // being walked is a caller bug.
    bool AttachModel(const glModel* model, u32 slot);
    // Inserts one packet into a texture tree (slot clamped to 6).
    void AttachTexturePacket(u32 slot, const glModelPacket* packet);
    void Iterate(eGLView view, glViewPacketCallback cb);
    bool IsEmpty() const;
    void Clear();
    // Clears and returns every pool block to the heap.
    void Compact();

    eGLView view;
    eGLViewSort sortMode;
    u32 uDepthInsertNumber = 0;

private:
    void AttachDepth(const glModelPacket* packet);

    GLTexturePacketTree* texPacketTree[kSlots];
    GLDepthPacketTree depthPacketTree;
    GLPacketNode* packetList = nullptr; // ring, held by its last node
    BasicSlotPool<GLPacketNode> packetPool;
    bool mbWalking = false;
};

// The walk's sort key of a depth: the signed conversion of -z x scale, saturating, read as unsigned.
u32 gl_DepthSortKey(f32 z, f64 scale);
