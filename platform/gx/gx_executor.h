// Private to the OpenGL executor: its class, shared by the drawing (gxExecutor.cpp), the frame-buffer copy and
// presentation code (gxExecutorCopy.cpp), texture copies (gxExecutorTexCopy.cpp), shaders and textures.
#pragma once

#include "platform/gx/gxHost.h"
#include "platform/gx/gx_local.h"

#include <EGL/egl.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;

// The pipeline state that shapes the generated shaders, packed with every unused byte zero (gxExecutorShader.cpp).
struct gxShaderKey {
    u8 m_numTexGens, m_numStages, m_numChans, m_fogType;
    u8 m_alphaTest;      // 1 when the alpha test can discard a pixel
    u8 m_chan[4][6];     // COLOR0, COLOR1, ALPHA0, ALPHA1: lit, ambient and material source, lights, functions
    u8 m_texGen[8][4];   // function, source, texture-matrix row (30: identity), normalise
    u8 m_stage[16][31];  // order, colour and alpha inputs, the two operations, constant selections, swaps
};
// Compiles one shader stage; 0 (after an "Error: " line) when it does not compile.
GLuint gxCompileShader(GLenum kind, const char* pSource);
// Reads a framebuffer's colour as rows from the top (GL's run up from the bottom), 0xAARRGGBB: the width × height
// rectangle whose bottom-left pixel is GL's (left, bottom).
std::vector<u32> gxReadFramebuffer(GLuint fbo, u32 width, u32 height, u32 left = 0, u32 bottom = 0);
gxShaderKey gxMakeShaderKey();
u64 gxHashShaderKey(const gxShaderKey& key);
std::string gxVertexShaderSource(const gxShaderKey& key);
std::string gxFragmentShaderSource(const gxShaderKey& key);

// The values a byte of the pixel pipeline can take, both ends included (gxExecutorUnseen.cpp).
struct gxRange {
    int lo = 0, hi = 0;
};
// The ranges of the colour bytes (red, green, blue, alpha) of both colour slots over a draw's vertices.
struct gxVertexColours {
    bool mbEmpty = true;
    gxRange m_byte[2][4];
    void Add(const gxVtxLayout& layout, const u8* pVerts, u32 count);
};
// The alpha the stages give a pixel, and whether the alpha test discards every alpha in `alpha`.
gxRange gxTevAlphaRange(const gxState& s, const gxVertexColours& vtx);
bool gxAlphaTestDiscardsAll(const gxState& s, gxRange alpha);

// A GL texture made from GX texels: found by texel address, format, size, levels and palette.
struct gxTexKey {
    const void* mpImage = nullptr;
    u32 m_format = 0, m_width = 0, m_height = 0, m_levels = 0;
    u32 m_tlutFormat = 0, m_tlutCount = 0;
    u64 m_tlutHash = 0;
    bool operator==(const gxTexKey&) const = default;
};
struct gxTexKeyHash {
    size_t operator()(const gxTexKey& k) const;
};

class gxExecutor : public gxBackend {
public:
    ~gxExecutor() override;
    // Makes the context and every GL object; false (after an "Error: " line) when that fails.
    bool Create(const gxHostDesc& desc);

    bool WantsLog() const override { return false; }
    void Log(const char*) override {}
    void Reset() override;
    void DrawPacked(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count) override;
    bool KeepsLists() const override { return true; }
    bool DrawList(const void* list, u32 size, u64 key) override;
    void BeginList() override;
    void EndList(const void* list, u32 size, u64 key, bool keep) override;
    void CopyDisp(void* pDest, bool clear) override;
    void CopyTex(void* pDest, bool clear) override;
    u32 PeekARGB(u32 x, u32 y) override;
    void PokeARGB(u32 x, u32 y, u32 colour) override;
    u32 PeekZ(u32 x, u32 y) override;
    void PokeZ(u32 x, u32 y, u32 z) override;
    // Draws the batch, unless it is a layer held to be drawn behind (gxExecutorBehind.cpp).
    void Flush() override;
    void Finish() override;

    std::vector<u32> ReadEfb();
    std::vector<u32> ReadXfb(const void* pXfb, u32* pWidth, u32* pHeight);
    void Present(void* pXfb, bool black);

