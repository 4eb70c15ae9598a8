// Small assets that model files carry besides models: texture flip-book animations (their hash stands in for a
// texture handle), per-frame vertex animations of a model, and material lists naming ranges of a model's
// packets. The render-asset inventory owns and advances them.
#pragma once

#include "engine/global/src/core/zkTypes.h"
#include "engine/global/src/math/math.h"

class glModel;

enum eGLTexAnimMode { GLAnimMode_Loop = 0, GLAnimMode_PingPong = 1, GLAnimMode_Hold = 2, GLAnimMode_Num = 3 };

struct GLAnimTex {
    u32 m_TexHandle; // texture handle of the frame
    f32 m_fTime;     // seconds the frame shows
};

class GLTextureAnim {
public:
    GLTextureAnim() = default;
    ~GLTextureAnim();
    GLTextureAnim(const GLTextureAnim&) = delete;
    GLTextureAnim& operator=(const GLTextureAnim&) = delete;

    // A new frame list of `count` entries (contents not set); direction forward, frame 0, time 0.
    void SetNumTextures(s32 count);
    // Ignored for an index outside the list.
    void SetTexture(s32 index, const GLAnimTex& tex);
    // The frame modulo the frame count (nothing happens on an empty list).
    void SetFrame(s32 frame);
    // The entry at the index, the current frame's for a negative index; null outside the list.
    const GLAnimTex* GetTexture(s32 index) const;
    // Advances at most one frame when the current frame's time is used up (what went past is dropped).
    void Update(f32 dt);
    // The handle shown t seconds after the start, without changing the animation: loop mode wraps, other modes
    // stay on the last frame. 0xFFFFFFFF for an empty list.
    u32 GetTextureHandle(f32 t) const;

    u32 m_uHashID = 0xFFFFFFFFu;
    s32 m_nNumTextures = 0;
    eGLTexAnimMode m_ePlayMode = GLAnimMode_Loop;
    s32 m_nPlayDir = 1;
    bool m_bPaused = false;
    s32 m_nFrame = 0;
    f32 m_fTime = 0.0f;
    GLAnimTex* m_pAnimTex = nullptr;
};

enum eGLVertAnimMode { GLVAnimMode_Loop = 0, GLVAnimMode_Hold = 1, GLVAnimMode_Num = 2 };

class GLVertexAnim {
public:
    void Reset();
    // Moves the frame position by frame rate x time scale x dt; past the end a held animation stops on its last
    // frame, any other goes back to 0.
    void Update(f32 dt);
    // A frame copy of the model whose first position stream of every packet points at frame `frame`'s vertices
    // (the current frame for a negative one; clamped to the animation's frames). Null without a model or memory.
    glModel* GetModel(s32 frame) const;

    u32 m_uHashID = 0xFFFFFFFFu;
    s32 m_nNumFrames = 0;
    s32 m_nNumVertices = 0;
    f32 m_fFrameRate = 30.0f;
    eGLVertAnimMode m_eMode = GLVAnimMode_Loop;
    bool m_bDone = false;
    f32 m_fTimeScale = 1.0f;
    f32 m_fFrame = 0.0f;
    zkVector3* m_pVertices = nullptr; // m_nNumFrames x m_nNumVertices, frame after frame (not owned)
    glModel* m_pModel = nullptr;
};

struct GLMaterialEntry {
    u32 materialID;
    u32 packetIndex; // first packet of the material in the model
    u32 numPackets;
};

class GLMaterialList {
public:
    GLMaterialList() = default;
    ~GLMaterialList();
    GLMaterialList(const GLMaterialList&) = delete;
    GLMaterialList& operator=(const GLMaterialList&) = delete;

    // Replaces the entries with a copy of `count` entries.
    void SetMaterials(s32 count, const GLMaterialEntry* entries);
    // The first entry with the id, in list order, or null.
    const GLMaterialEntry* FindMaterial(u32 materialID) const;

    u32 m_uHashID = 0xFFFFFFFFu;
    s32 m_nNumMaterials = 0;
    GLMaterialEntry* m_pMaterials = nullptr;
};
