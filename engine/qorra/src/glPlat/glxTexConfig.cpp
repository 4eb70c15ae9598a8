// The texture-environment configurations. Each stage computes d + (1 - c)·a + c·b on colour and alpha; the table
// below gives, per configuration, the generators and each stage's order, inputs, constant selections and the
// ways its operation differs from "add, scale 1, clamp, into the previous-result register".
#include "engine/qorra/src/glPlat/glxTexConfig.h"

#include "engine/qorra/src/glPlat/glxSend.h"
#include "engine/qorra/src/glPlat/gxState.h"

#include <iterator>

namespace {

// Turns a packet's texconfig byte and the current program into GX texture-environment state.
// glx_SwitchTexConfig updates the shared send state, resets the first four stages and generators
// to a plain default, then has Find pick a row of kConfigs and ApplyStage program its stages.
// ApplyStage sets an operation only where a row differs from that default, so the reset must come
// first. Colour inputs pass through glx_SetTevColourIn, which keeps a copy that glx_GetTevColourIn
// hands out for later adjustments. The value here marks an unused coordinate, map, channel,
// constant selection or ramp.
constexpr u8 kNone = 0xFF;

// Ways a stage's operations differ from the plain add.
enum : u8 {
    kColourScale2 = 0x01,     // colour at scale 2
    kColourRange = 0x02,      // colour scale from "lighting/range"
    // Parks the result in register 0 while the previous-result register is used for something
    // else; a later stage reads it back as C0.
    kColourReg0 = 0x04,       // colour into register 0
    kAlphaReg0 = 0x08,        // alpha into register 0
    kColourNoClamp = 0x10,    // colour unclamped
    // In GX a subtracting stage gives d minus the blend of a and b. Without the clamp a negative
    // intermediate result can pass to the next stage.
    kAlphaSubNoClamp = 0x20,  // alpha subtracts, unclamped
};

struct Stage {
    u8 coord, map, chan; // kNone: no coordinate, map or channel
    u8 c[4];             // GX_CC_* a, b, c, d
    u8 a[4];             // GX_CA_* a, b, c, d
    // A row that reads CK or AK with no selection here depends on what was selected earlier, since
    // the reset in glx_SwitchTexConfig does not touch the selections.
    u8 kc, ka;           // constant selections, kNone: as the stage last had them
    u8 ops;
};

// Which programs a row serves.
enum Programs : u8 { kAny, kOther, kMovie, kDirt, kCrowd };

struct Config {
    u8 value;
    Programs programs;
    // Counts from coordinate 0 up, the ramp included: 0x21 has 2, the texture's coordinate 0 and
    // the ramp at 1.
    u8 gens;
    u8 rampGen;     // the generator made from the lit colour (the lighting ramp), kNone for none
    bool crowdGen;  // generator 0 through the crowd frame matrix
    // rasArg is an index into the stage's alpha inputs a to d, so 1 means b. Some ramp rows point
    // at a constant alpha instead: in 0x21, stage 1 has AK at b. glossStage is the stage lit by
    // the second colour channel. -1 means the row has none.
    s8 rasStage, rasArg, glossStage, glossCoord;
    u8 numStages;
    // Six is the longest row, that of 0x07 for programs other than the movie's.
    Stage stages[6];
};

// Shorthands of the inputs.
constexpr u8 CZ = GX_CC_ZERO, CP = GX_CC_CPREV, C0 = GX_CC_C0, CT = GX_CC_TEXC, CR = GX_CC_RASC, CK = GX_CC_KONST,
             AP = GX_CC_APREV;
constexpr u8 AZ = GX_CA_ZERO, APv = GX_CA_APREV, A0 = GX_CA_A0, AT = GX_CA_TEXA, AR = GX_CA_RASA,
             AK = GX_CA_KONST;
constexpr u8 K0 = GX_TEV_KCSEL_K0, K1 = GX_TEV_KCSEL_K1, K2 = GX_TEV_KCSEL_K2, K3 = GX_TEV_KCSEL_K3;
constexpr u8 KA0 = GX_TEV_KASEL_K0_A, KA1 = GX_TEV_KASEL_K1_A, KA3 = GX_TEV_KASEL_K3_A;
constexpr u8 N = kNone;

// Inputs used again and again.
#define RAS_X_TEX {CZ, CT, CR, CZ}, {AZ, AR, AT, AZ}          // Cras×Ctex, Aras×Atex (rasterised alpha at b)
// Used for the ramp lookup: the texel fetched by the lit colour becomes the light that later
// stages multiply by.
#define TEX_ONLY_AKAK {CZ, CZ, CZ, CT}, {AZ, AK, AK, AZ}      // Ctex, Ak×Ak
// Alpha starts afresh here from the constant and the texel, so the ramp stage's alpha is dropped.
#define PREV_X_TEX_AKAT {CZ, CP, CT, CZ}, {AZ, AK, AT, AZ}    // Cprev×Ctex, Ak×Atex (constant alpha at b)
#define PREV_X_TEX {CZ, CP, CT, CZ}, {AZ, AZ, AZ, APv}        // Cprev×Ctex, Aprev
#define TEX_PLUS_PREV {CT, CZ, CZ, CP}, {AZ, AZ, AZ, APv}     // Ctex + Cprev, Aprev
#define GLOSS_ADD {CZ, CR, CT, CP}, {AZ, AZ, AZ, APv}         // Cprev + Cras×Ctex (specular channel), Aprev
#define TEX_X_K {CZ, CT, CK, CZ}, {AZ, AT, AK, AZ}            // Ctex×Ck, Atex×Ak
// After TEX_X_K with the same constant this completes a blend of two textures: K = 0.25 with
// texels 0.8 and 0.4 gives 0.25 × 0.8 + 0.75 × 0.4 = 0.5.
#define PREV_PLUS_INVK_TEX {CT, CZ, CK, CP}, {AT, AZ, AK, APv} // Cprev + (1-Ck)×Ctex, Aprev + (1-Ak)×Atex
// Expects the gloss in the previous result and the base colour and alpha in register 0, so earlier
// stages must have parked them there.
#define FINAL_GLOSS {CZ, CP, CK, C0}, {AZ, APv, AK, A0}       // C0 + Ck×Cprev, A0 + Ak×Aprev

// Maps and coordinates are numbered by the order of the slots in use, so in 0x05 bit 0 is map 0
// and bit 2 is map 1: the lit colour is multiplied by one, then the other. In the ramp rows the
// ramp is the last map. Where a value has several rows, their programs must not overlap, as Find
// takes the first row that serves.
const Config kConfigs[] = {
    {0x00, kAny, 0, N, false, 0, 1, -1, -1, 1, {{N, N, 0, {CZ, CZ, CZ, CR}, {AZ, AR, AK, AZ}, N, N, 0}}},
    {0x01, kOther, 1, N, false, 0, 1, -1, -1, 1, {{0, 0, 0, RAS_X_TEX, N, N, 0}}},
    {0x03, kAny, 2, N, false, 2, 2, -1, -1, 3,
     {{0, 0, 0, TEX_X_K, K0, KA0, 0},
      {1, 1, N, PREV_PLUS_INVK_TEX, K0, KA0, 0},
      {N, N, 0, {CZ, CP, CR, CZ}, {AZ, APv, AR, AZ}, N, N, 0}}},
    {0x05, kAny, 2, N, false, 0, 1, -1, -1, 2, {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, N, PREV_X_TEX, N, N, 0}}},
    {0x07, kMovie, 3, N, false, -1, -1, -1, -1, 4,
     {{1, 1, N, {CZ, CT, CK, C0}, {AZ, AT, AK, A0}, K0, KA0, kColourNoClamp | kAlphaSubNoClamp},
      {1, 2, N, {CZ, CT, CK, CP}, {AZ, AT, AK, APv}, K1, KA1, kColourScale2 | kColourNoClamp | kAlphaSubNoClamp},
      {0, 0, N, {CT, CZ, CZ, CP}, {AT, AZ, AZ, APv}, N, N, 0},
      {N, N, N, {AP, CP, CK, CZ}, {AZ, AZ, AZ, AZ}, K2, N, 0}}},
    {0x07, kOther, 3, N, false, 2, 2, -1, -1, 6,
     {{0, 0, 0, TEX_X_K, K0, KA0, 0},
      {1, 1, N, PREV_PLUS_INVK_TEX, K0, KA0, 0},
      {N, N, 0, {CZ, CP, CR, CZ}, {AZ, APv, AR, AZ}, N, N, kColourReg0},
      {2, 2, N, {CZ, CT, CK, CZ}, {AZ, AZ, AZ, APv}, K1, KA1, 0},
      {N, N, N, {CK, CZ, CZ, CP}, {AZ, AZ, AZ, APv}, K2, GX_TEV_KASEL_K2_A, 0},
      {N, N, N, {CZ, CP, C0, CZ}, {AZ, AZ, AZ, APv}, N, N, 0}}},
    {0x09, kAny, 2, N, false, 0, 1, -1, -1, 2, {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, N, TEX_PLUS_PREV, N, N, 0}}},
    {0x0d, kAny, 3, N, false, 0, 1, -1, -1, 3,
     {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, N, PREV_X_TEX, N, N, 0}, {2, 2, N, TEX_PLUS_PREV, N, N, 0}}},
    {0x11, kAny, 2, N, false, 0, 1, 1, 1, 2, {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, 1, GLOSS_ADD, N, N, 0}}},
    {0x13, kAny, 3, N, false, 0, 1, 3, 2, 4,
     {{0, 0, 0, {CZ, CT, CK, CZ}, {AZ, AR, AT, AZ}, K0, KA0, 0},
      {1, 1, N, {CT, CZ, CK, CP}, {AZ, AZ, AZ, APv}, K0, KA0, 0},
      {N, N, 0, {CZ, CP, CR, CZ}, {AZ, AZ, AZ, APv}, N, N, 0},
      {2, 2, 1, GLOSS_ADD, N, N, 0}}},
    {0x15, kAny, 3, N, false, 0, 1, 2, 2, 3,
     {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, N, PREV_X_TEX, N, N, 0}, {2, 2, 1, GLOSS_ADD, N, N, 0}}},
    {0x19, kAny, 3, N, false, 0, 1, 2, 2, 3,
     {{0, 0, 0, RAS_X_TEX, N, N, 0}, {1, 1, N, TEX_PLUS_PREV, N, N, 0}, {2, 2, 1, GLOSS_ADD, N, N, 0}}},
    {0x21, kOther, 2, 1, false, 1, 1, -1, -1, 2,
     {{1, 1, 0, TEX_ONLY_AKAK, N, N, 0}, {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourRange}}},
    {0x23, kDirt, 3, 2, false, -1, -1, -1, -1, 4,
     {{2, 2, 0, {CZ, CZ, CZ, CT}, {AZ, AZ, AZ, AZ}, N, N, kColourReg0},
      {1, 1, N, {CT, CZ, CZ, CK}, {AZ, AT, AK, AZ}, K0, KA0, 0},
      {0, 0, N, {CZ, CT, CP, CZ}, {AT, AZ, AK, APv}, K0, KA0, 0},
      {N, N, N, {CZ, CP, C0, CZ}, {AZ, AZ, AZ, APv}, N, N, kColourRange}}},
    {0x23, kOther, 3, 2, false, -1, -1, -1, -1, 4,
     {{2, 2, 0, {CZ, CZ, CZ, CT}, {AZ, AZ, AZ, AZ}, N, N, kColourRange | kColourReg0},
      {0, 0, N, TEX_X_K, K0, KA0, 0},
      {1, 1, N, PREV_PLUS_INVK_TEX, K0, KA0, 0},
      {N, N, N, {CZ, CP, C0, CZ}, {AZ, AZ, AZ, APv}, N, N, 0}}},
    {0x25, kAny, 3, 2, false, 1, 1, -1, -1, 3,
     {{2, 2, 0, TEX_ONLY_AKAK, N, N, 0}, {0, 0, N, PREV_X_TEX_AKAT, N, N, 0}, {1, 1, N, PREV_X_TEX, N, N, kColourRange}}},
    {0x29, kAny, 3, 2, false, 1, 1, -1, -1, 3,
     {{2, 2, 0, TEX_ONLY_AKAK, N, N, 0},
      {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourRange},
      {1, 1, N, {CT, CZ, CZ, CP}, {AZ, AK, AK, APv}, N, N, 0}}},
    {0x31, kAny, 3, 2, false, 1, 1, 2, 1, 4,
     {{2, 2, 0, TEX_ONLY_AKAK, N, N, kColourRange},
      {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourReg0 | kAlphaReg0},
      {1, 1, 1, {CZ, CR, CT, CZ}, {AZ, AZ, AZ, AZ}, N, N, 0},
      {N, N, N, FINAL_GLOSS, K3, KA3, 0}}},
    {0x35, kAny, 4, 3, false, -1, -1, 3, 2, 5,
     {{3, 3, 0, TEX_ONLY_AKAK, N, N, kColourRange},
      {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourReg0 | kAlphaReg0},
      {1, 1, N, {CZ, C0, CT, CZ}, {AZ, AK, AK, AZ}, N, N, kColourReg0},
      {2, 2, 1, {CZ, CR, CT, CZ}, {AZ, AZ, AZ, AZ}, N, N, 0},
      {N, N, N, FINAL_GLOSS, K3, KA3, 0}}},
    {0x39, kAny, 4, 3, false, -1, -1, 2, 2, 5,
     {{3, 3, 0, TEX_ONLY_AKAK, N, N, kColourRange},
      {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourReg0 | kAlphaReg0},
      {2, 2, 1, {CZ, CR, CT, CZ}, {AZ, AZ, AZ, AZ}, N, N, 0},
      {1, 1, N, {CZ, CP, CT, CZ}, {AZ, AZ, AZ, AZ}, N, N, 0},
      {N, N, N, FINAL_GLOSS, K3, KA3, 0}}},
    {0x01, kCrowd, 1, N, true, 0, 1, -1, -1, 1, {{0, 0, 0, RAS_X_TEX, N, N, 0}}},
    {0x21, kCrowd, 2, 1, true, 1, 1, -1, -1, 2,
     {{1, 1, 0, TEX_ONLY_AKAK, N, N, 0}, {0, 0, N, PREV_X_TEX_AKAT, N, N, kColourRange}}},
};