    void LoadTexture(u32 map) override;
    void TexelsChanged(const void* p, size_t size) override;
    void TexelsNeeded(const void* p, size_t size) override;
    void ScratchTexels(const void* p, size_t size) override;
    void InvalidateTextures() override;
    gxHostStats GetStats() const;
    void SetCountShadedPixels(bool on) { mbCountPixels = on; }

private:
    // Uniforms of the generated programs.
    enum Uniform {
        U_POS_MTX, U_NRM_MTX, U_TEX_MTX, U_PROJ, U_ORTHO, U_AMB, U_MAT, U_LIGHT_CLR, U_LIGHT_POS, U_LIGHT_DIR,
        U_LIGHT_A, U_LIGHT_K, U_ALPHA_TEST, U_ALPHA_OP, U_REG, U_KONST, U_FOG, U_FOG_CLR, U_TEX, U_COUNT
    };
    struct Program {
        gxShaderKey m_key;
        GLuint m_program = 0;  // 0 when it failed to build
        GLint m_uniform[U_COUNT] = {};
        u32 m_serial[GX_STATE_GROUPS];  // each uniform group as last uploaded
        Program() { std::fill(m_serial, m_serial + GX_STATE_GROUPS, ~0u); }
    };
    // A decoded texture. An invalidation of every texture leaves it unchecked rather than stale: the hash of its
    // texel bytes then tells whether they were rewritten, and only then is it decoded again.
    struct TexEntry {
        GLuint m_tex = 0;
        bool mbStale = true;
        bool mbUnchecked = false;
        size_t m_bytes = 0;  // texel bytes read, for invalidation
        u64 m_hash = 0;      // of those bytes when decoded
        bool mbFromMemory = false;  // decoded from those bytes (else converted from a copy that covers it all)
        u64 m_convertedCopy = 0;    // the copy whose conversion it holds where that copy's texels lie (0: none)
        gxTlut m_tlut;       // colour-index textures: the palette they were made with
    };
    // A texture copy kept on the GPU: the copied pixels, from which the GX bytes are made when something reads
    // the destination, and what the destination held when last seen, so that a write by the processor since
    // shows as a difference and wins.
    struct TexCopy {
        u32 m_format = 0, m_width = 0, m_height = 0;
        GLuint m_image = 0;          // width × height RGBA8, rows from the top: the pixels before encoding (not
                                     // drawn for a copy made on the processor, whose bytes are made at once)
        GLuint m_source = 0;         // the EFB's colour as the copy found it, until the image is drawn from it
        u16 m_src[4] = {};           // the source rectangle
        bool mbBox = false;          // 2:1 box filter
        std::vector<u8> m_memory;    // the destination's bytes as last seen (its size is the copy's)
        std::vector<u8> m_bytes;     // the GX bytes once made; empty until something needs them
        bool mbLive = false;         // made on the processor when needed, from the colour the live copies read
        u64 m_serial = 0;            // the oldest is dropped when there are too many
    };
    // Vertices of one layout and primitive kind drawn from one buffer: a VAO that reads them and the range of
    // its indices (32-bit in kept lists, 16-bit in the streamed batch).
    struct Segment {
        u32 m_layoutKey = 0;
        bool mbMatrix = false;  // the vertices carry their matrix row
        GLenum m_mode = GL_TRIANGLES;
        u32 m_first = 0;        // first index
        u32 m_count = 0;        // indices
        u32 m_base = 0;         // first vertex
        u32 m_vertices = 0;
        gxVtxLayout m_layout;
    };
    // A display list decoded into buffers of its own, drawn again while its key holds.
    struct KeptList {
        u64 m_key = 0;
        GLuint m_vbo = 0, m_ibo = 0;
        std::vector<GLuint> m_vaos;  // one a segment
        std::vector<Segment> m_segments;
        size_t m_bytes = 0;
        u64 m_lastUse = 0;
        gxVertexColours m_colours;
    };
    // An external frame buffer: the picture display copies wrote for one destination address.
    struct Xfb {
        GLuint m_tex = 0;
        GLuint m_fbo = 0;
        u32 m_width = 0;
        u32 m_height = 0;
        GLuint m_source = 0;   // the EFB's colour as the copy found it, until the picture is drawn from it
        u32 m_src[4] = {};     // the source rectangle
    };
    // The GL state last set, so unchanged pieces are not set again. mbValid false forces all of it.
    struct GLState {
        bool mbValid = false;
        u32 m_blendType, m_blendSrc, m_blendDst;
        bool mbZCompare, mbZUpdate;
        u32 m_zFunc;
        bool mbColour, mbAlpha;
        u32 m_cull;
        bool mbCoPlanar;
        f32 m_viewport[6];
        u32 m_scissor[4];
    };

    bool CreateContext(const gxHostDesc& desc);
    // Binds `fbo` to `target` (GL_FRAMEBUFFER or GL_DRAW_FRAMEBUFFER), counting the changes of the one drawn into.
    void BindFramebuffer(GLenum target, GLuint fbo);
    // Attaches level 0 of `tex` (0: nothing) to `attachment` of the framebuffer bound to `target`, counting the
    // change.
    void AttachTexture(GLenum attachment, GLuint tex, GLenum target = GL_FRAMEBUFFER);
    // At GXDrawDone, once the previous frame's work is done: adds that frame's shaded fragments and starts
    // counting the next frame's while counting is on.
    void CountShadedPixels();
    void DestroyContext();
    bool CreateObjects();
    // Makes a VAO reading `layout` from `vbo` (vertex 0 at byte `offset`) with indices from `ibo`.
    GLuint MakeVao(const gxVtxLayout& layout, GLuint vbo, size_t offset, GLuint ibo);
    // Brings textures, program and state up to date for a draw (`behind`: one tested against the far clear);
    // false when no program could be built.
    bool PrepareDraw(bool behind);
    // The batch and a kept list into GL; `behind`: only where the depth is still the far clear.
    void DrawBatch(bool behind);
    void DrawKept(KeptList& kept, bool behind);
    // Layers with no depth test drawn onto a far depth clear are held while what follows covers them (opaque,
    // writing depth and every channel they write), then drawn where nothing covered them: pixels hidden behind
    // the scene are never shaded, and the picture is the same (gxExecutorBehind.cpp). True when the draw about
    // to go to GL (the kept list `pList` when not null, else the batch) was held.
    bool HoldBehind(const gxListId* pList, u64 key);
    // True when the alpha test discards every pixel of the draw about to go to GL (the batch, or the kept list
    // whose vertex colours are given), which then changes nothing.
    bool ShowsNothing(const gxVertexColours* pColours);
    // Everything drawn so far into the EFB, the held layers too: before anything reads, copies, clears or
    // changes what they drew with.
    void Settle();
    void DrawHeldBehind();
    void LoadMaps(const bool (&bound)[GX_MAX_TEXMAP]);
    void DepthBehind();
    // The position-matrix row of vertices that carry none.
    void SetMatrixRow(u32 row);
    // The GL list a GX primitive is drawn as, and the indices that draw `count` vertices of it from `base` on.
    static GLenum ListMode(u32 primitive);
    template <class T>
    static void AppendIndices(u32 primitive, u32 count, u32 base, std::vector<T>& out);
    // Adds vertices to the list being kept.
    void CaptureList(u32 primitive, const gxVtxLayout& layout, const u8* pVerts, u32 count);
    void DropList(std::unordered_map<gxListId, KeptList, gxListIdHash>::iterator it);
    void ApplyState();
    // Chooses the program for the current pipeline state and gives it the uniform groups that changed since it
    // last had them; false when no program could be built for it.
    bool ApplyProgram();
    Program* BuildProgram(const gxShaderKey& key);
    // The program cache (gxExecutorProgramCache.cpp): a linked program for the key read from it, 0 when it has
    // none that is usable; a program just linked from source written to it.
    void OpenProgramCache(const std::string& dir);
    GLuint LoadCachedProgram(const gxShaderKey& key, u64 sourceHash);
    void StoreCachedProgram(const gxShaderKey& key, u64 sourceHash, GLuint program);
    void UploadUniforms(Program& p);
    // Texture objects and the texture cache (gxExecutorTexture.cpp).
    bool CreateTextureObjects();
    void DestroyTextureObjects();
    void ResetTextureMaps();
    void Decode(const gxTexKey& key, TexEntry& entry);
    // Decodes the texture again when it is stale, or unchecked and its texel bytes have changed; true when it did.
    bool BringUpToDate(const gxTexKey& key, TexEntry& entry);
    // Marks the cached textures whose texels overlap [lo, hi) for decoding again.
    void MarkTexturesStale(uintptr_t lo, uintptr_t hi);
    // Re-decodes the stale textures of the bound maps.
    void RefreshTextures();
    // Clears the EFB rectangle (GX coordinates) to the copy-clear colour and depth under the update masks. A
    // clear of the whole EFB waits until something draws, reads or copies it (DoPendingClear), so one that the
    // next clear replaces costs nothing. Its depth waits for a draw that tests depth: one that does not neither
    // reads nor writes it.
    void ClearRect(u32 left, u32 top, u32 width, u32 height);
    void DoPendingClear(bool depth = true);
    // A kept colour texture that a pending clear would have filled is filled before it is read.
    void FillKeptColour(GLuint tex);
    void LoadShadow();
    // A copy with a clear that takes all of the EFB's colour keeps the colour texture as it is for the copy to
    // be drawn from later, if at all: the EFB gets a spare texture to be cleared instead. ClearTakesAllColour
    // tells whether a clear of the rectangle does; TakeEfbColour swaps in the spare and returns the texture it
    // replaced (0 when too many are kept already); ReleaseColour takes one back.
    bool ClearTakesAllColour(u32 left, u32 top, u32 width, u32 height) const;
    GLuint TakeEfbColour();
    void ReleaseColour(GLuint tex);
    // Draws a display copy's picture from `readFbo`, and from the colour it kept if it has not been drawn yet.
    void BlitXfb(Xfb& xfb, GLuint readFbo);
    void MakeXfb(Xfb& xfb);
    // Texture copies (gxExecutorTexCopy.cpp): the programs of the copy and conversion passes, copying the EFB
    // into a copy's image, writing a copy's bytes into [lo, hi) of memory (false, and nothing written, when
    // the processor has written there since), forgetting the copies that overlap [lo, hi), and decoding a
    // texture from the copy that wrote its texels.
    bool CreateCopyObjects();
    void DestroyCopyObjects();
    // A conversion of a copy's pixels into the texels of a texture: the texture, the texels it covers from the
    // top left, how the copy encodes them and how the texture decodes them.
    struct Conversion {
        GLuint m_tex = 0;
        u32 m_width = 0, m_height = 0;
        int m_encode = 0, m_decode = 0;
        u32 m_texFormat = 0;
    };
    // The copy's image drawn from `source`; with `pInto`, the conversion in the same pass.
    void RenderCopy(TexCopy& copy, GLuint source, const Conversion* pInto = nullptr);
    void MakeImage(TexCopy& copy);
    // A small copy made on the processor, from the pixels of the EFB's colour, or one kept from it, read back
    // through `readFbo`: its GX bytes, as the copy pass and their readback would make them. The conversions of a
    // copy whose bytes are made decode them.
    void MakeBytesOnProcessor(TexCopy& copy, GLuint readFbo);
    // Live copies: small copies into textures' texels, made on the processor only when something needs them or
    // is about to change the colour they read (the EFB's, or kept from it for them when a clear of all of it
    // came first), so that reading it back waits as late as it can for the renderer. MakeLive adds one;
    // MakeLiveCopies makes them all; KeepColourForLiveCopies, before a pending clear of all the colour is done,
    // keeps the colour for them; BeforeEfbColourChanges makes them if they read the EFB's.
    void MakeLive(uintptr_t at, TexCopy& copy);
    void MakeLiveCopies();
    void KeepColourForLiveCopies();
    void BeforeEfbColourChanges();
    std::map<uintptr_t, TexCopy>::iterator EraseCopy(std::map<uintptr_t, TexCopy>::iterator it);
    bool WriteCopy(uintptr_t at, TexCopy& copy, uintptr_t lo, uintptr_t hi);
    void DropCopies(uintptr_t lo, uintptr_t hi);
    TexCopy* CopyForTexture(const gxTexKey& key);
    bool ConvertCopy(TexCopy& copy, const gxTexKey& key, TexEntry& entry, bool whole);
    // The texels of `key` the copy's tiles cover; for `whole`, false unless they are all of a one-level texture,
    // which is then made ready to take them.
    bool ConversionTarget(const TexCopy& copy, const gxTexKey& key, TexEntry& entry, bool whole, Conversion& out);
    // The conversion drawn from the copy's image, or decoded from its bytes once they are made.
    void DrawConversion(TexCopy& copy, const Conversion& into);
    // Draws a copy from the EFB and converts it into the cached textures on its texels at once: the texture's
    // next use then finds the conversion done and draws no pass in the middle of the scene.
    void RenderCopyAndConvert(uintptr_t at, TexCopy& copy);
    // Whether the copy's tiles lie within the first level of the texture, in the same tiles across.
    static bool CopyFits(const TexCopy& copy, const gxTexKey& key);
    bool IsTextureTarget(uintptr_t at, u32 format, u32 width, u32 height) const;
    // Sets up a full-screen pass into level 0 of texture `target` (width × height) with `program`; EndPass draws
    // it and gives drawing its state back.
    void BeginPass(GLuint target, u32 width, u32 height, GLuint program);
    void EndPass(bool second = false);  // `second`: the pass drew into a second target too
    // Sends poked pixels to GL before anything else touches the EFB.
    void UploadPokes();
    Xfb& GetXfb(const void* pXfb, u32 width, u32 height);