#undef RAS_X_TEX
#undef TEX_ONLY_AKAK
#undef PREV_X_TEX_AKAT
#undef PREV_X_TEX
#undef TEX_PLUS_PREV
#undef GLOSS_ADD
#undef TEX_X_K
#undef PREV_PLUS_INVK_TEX
#undef FINAL_GLOSS

// True to GX only while every change of a colour input goes through glx_SetTevColourIn.
u32 s_colourIn[GX_MAX_TEVSTAGE][4];

// A crowd program is served by crowd rows alone, not even by those marked kAny, so values other
// than 0x01 and 0x21 find nothing under it. Under other programs the value matters just for
// kOther, which gives way to the movie row at 0x07 and the dirt row at 0x23.
bool Serves(Programs programs, u32 program, u8 value)
{
    const glxPrograms& p = glx_GetPrograms();
    const bool crowd = program == p.crowd3d || program == p.crowdLit3d;
    if (crowd)
        return programs == kCrowd;
    switch (programs) {
    case kAny: return true;
    case kCrowd: return false;
    case kMovie: return program == p.movie2d;
    case kDirt: return program == p.pointlitDirt3d;
    case kOther:
        // The rows of 0x07 and 0x23 marked "other" stand beside a row of one program.
        if (value == 0x07)
            return program != p.movie2d;
        if (value == 0x23)
            return program != p.pointlitDirt3d;
        return true;
    }
    return false;
}