    // Context: EGL when headless, SDL2 when windowed.
    EGLDisplay mpDisplay = EGL_NO_DISPLAY;
    EGLContext mpContext = EGL_NO_CONTEXT;
    SDL_Window* mpWindow = nullptr;
    void* mpSdlContext = nullptr;
    u32 m_windowWidth = 0;
    u32 m_windowHeight = 0;

    // The EFB: RGBA8 colour and 24-bit depth textures behind one framebuffer.
    GLuint m_efbFbo = 0;
    GLuint m_efbColour = 0;
    GLuint m_efbDepth = 0;
    u32 m_width = 0;
    u32 m_height = 0;

    // Generated programs by the hash of their key (equal hashes of different keys kept apart).
    std::unordered_map<u64, std::vector<std::unique_ptr<Program>>> m_programs;
    Program* mpProgram = nullptr;
    GLuint m_boundProgram = 0;  // the program in use, whoever chose it
    u32 m_keySerial = ~0u;
    u64 m_shaderLookups = 0;
    u64 m_shaderHits = 0;
    std::string m_programCache;  // the cache folder; empty when programs are not kept
    u64 m_driverHash = 0;
    u64 m_cachedPrograms = 0;

    // Texture cache, the texture bound to each map, a sampler per map and a white texture for empty maps.
    std::unordered_map<gxTexKey, TexEntry, gxTexKeyHash> m_textures;
    gxTexKey m_mapKey[GX_MAX_TEXMAP];
    bool mbMapBound[GX_MAX_TEXMAP] = {};
    GLuint m_samplers[GX_MAX_TEXMAP] = {};
    GLuint m_white = 0;
    bool mbTexturesStale = false;
    u64 m_textureDecodes = 0;
    u64 m_textureBytes = 0;
    u64 m_textureChecks = 0;
    u64 m_uploadBytes = 0;
    u64 m_drawCalls = 0;
    std::vector<u8> m_decoded;
    // The streaming buffers of batches, and a VAO for each layout that reads them.
    GLuint m_vbo = 0;
    GLuint m_ibo = 0;
    size_t m_vboSize = 0;
    size_t m_vboUsed = 0;
    size_t m_iboSize = 0;
    size_t m_iboUsed = 0;
    std::unordered_map<u32, GLuint> m_streamVaos;
    u32 m_matrixRow = ~0u;

    // Vertices batched for one layout and GL primitive kind, with their indices, drawn at the next flush.
    std::vector<u8> m_batch;
    std::vector<u16> m_batchIndices;
    Segment m_batchSegment;
    u32 m_batchMatrix = 0;

    // Layers held to be drawn behind what covers them: each with the state it was drawn with, the texture maps
    // it had loaded and its vertices (or the kept list it drew).
    struct HeldDraw {
        gxState m_state;
        bool mbMapBound[GX_MAX_TEXMAP] = {};
        std::vector<u8> m_batch;
        std::vector<u16> m_indices;
        Segment m_segment;
        u32 m_matrix = 0;
        const void* mpList = nullptr;  // a kept list when not null
        u32 m_listSize = 0;
        u64 m_listKey = 0;
    };
    std::vector<HeldDraw> m_held;
    bool mbHeldCovered = false;  // a covering draw has gone to GL since the first was held
    static constexpr u32 kFarDepth = 0xFFFFFF;
    bool mbDepthAtFar = false;   // the EFB's depth is all kFarDepth, cleared so and written by nothing since

    // Display lists kept as GL buffers, and the one being decoded into them.
    std::unordered_map<gxListId, KeptList, gxListIdHash> m_lists;
    size_t m_listBytes = 0;
    u64 m_frame = 0;
    bool mbCapturing = false;
    std::vector<u8> m_captureVerts;
    std::vector<u32> m_captureIndices;
    std::vector<Segment> m_captureSegments;