// Null when no row serves the pair; the caller then programs no stages.
const Config* Find(u8 value, u32 program)
{
    for (const Config& c : kConfigs)
        if (c.value == value && Serves(c.programs, program, value))
            return &c;
    return nullptr;
}

// Programs one stage on top of the defaults. A row without special operations leaves them alone,
// as every row does for stages 4 and 5. glx_SwitchTexConfig does not reset those two, so an
// operation given to one of them would outlast its configuration.
void ApplyStage(u32 s, const Stage& st, const glxSendState& state, bool unlit2x)
{
    const u32 coord = st.coord == kNone ? static_cast<u32>(GX_TEXCOORD_NULL) : st.coord;
    const u32 map = st.map == kNone ? static_cast<u32>(GX_TEXMAP_NULL) : st.map;
    const u32 chan = st.chan == kNone ? GX_COLOR_NULL : st.chan == 0 ? GX_COLOR0A0 : GX_COLOR1A1;
    GXSetTevOrder(s, coord, map, chan);
    glx_SetTevColourIn(s, st.c[0], st.c[1], st.c[2], st.c[3]);
    gxSetTevAlphaIn(s, st.a[0], st.a[1], st.a[2], st.a[3]);
    if (st.kc != kNone)
        GXSetTevKColorSel(s, st.kc);
    if (st.ka != kNone)
        GXSetTevKAlphaSel(s, st.ka);
    u32 colourScale = GX_CS_SCALE_1;
    if ((st.ops & kColourScale2) != 0 || unlit2x)
        colourScale = GX_CS_SCALE_2;
    // Tested last, so the lighting range wins over scale 2. The value is read from the send state
    // now; a later change of it does not reach the stage by itself.
    if ((st.ops & kColourRange) != 0)
        colourScale = state.tevScale;
    const bool colourReg0 = (st.ops & kColourReg0) != 0 || unlit2x;
    if (st.ops != 0 || unlit2x)
        gxSetTevColourOp(s, GX_TEV_ADD, GX_TB_ZERO, colourScale, (st.ops & kColourNoClamp) == 0,
                         colourReg0 ? GX_TEVREG0 : GX_TEVPREV);
    if ((st.ops & (kAlphaReg0 | kAlphaSubNoClamp)) != 0) {
        const bool sub = (st.ops & kAlphaSubNoClamp) != 0;
        gxSetTevAlphaOp(s, sub ? GX_TEV_SUB : GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, !sub,
                        (st.ops & kAlphaReg0) != 0 ? GX_TEVREG0 : GX_TEVPREV);
    }
}

} // namespace