    GLState m_gl;

    // CPU copy of the EFB for peeks, loaded on demand and dropped when the EFB changes. Pokes write it and
    // mark it dirty; it goes back to GL in one upload.
    std::vector<u32> m_shadowColour;
    std::vector<u32> m_shadowDepth;
    bool mbShadowValid = false;
    bool mbColourPoked = false;
    bool mbDepthPoked = false;

    std::unordered_map<const void*, Xfb> m_xfbs;
    std::vector<GLuint> m_spareColours;
    u32 m_keptColours = 0;
    // The whole-EFB clear not done yet, and the kept colour textures that are all one clear colour.
    struct PendingClear {
        bool mbColour = false;
        bool mbDepth = false;
        GXColor m_colour = {};
        u32 m_depth = 0;
    };
    PendingClear m_clear;
    std::unordered_map<GLuint, GXColor> m_clearedColours;

    // Texture copies by destination address, and what their passes draw with; memory copied into only to clear.
    std::map<uintptr_t, TexCopy> m_copies;
    std::vector<uintptr_t> m_liveCopies;
    GLuint m_liveSource = 0;  // the colour kept for the live copies; 0 while they read the EFB's
    GLsync m_liveFence = nullptr;  // when the kept colour is drawn
    std::vector<std::pair<uintptr_t, uintptr_t>> m_scratch;
    u64 m_copySerial = 0;
    GLuint m_copyProgram = 0;
    GLuint m_convertProgram = 0;
    GLint m_copyUniform[3] = {};     // source rectangle, EFB size, box filter
    GLint m_convertUniform[3] = {};  // image size, encoding, decoding
    GLuint m_copyConvertProgram = 0;
    GLint m_copyConvertUniform[6] = {};  // the copy's, then the conversion's
    GLuint m_passFbo = 0;
    GLuint m_passVao = 0;

    // What a frame costs: framebuffer changes, passes, and the fragment-shader invocations of two frames in
    // flight (the one being drawn and the one whose count is read next), where the driver counts them.
    GLuint m_drawFbo = 0;
    u64 m_targetBinds = 0;
    u64 m_attachments = 0;
    u64 m_passes = 0;
    bool mbCountPixels = false;
    bool mbHasPipelineStats = false;
    GLuint m_pixelQueries[2] = {};    // fragment-shader invocations
    GLuint m_writtenQueries[2] = {};  // samples passed
    bool mbPixelQueryOpen[2] = {};  // begun (the current one) or ended and not yet read (the other)
    u32 m_pixelQuery = 0;           // the one the current frame counts into
    u64 m_shadedPixels = 0;
    u64 m_writtenPixels = 0;

    // The fence of the last GXDrawDone: the next one waits for it, so the processor runs at most a frame ahead.
    GLsync m_frameFence = nullptr;
};