// The modulo keeps the record inside the table; the stage goes to GX as given.
void glx_SetTevColourIn(u32 stage, u32 a, u32 b, u32 c, u32 d)
{
    u32* in = s_colourIn[stage % GX_MAX_TEVSTAGE];
    in[0] = a;
    in[1] = b;
    in[2] = c;
    in[3] = d;
    GXSetTevColorIn(stage, a, b, c, d);
}

// Points into the live record, so a caller that means to put an input back must copy the four
// values before it calls glx_SetTevColourIn for that stage.
const u32* glx_GetTevColourIn(u32 stage)
{
    return s_colourIn[stage % GX_MAX_TEVSTAGE];
}

u32 glx_SwitchTexConfig(const glModelPacket& packet)
{
    glxSendState& st = glx_GetSendState();
    st.texconfig = packet.state.texconfig;
    u32 bits = glv_StreamsChanged;
    st.allowSpecular = (st.texconfig & GLTT_Gloss_bit) != 0;
    if (st.allowSpecular && !st.normals) {
        // The gloss map is lit by the specular channel, which needs the normal matrix.
        st.normals = true;
        // Needed only when normals were off until now. This function does not turn them off again.
        bits |= glv_MatrixChanged;
    }

    // Slots in use take the texture coordinates in slot order.
    u8 next = 0;
    // A texconfig of 0x05 gives slot 0 GX_VA_TEX0 and slot 2 GX_VA_TEX1; unused slots get 0xFF.
    for (u32 slot = 0; slot < GLTT_Num; ++slot)
        st.texattr[slot] = (st.texconfig & (1u << slot)) != 0 ? static_cast<u8>(GX_VA_TEX0 + next++) : 0xFF;
    st.numIndices = 0;

    // Undoes the previous row: its operations, a ramp generator made from colour and the crowd
    // matrix on coordinate 0. Four is enough for the table, whose highest generator and highest
    // stage with an operation of its own are both 3.
    for (u32 s = 0; s < 4; ++s) {
        gxSetTevColourOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        gxSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, GX_TEVPREV);
        gxSetTexCoordGen(GX_TEXCOORD0 + s, GX_TG_MTX2x4, GX_TG_TEX0 + s, GX_IDENTITY);
    }
    // Cleared before the lookup, so that an unlisted value does not leave the last row's stages to
    // the per-packet adjustments.
    st.rasAlphaStage = st.rasAlphaArg = st.glossStage = st.glossCoord = -1;

    const Config* c = Find(st.texconfig, st.program);
    // The generator and stage counts then stay as they were, while the send state already
    // describes the new packet.
    if (c == nullptr)
        return bits;
    gxSetNumTexGens(c->gens);
    // Takes s and t from the red and green of the lit colour. It must follow the reset loop, which
    // gave this coordinate a plain generator.
    if (c->rampGen != kNone)
        gxSetTexCoordGen(c->rampGen, GX_TG_SRTG, GX_TG_COLOR0, GX_IDENTITY);
    if (c->crowdGen)
        gxSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX8);
    gxSetNumTevStages(c->numStages);
    const bool unlit2x = c->value == 0x01 && st.program == glx_GetPrograms().unlit2x3d;
    for (u32 s = 0; s < c->numStages; ++s)
        ApplyStage(s, c->stages[s], st, unlit2x);
    // Register 0 is the bias added in the movie row's first stage; the signed form is needed for
    // the negative values. Stage 1 doubles the colour, so red's -90 counts as -180, while alpha
    // subtracts its products from 135. The last stage then blends that alpha into the colour,
    // channel by channel, as K2 says.
    if (c->value == 0x07 && st.program == glx_GetPrograms().movie2d)
        GXSetTevColorS10(GX_TEVREG0, GXColorS10{-90, 0, -114, 135}); // with the movie's constants: planes to colour
    st.rasAlphaStage = c->rasStage;
    st.rasAlphaArg = c->rasArg;
    st.glossStage = c->glossStage;
    st.glossCoord = c->glossCoord;
    return bits;
}
