// The executor's generated shaders: the pipeline state that shapes code (texture-coordinate generators,
// lighting controls, TEV stages, swap tables, fog curve) is packed into a key; each distinct key gets one GL
// program, found again through a hash of the key. Values (matrices, colours, lights, fog range) are uniforms.
#include "platform/gx/gx_executor.h"

#include "platform/os/OS.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Texture-matrix row of a generator: 0-27 for GX_TEXMTX0..9, 30 for the identity.
constexpr u8 kIdentityRow = 30;

// Builds one piece of shader text printf-style; the attribute has GCC and Clang check the
// arguments against the format string. vsnprintf cuts the text at 511 characters without reporting
// it, so a longer piece has to be split or appended without Format.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...)
{
    char text[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);
    return text;
}

// Fixed start of each vertex shader. It stops inside main() with e, n and src declared and both
// colours zeroed; gxVertexShaderSource appends the channel and generator lines that use those
// locals, then the closing brace. Capping aMtx at 27 keeps r + 2 within the 30 matrix rows.
const char* const kVertexHead = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNrm;
layout(location = 2) in vec4 aClr0;
layout(location = 3) in vec4 aClr1;
layout(location = 4) in vec2 aTex[8];
layout(location = 12) in uint aMtx;
uniform vec4 uPosMtx[30];   // ten 3 x 4 position matrices, row by row
uniform vec4 uNrmMtx[30];   // ten 3 x 3 normal matrices, rows in xyz
uniform vec4 uTexMtx[30];   // ten 3 x 4 texture matrices
uniform vec4 uProj[2];      // the six kept projection elements
uniform int uOrtho;
uniform vec4 uAmb[2];
uniform vec4 uMat[2];
uniform vec4 uLightClr[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightA[8];
uniform vec3 uLightK[8];
out vec4 vClr0;
out vec4 vClr1;
out vec3 vTex[8];
float Ratio(float num, float den)
{
    return den > 0.0 ? max(num, 0.0) / den : 0.0;
}
// One light's diffuse term times its attenuation at eye position e with unit normal n.
float Light(int i, int df, int af, vec3 e, vec3 n)
{
    vec3 l;
    float att = 1.0;
    if (af == 0) {
        l = length(uLightPos[i]) > 0.0 ? normalize(uLightPos[i]) : vec3(0.0, 0.0, 1.0);
        float c = max(dot(n, uLightDir[i]), 0.0);
        vec3 cc = vec3(1.0, c, c * c);
        att = dot(n, l) > 0.0 ? Ratio(dot(uLightA[i], cc), dot(uLightK[i], cc)) : 0.0;
    } else {
        vec3 d = uLightPos[i] - e;
        float dist = length(d);
        l = dist > 0.0 ? d / dist : vec3(0.0, 0.0, 1.0);
        if (af == 1) {
            float c = max(dot(-l, uLightDir[i]), 0.0);
            att = Ratio(dot(uLightA[i], vec3(1.0, c, c * c)), dot(uLightK[i], vec3(1.0, dist, dist * dist)));
        }
    }
    float nl = dot(n, l);
    float diff = df == 0 ? 1.0 : df == 1 ? nl : max(nl, 0.0);
    return diff * att;
}
vec4 Channel(int ch, bool lit, int amb, int mat, int mask, int df, int af, vec4 vtx, vec3 e, vec3 n)
{
    vec4 m = mat == 1 ? vtx : uMat[ch];
    if (!lit)
        return m;
    vec4 sum = amb == 1 ? vtx : uAmb[ch];
    for (int i = 0; i < 8; ++i) {
        if ((mask & (1 << i)) != 0)
            sum += uLightClr[i] * Light(i, df, af, e, n);
    }
    return m * clamp(sum, 0.0, 1.0);
}
void main()
{
    int r = int(min(aMtx, 27u));
    vec4 p = vec4(aPos, 1.0);
    vec3 e = vec3(dot(uPosMtx[r], p), dot(uPosMtx[r + 1], p), dot(uPosMtx[r + 2], p));
    vec3 n = vec3(dot(uNrmMtx[r].xyz, aNrm), dot(uNrmMtx[r + 1].xyz, aNrm), dot(uNrmMtx[r + 2].xyz, aNrm));
    n = length(n) > 0.0 ? normalize(n) : vec3(0.0, 0.0, 1.0);
    vec4 c;
    if (uOrtho != 0)
        c = vec4(uProj[0].x * e.x + uProj[0].y, uProj[0].z * e.y + uProj[0].w, uProj[1].x * e.z + uProj[1].y, 1.0);
    else
        c = vec4(uProj[0].x * e.x + uProj[0].y * e.z, uProj[0].z * e.y + uProj[0].w * e.z,
                 uProj[1].x * e.z + uProj[1].y, -e.z);
    // GX clip space keeps depth in [-w, 0] (near to far); GL's runs over [-w, w].
    c.z = 2.0 * c.z + c.w;
    gl_Position = c;
    vClr0 = vec4(0.0);
    vClr1 = vec4(0.0);
    vec4 src;
)";

// Fixed start of each fragment shader. It leaves main() open with the registers, tex, ras, k and
// the operand locals declared, and the generated stages refer to these by name, so a renamed local
// must change in the generators too. Lerp works in integers: a = 0, b = 200, c = 128 gives c = 129
// and (25800 + 128) >> 8 = 101.
const char* const kFragmentHead = R"(#version 330 core
in vec4 vClr0;
in vec4 vClr1;
in vec3 vTex[8];
uniform ivec4 uAlphaTest;   // compare 0, reference 0, compare 1, reference 1
uniform int uAlphaOp;
uniform ivec4 uReg[4];      // PREV, REG0-2 at the start of the pixel
uniform ivec4 uKonst[4];
uniform vec4 uFog;          // start, end, near, far
uniform vec4 uFogClr;
uniform sampler2D uTex[8];
out vec4 oColour;
ivec4 ToInt(vec4 c)
{
    return ivec4(round(clamp(c, 0.0, 1.0) * 255.0));
}
vec2 Project(vec3 t)
{
    return t.xy / (t.z != 0.0 ? t.z : 1.0);
}
// (1 - c)·a + c·b in 8 bits: c of 255 counts as 256.
ivec3 Lerp(ivec3 a, ivec3 b, ivec3 c)
{
    c += c >> 7;
    return (a * (256 - c) + b * c + 128) >> 8;
}
int Lerp(int a, int b, int c)
{
    c += c >> 7;
    return (a * (256 - c) + b * c + 128) >> 8;
}
ivec3 Scale(ivec3 v, int s)
{
    return s == 1 ? v * 2 : s == 2 ? v * 4 : s == 3 ? v >> 1 : v;
}
int Scale(int v, int s)
{
    return s == 1 ? v * 2 : s == 2 ? v * 4 : s == 3 ? v >> 1 : v;
}
int Bias(int b)
{
    return b == 1 ? 128 : b == 2 ? -128 : 0;
}
int Packed(ivec3 v, int bytes)
{
    return bytes == 1 ? v.r : bytes == 2 ? (v.g << 8 | v.r) : (v.b << 16 | v.g << 8 | v.r);
}
bool Compare(int func, int a, int ref)
{
    if (func == 0) return false;
    if (func == 1) return a < ref;
    if (func == 2) return a == ref;
    if (func == 3) return a <= ref;
    if (func == 4) return a > ref;
    if (func == 5) return a != ref;
    if (func == 6) return a >= ref;
    return true;
}
float FogFactor(int curve, float t)
{
    if (curve == 2) return t;
    if (curve == 4) return 1.0 - exp2(-8.0 * t);
    if (curve == 5) return 1.0 - exp2(-8.0 * t * t);
    if (curve == 6) return exp2(-8.0 * (1.0 - t));
    return exp2(-8.0 * (1.0 - t) * (1.0 - t));
}
void main()
{
    ivec4 prev = uReg[0], r0 = uReg[1], r1 = uReg[2], r2 = uReg[3];
    ivec4 tex, ras, k;
    ivec3 ca, cb, cc, cd, cv;
    int aa, ab, ac, ad, av;
)";

// Indexed by an operation's destination register. The names are the locals that kFragmentHead
// fills from uReg[0] to uReg[3], so both orders must agree.
const char* const kRegName[4] = {"prev", "r0", "r1", "r2"};

// Gives the GLSL expression for a colour input selector, to be pasted into the stage's text. Each
// entry is an ivec3, so an alpha source is spread over three components.
std::string ColourArg(u32 arg)
{
    static const char* const names[16] = {
        "prev.rgb", "prev.aaa", "r0.rgb", "r0.aaa", "r1.rgb", "r1.aaa", "r2.rgb", "r2.aaa",
        "tex.rgb",  "tex.aaa",  "ras.rgb", "ras.aaa", "ivec3(255)", "ivec3(128)", "k.rgb", "ivec3(0)",
    };
    // The mask keeps the index inside the 16 entries whatever byte the key holds.
    return names[arg & 15u];
}

// The alpha counterpart of ColourArg: each entry is a single int, and three selector bits choose
// among eight.
std::string AlphaArg(u32 arg)
{
    static const char* const names[8] = {"prev.a", "r0.a", "r1.a", "r2.a", "tex.a", "ras.a", "k.a", "0"};
    return names[arg & 7u];
}

// Turns a constant selector into an ivec3 expression. The selectors fall into three ranges: fixed
// fractions, a whole constant colour, and one component of a constant spread over all three.
std::string KonstColour(u32 sel)
{
    // Selectors below 8 are eighths of full scale, counting down: 0 gives 255, 1 gives 32 * 7 =
    // 224, 4 gives 128 and 7 gives 32. Zero is a case of its own because 32 * 8 = 256 does not fit
    // 8 bits.
    if (sel < 8)
        return Format("ivec3(%u)", sel == 0 ? 255u : 32u * (8 - sel));
    if (sel < GX_TEV_KCSEL_K0_R)
        return Format("uKonst[%u].rgb", sel - GX_TEV_KCSEL_K0);
    // Component selectors run through the four constants for red, then for green, and so on. An
    // offset of 6 gives 6 / 4 = 1, green, and 6 % 4 = 2, so uKonst[2].g.
    const char comp = "rgba"[(sel - GX_TEV_KCSEL_K0_R) / 4];
    return Format("ivec3(uKonst[%u].%c)", (sel - GX_TEV_KCSEL_K0_R) % 4, comp);
}

// The same scheme as KonstColour with a scalar result and no range for a whole colour.
std::string KonstAlpha(u32 sel)
{
    if (sel < 8)
        return Format("%u", sel == 0 ? 255u : 32u * (8 - sel));
    // An offset of 13 gives 13 / 4 = 3, alpha, and 13 % 4 = 1, so uKonst[1].a.
    const char comp = "rgba"[(sel - GX_TEV_KASEL_K0_R) / 4];
    return Format("uKonst[%u].%c", (sel - GX_TEV_KASEL_K0_R) % 4, comp);
}

// Turns a swap table into a GLSL swizzle suffix: {0, 1, 2, 3} gives ".rgba" and {0, 0, 0, 3} gives
// ".rrra".
std::string Swizzle(const u8 table[4])
{
    std::string s = ".";
    for (int i = 0; i < 4; ++i)
        s += "rgba"[table[i] & 3u];
    return s;
}

// One operation of a stage on the arguments already in ca..cd (colour) or aa..ad (alpha), into cv or av.
std::string OpCode(const u8* op, bool colour)
{
    // The four bytes are laid out by gxMakeShaderKey. A fifth, the destination register, follows
    // them in the key but is read by gxFragmentShaderSource, since the result goes no further than
    // cv or av here.
    const u32 kind = op[0], bias = op[1], scale = op[2], clamp = op[3];
    const char* v = colour ? "cv" : "av";
    const char p = colour ? 'c' : 'a';
    std::string s;
    if (kind == GX_TEV_ADD || kind == GX_TEV_SUB) {
        const int b = bias == 1 ? 128 : bias == 2 ? -128 : 0;
        // Bias is added before scaling. With d = 10, a Lerp result of 200, bias 1 and scale 1, an
        // add gives (10 + 200 + 128) * 2 = 676, which the clamp below then limits. Subtraction
        // negates only the Lerp term, not the bias.
        s = Format("    %s = Scale(%cd %c Lerp(%ca, %cb, %cc) + %s, %u);\n", v, p, kind == GX_TEV_SUB ? '-' : '+', p, p,
                   p, (colour ? Format("ivec3(%d)", b) : Format("%d", b)).c_str(), scale);
    } else if (kind == GX_TEV_COMP_RGB8_GT || kind == GX_TEV_COMP_RGB8_EQ) {
        // Per colour byte, or the alpha byte (the alpha operation's values are the same).
        const bool gt = kind == GX_TEV_COMP_RGB8_GT;
        // Converting the bvec3 to ivec3 gives 1 or 0 for each component, so the product adds c
        // where the comparison holds and nothing elsewhere.
        s = colour ? Format("    cv = cd + ivec3(%s(ca, cb)) * cc;\n", gt ? "greaterThan" : "equal")
                   : Format("    av = ad + (aa %s ab ? ac : 0);\n", gt ? ">" : "==");
    } else {
        // The red byte, or the green-red or blue-green-red numbers, of the stage's colour arguments.
        const int bytes = kind <= GX_TEV_COMP_R8_EQ ? 1 : kind <= GX_TEV_COMP_GR16_EQ ? 2 : 3;
        // The alpha form compares ca and cb too, so the colour arguments must be loaded before
        // either operation runs. The equality kinds are the odd values, hence the test of the low
        // bit. In the two-byte form red 0x12 and green 0x34 compare as 0x3412, green being the
        // more significant.
        s = Format("    %s = %cd + (Packed(ca, %d) %s Packed(cb, %d) ? %cc : %s);\n", v, p, bytes, kind & 1u ? "==" : ">",
                   bytes, p, colour ? "ivec3(0)" : "0");
    }
    // Without the clamp flag the register keeps a signed value from -1024 to 1023. A later stage
    // sees that range only through d: a stored 300 reads as 300 there, but as 300 & 255 = 44
    // through a, b or c.
    s += Format("    %s = clamp(%s, %s);\n", v, v, clamp ? "0, 255" : "-1024, 1023");
    return s;
}

// Whether the alpha test can fail: not when its two comparisons and their combination always pass.
u8 AlphaTestCanFail(u32 comp0, u32 comp1, u32 op)
{
    // Each comparison: always true, always false, or it depends on the pixel.
    enum { kTrue, kFalse, kDepends };
    // References are not looked at, so a pair such as GX_LESS or GX_GEQUAL against the same
    // reference still counts as able to fail. That costs an unneeded test in the shader but never
    // drops a needed one.
    auto known = [](u32 c) { return c == GX_ALWAYS ? kTrue : c == GX_NEVER ? kFalse : kDepends; };
    const int a = known(comp0), b = known(comp1);
    bool passes = false;
    // GX_ALWAYS combined by OR with anything passes, while by AND both sides must be GX_ALWAYS.
    // The default case is the "equal" combination, which also passes when both sides are GX_NEVER.
    switch (op) {
    case GX_AOP_AND: passes = a == kTrue && b == kTrue; break;
    case GX_AOP_OR: passes = a == kTrue || b == kTrue; break;
    case GX_AOP_XOR: passes = (a == kTrue && b == kFalse) || (a == kFalse && b == kTrue); break;
    default: passes = (a == kTrue && b == kTrue) || (a == kFalse && b == kFalse); break;
    }
    // A zero here leaves the comparison and the discard out of the fragment shader altogether.
    return passes ? 0 : 1;
}

// Only the generated texture coordinates pass from the vertex to the fragment shader.
std::string SizeTexCoords(std::string src, const gxShaderKey& key)
{
    // The first match is the declaration in the fixed head, and its text is exactly the 8
    // characters replaced. Both stages go through this function with the same key because the
    // array sizes on the two sides must agree for the program to link.
    const size_t at = src.find("vTex[8];");
    // The size stays at least 1 since GLSL has no zero-length arrays.
    if (at != std::string::npos)
        src.replace(at, 8, Format("vTex[%u];", key.m_numTexGens > 0 ? key.m_numTexGens : 1u));
    return src;
}

} // namespace

// Packs the parts of g_gx that change the generated text. Slots beyond the active channels,
// generators and stages stay zero, so leftover state there does not make a second program for the
// same shader.
gxShaderKey gxMakeShaderKey()
{
    const gxState& s = g_gx;
    gxShaderKey key;
    // The key is hashed, compared with memcmp and handed to the program cache as raw bytes, so any
    // padding must have a fixed value as well.
    memset(&key, 0, sizeof(key));
    key.m_numTexGens = static_cast<u8>(s.m_numTexGens);
    key.m_numStages = static_cast<u8>(s.m_numTevStages);
    key.m_numChans = static_cast<u8>(s.m_numChans);
    key.m_fogType = static_cast<u8>(s.m_fogType);
    // Stores only whether a test is needed. The comparisons, references and combination are
    // uniforms, so changing them between two tests that can both fail reuses the program.
    key.m_alphaTest = AlphaTestCanFail(s.m_alphaComp[0], s.m_alphaComp[1], s.m_alphaOp);
    for (u32 c = 0; c < 4; ++c) {
        // Entries 0 and 1 are the colour controls of the two channels, 2 and 3 their alpha
        // controls. With one channel active, entries 1 and 3 are skipped.
        if (c % 2 >= s.m_numChans)
            continue;
        const gxChanCtrl& ctrl = s.m_chan[c];
        u8* k = key.m_chan[c];
        k[0] = ctrl.mbEnable;
        k[1] = static_cast<u8>(ctrl.m_ambSrc);
        k[2] = static_cast<u8>(ctrl.m_matSrc);
        // Channel() returns the material before it looks at the mask when lighting is off, so a
        // mask kept here would only split equal shaders into different keys.
        k[3] = ctrl.mbEnable ? static_cast<u8>(ctrl.m_lightMask) : 0;
        k[4] = static_cast<u8>(ctrl.m_diffFn);
        k[5] = static_cast<u8>(ctrl.m_attnFn);
    }
    for (u32 i = 0; i < s.m_numTexGens; ++i) {
        const gxTexGen& g = s.m_texGen[i];
        u8* k = key.m_texGen[i];
        // Any function other than GX_TG_MTX3x4 and GX_TG_SRTG is generated as a 2x4 transform.
        k[0] = static_cast<u8>(g.m_func == GX_TG_MTX3x4 || g.m_func == GX_TG_SRTG ? g.m_func : GX_TG_MTX2x4);
        k[1] = static_cast<u8>(g.m_src);
        // Matrix identifiers advance by three rows, so the third texture matrix becomes row 6 and
        // the shader reads uTexMtx[6] to uTexMtx[8].
        k[2] = g.m_mtx == GX_IDENTITY ? kIdentityRow : static_cast<u8>(g.m_mtx - GX_TEXMTX0);
        k[3] = g.mbNormalize;
    }
    for (u32 i = 0; i < s.m_numTevStages; ++i) {
        const gxTevStage& st = s.m_tev[i];
        // Layout of a stage, which gxFragmentShaderSource reads by the same offsets: 0-2
        // coordinate, map and channel; 3-6 colour inputs; 7-10 alpha inputs; 11-15 colour
        // operation; 16-20 alpha operation; 21-22 constant selectors; 23-26 raster swizzle; 27-30
        // texture swizzle. A change on one side needs the same change on the other.
        u8* k = key.m_stage[i];
        k[0] = static_cast<u8>(st.m_coord);
        k[1] = static_cast<u8>(st.m_map);
        k[2] = static_cast<u8>(st.m_chan);
        for (int j = 0; j < 4; ++j) {
            k[3 + j] = static_cast<u8>(st.m_colourIn[j]);
            k[7 + j] = static_cast<u8>(st.m_alphaIn[j]);
        }
        const gxTevOp* ops[2] = {&st.m_colourOp, &st.m_alphaOp};
        for (int j = 0; j < 2; ++j) {
            u8* o = k + 11 + 5 * j;
            o[0] = static_cast<u8>(ops[j]->m_op);
            o[1] = static_cast<u8>(ops[j]->m_bias);
            o[2] = static_cast<u8>(ops[j]->m_scale);
            o[3] = ops[j]->mbClamp;
            o[4] = static_cast<u8>(ops[j]->m_reg);
        }
        k[21] = static_cast<u8>(st.m_kcsel);
        k[22] = static_cast<u8>(st.m_kasel);
        // The contents of the swap tables are stored, not their indices. Editing a table therefore
        // changes the key, and two tables with equal contents give the same one.
        memcpy(k + 23, s.m_swapTable[st.m_rasSwap & 3u], 4);
        memcpy(k + 27, s.m_swapTable[st.m_texSwap & 3u], 4);
    }
    return key;
}

// The result picks the bucket in m_programs and names the entry file in the cache folder.
// Different keys can share a hash, so ApplyProgram still compares the full key.
u64 gxHashShaderKey(const gxShaderKey& key)
{
    // FNV-1a over the key's bytes (unused parts are zero).
    u64 h = 14695981039346656037ull;
    // The loop covers the whole struct, so a changed gxShaderKey layout changes the hashes and
    // with them the file names.
    const u8* p = reinterpret_cast<const u8*>(&key);
    for (size_t i = 0; i < sizeof(key); ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Channels are written before texture generators because a GX_TG_SRTG generator reads the finished
// vClr0 or vClr1.
std::string gxVertexShaderSource(const gxShaderKey& key)
{
    std::string src = kVertexHead;
    for (u32 ch = 0; ch < key.m_numChans && ch < 2; ++ch) {
        for (u32 part = 0; part < 2; ++part) {
            // Colour and alpha of a channel have separate controls, two entries apart. Channel()
            // runs once for each and the swizzle keeps its part. The attenuation function is
            // renumbered to the values Light() tests: 0 specular, 1 spot, 2 none.
            const u8* k = key.m_chan[ch + 2 * part];
            src += Format("    vClr%u.%s = Channel(%u, %s, %u, %u, %u, %u, %u, aClr%u, e, n).%s;\n", ch,
                          part == 0 ? "rgb" : "a", ch, k[0] ? "true" : "false", k[1], k[2], k[3], k[4],
                          k[5] == GX_AF_SPEC ? 0u : k[5] == GX_AF_SPOT ? 1u : 2u, ch, part == 0 ? "rgb" : "a");
        }
    }
    for (u32 i = 0; i < key.m_numTexGens; ++i) {
        const u8* k = key.m_texGen[i];
        const u32 func = k[0], source = k[1], row = k[2];
        // Takes red and green of the lit colour as the coordinate. No matrix applies, and a third
        // component of 1 makes the later division harmless.
        if (func == GX_TG_SRTG) {
            src += Format("    vTex[%u] = vec3(vClr%u.rg, 1.0);\n", i, source == GX_TG_COLOR1 ? 1u : 0u);
            continue;
        }
        if (source == GX_TG_POS)
            src += "    src = vec4(aPos, 1.0);\n";
        else if (source == GX_TG_NRM)
            src += "    src = vec4(aNrm, 1.0);\n";
        else if (source >= GX_TG_TEX0 && source <= GX_TG_TEX7)
            src += Format("    src = vec4(aTex[%u], 1.0, 1.0);\n", source - GX_TG_TEX0);
        else
            src += "    src = vec4(0.0, 0.0, 1.0, 1.0);\n";
        // The identity is not a row in uTexMtx; its value of 30 lies just past the array, so it
        // must be handled before any row is indexed.
        if (row == kIdentityRow)
            src += Format("    vTex[%u] = src.xyz;\n", i);
        else
            src += Format("    vTex[%u] = vec3(dot(uTexMtx[%u], src), dot(uTexMtx[%u], src), dot(uTexMtx[%u], src));\n",
                          i, row, row + 1, row + 2);
        // A 2x4 transform has no projective part, so z is forced to 1 and Project() leaves the
        // coordinate as it is. Normalizing is left to the 3x4 form, with a zero vector passed
        // through to avoid dividing by zero.
        if (func == GX_TG_MTX2x4)
            src += Format("    vTex[%u].z = 1.0;\n", i);
        else if (k[3])
            src += Format("    vTex[%u] = length(vTex[%u]) > 0.0 ? normalize(vTex[%u]) : vTex[%u];\n", i, i, i, i);
    }
    src += "}\n";
    return SizeTexCoords(src, key);
}

// Each stage loads its texture, raster and constant inputs, copies its arguments into locals, runs
// both operations into cv and av and only then writes registers. This way the alpha operation
// still sees the values from before the stage, even when the colour operation writes a register it
// reads.
std::string gxFragmentShaderSource(const gxShaderKey& key)
{
    std::string src = kFragmentHead;
    u32 lastReg = GX_TEVPREV;
    for (u32 i = 0; i < key.m_numStages; ++i) {
        const u8* k = key.m_stage[i];
        const u32 coord = k[0], map = k[1], chan = k[2];
        src += Format("    // stage %u\n", i);
        if (map < GX_MAX_TEXMAP) {
            // A stage may name a coordinate that is not generated; the fixed vector samples the
            // map at (0, 0) rather than indexing past the resized vTex.
            const std::string t = coord < key.m_numTexGens ? Format("vTex[%u]", coord) : "vec3(0.0, 0.0, 1.0)";
            src += Format("    tex = ToInt(texture(uTex[%u], Project(%s)))%s;\n", map, t.c_str(), Swizzle(k + 27).c_str());
        } else {
            src += "    tex = ivec4(255);\n";
        }
        // The colour, alpha and combined selectors of a channel all load the full RGBA value; the
        // swizzle and the argument choice pick from it.
        if (chan == GX_COLOR0A0 || chan == GX_COLOR0 || chan == GX_ALPHA0)
            src += Format("    ras = ToInt(vClr0)%s;\n", Swizzle(k + 23).c_str());
        else if (chan == GX_COLOR1A1 || chan == GX_COLOR1 || chan == GX_ALPHA1)
            src += Format("    ras = ToInt(vClr1)%s;\n", Swizzle(k + 23).c_str());
        else
            src += "    ras = ivec4(0);\n";
        src += Format("    k = ivec4(%s, %s);\n", KonstColour(k[21]).c_str(), KonstAlpha(k[22]).c_str());
        // a, b and c are 8-bit inputs; d keeps the register's signed range.
        src += Format("    ca = %s & 255; cb = %s & 255; cc = %s & 255; cd = %s;\n", ColourArg(k[3]).c_str(),
                      ColourArg(k[4]).c_str(), ColourArg(k[5]).c_str(), ColourArg(k[6]).c_str());
        src += Format("    aa = %s & 255; ab = %s & 255; ac = %s & 255; ad = %s;\n", AlphaArg(k[7]).c_str(),
                      AlphaArg(k[8]).c_str(), AlphaArg(k[9]).c_str(), AlphaArg(k[10]).c_str());
        src += OpCode(k + 11, true);
        src += OpCode(k + 16, false);
        src += Format("    %s.rgb = cv;\n    %s.a = av;\n", kRegName[k[15] & 3u], kRegName[k[20] & 3u]);
        lastReg = k[15] & 3u;
        if ((k[20] & 3u) != lastReg)
            src += Format("    %s.a = av;\n", kRegName[lastReg]);
    }
    // The pixel comes from the colour destination of the last stage, or from prev when there are
    // no stages. Registers can hold values outside 8 bits, so they are clamped before the alpha
    // test and the output.
    src += Format("    ivec4 result = clamp(%s, 0, 255);\n", kRegName[lastReg]);
    if (key.m_alphaTest)
        src += R"(    bool t0 = Compare(uAlphaTest.x, result.a, uAlphaTest.y);
    bool t1 = Compare(uAlphaTest.z, result.a, uAlphaTest.w);
    bool pass = uAlphaOp == 0 ? (t0 && t1) : uAlphaOp == 1 ? (t0 || t1) : uAlphaOp == 2 ? (t0 != t1) : (t0 == t1);
    if (!pass)
        discard;
)";
    src += "    oColour = vec4(result) / 255.0;\n";
    if (key.m_fogType != GX_FOG_NONE) {
        // Bit 3 of the fog type marks an orthographic projection and the low three bits choose the
        // curve in FogFactor().
        const bool ortho = (key.m_fogType & 8u) != 0;
        src += "    float z = gl_FragCoord.z;\n";
        // Recovers eye depth from window depth. In the perspective form z = 0 gives near and z = 1
        // gives far; with near 1 and far 100, z = 0.5 gives 100 / 50.5, about 1.98. The lower
        // bound on the divisor avoids a division by zero.
        src += ortho ? "    float ze = uFog.z + z * (uFog.w - uFog.z);\n"
                     : "    float ze = uFog.z * uFog.w / max(uFog.w - z * (uFog.w - uFog.z), 1e-20);\n";
        // When start equals end the ramp has no width, so fog becomes a step at that depth. Alpha
        // is left unfogged.
        src += Format(R"(    float range = uFog.y - uFog.x;
    float t = range != 0.0 ? clamp((ze - uFog.x) / range, 0.0, 1.0) : (ze >= uFog.x ? 1.0 : 0.0);
    oColour.rgb = mix(oColour.rgb, uFogClr.rgb, clamp(FogFactor(%u, t), 0.0, 1.0));
)",
                      key.m_fogType & 7u);
    }
    src += "}\n";
    return SizeTexCoords(src, key);
}

// Makes the program for the current state current in GL with its uniforms up to date. Returns
// false when that program could not be built, in which case nothing is bound or uploaded here.
bool gxExecutor::ApplyProgram()
{
    const gxState& s = g_gx;
    // The serial check skips packing and hashing the key while the state behind it is unchanged;
    // the null check covers the first call.
    if (m_keySerial != s.m_serial[GX_STATE_KEY] || mpProgram == nullptr) {
        const gxShaderKey key = gxMakeShaderKey();
        const u64 hash = gxHashShaderKey(key);
        ++m_shaderLookups;
        Program* pFound = nullptr;
        auto it = m_programs.find(hash);
        if (it != m_programs.end()) {
            for (auto& p : it->second) {
                // Resolves hash collisions: a bucket may hold several programs, and only identical
                // key bytes make a match.
                if (memcmp(&p->m_key, &key, sizeof(key)) == 0)
                    pFound = p.get();
            }
        }
        if (pFound != nullptr)
            ++m_shaderHits;
        else
            pFound = BuildProgram(key);
        // Stored for a failed build too, so the same state does not compile again on the next
        // call.
        mpProgram = pFound;
        m_keySerial = s.m_serial[GX_STATE_KEY];
    }
    if (mpProgram->m_program == 0)
        return false;
    // m_boundProgram mirrors the GL binding to avoid redundant calls, so code that calls
    // glUseProgram must update it, as BuildProgram does.
    if (m_boundProgram != mpProgram->m_program) {
        glUseProgram(mpProgram->m_program);
        m_boundProgram = mpProgram->m_program;
    }
    // Has to follow the bind, because glUniform calls act on the program in use.
    UploadUniforms(*mpProgram);
    return true;
}

// Returns a pointer owned by m_programs, not null even on failure. The entry is added before
// compiling, and m_program is set as the last step, so the early returns leave a record that
// ApplyProgram finds again. The unique_ptr keeps the address stable when the bucket grows.
gxExecutor::Program* gxExecutor::BuildProgram(const gxShaderKey& key)
{
    auto owned = std::make_unique<Program>();
    Program* p = owned.get();
    p->m_key = key;
    m_programs[gxHashShaderKey(key)].push_back(std::move(owned));

    // The text is generated even if a cached binary exists, because its hash is part of what an
    // entry is checked against: a changed generator must not match binaries made from older text.
    const std::string vsSource = gxVertexShaderSource(key);
    const std::string fsSource = gxFragmentShaderSource(key);
    const u64 vsHash = gxHashBytes(vsSource.data(), vsSource.size(), 0);
    // Seeding with the vertex hash folds both sources into one number.
    const u64 sourceHash = gxHashBytes(fsSource.data(), fsSource.size(), vsHash);
    GLuint program = LoadCachedProgram(key, sourceHash);
    if (program == 0) {
        const GLuint vs = gxCompileShader(GL_VERTEX_SHADER, vsSource.c_str());
        const GLuint fs = gxCompileShader(GL_FRAGMENT_SHADER, fsSource.c_str());
        if (vs == 0 || fs == 0) {
            // glDeleteShader ignores 0, so the one that failed needs no check.
            glDeleteShader(vs);
            glDeleteShader(fs);
            return p;  // remembered as failed, so the error is reported once per state
        }
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // The hint must be set before linking to affect it, and is useful only if
        // StoreCachedProgram will ask for the binary.
        if (!m_programCache.empty())
            glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them and frees them along with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char text[1024] = {};
            glGetProgramInfoLog(program, sizeof(text) - 1, nullptr, text);
            OSReport("Error: GX shaders do not link: %s\n", text);
            glDeleteProgram(program);
            return p;
        }
        StoreCachedProgram(key, sourceHash, program);
    }
    // The order must follow the U_ enumeration, which indexes m_uniform.
    static const char* const names[U_COUNT] = {
        "uPosMtx", "uNrmMtx", "uTexMtx", "uProj", "uOrtho", "uAmb", "uMat", "uLightClr", "uLightPos", "uLightDir",
        "uLightA", "uLightK", "uAlphaTest", "uAlphaOp", "uReg", "uKonst", "uFog", "uFogClr", "uTex",
    };
    // A uniform the linked shader does not use gets location -1, which glUniform calls silently
    // ignore, so uploads need no test for it.
    for (int u = 0; u < U_COUNT; ++u)
        p->m_uniform[u] = glGetUniformLocation(program, names[u]);
    glUseProgram(program);
    m_boundProgram = program;
    const GLint units[GX_MAX_TEXMAP] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Sampler i reads texture unit i. This is set once here since uniform values stay with the
    // program object; a program loaded from a binary needs it as well.
    glUniform1iv(p->m_uniform[U_TEX], GX_MAX_TEXMAP, units);
    p->m_program = program;
    return p;
}

// Expects p to be the program in use. Uniform values belong to each program, so the serials
// compared are p's own: a program that was idle while state changed catches up when it is next
// applied.
void gxExecutor::UploadUniforms(Program& p)
{
    const gxState& s = g_gx;
    const GLint* u = p.m_uniform;
    // Each group that changed since the program last had it, and only those.
    auto changed = [&](u32 group) {
        // Asking also records the new serial, so each group may be queried only once per call and
        // must be uploaded when the answer is true.
        const bool c = p.m_serial[group] != s.m_serial[group];
        p.m_serial[group] = s.m_serial[group];
        return c;
    };
    auto colour = [](const GXColor& c, f32* out) {
        out[0] = c.r / 255.0f;
        out[1] = c.g / 255.0f;
        out[2] = c.b / 255.0f;
        out[3] = c.a / 255.0f;
    };
    if (changed(GX_STATE_MATRICES)) {
        glUniform4fv(u[U_POS_MTX], 30, &s.m_posMtx[0][0][0]);
        // Normal matrices are 3 x 3 but go up as vec4 rows with w at zero. Row r of matrix m lands
        // at m * 3 + r, so matrix 2, row 1 is row 7, and the same aMtx value indexes positions and
        // normals.
        f32 nrm[30][4] = {};
        for (u32 m = 0; m < GX_NUM_PNMTX; ++m)
            for (u32 r = 0; r < 3; ++r)
                for (u32 c = 0; c < 3; ++c)
                    nrm[m * 3 + r][c] = s.m_nrmMtx[m][r][c];
        glUniform4fv(u[U_NRM_MTX], 30, &nrm[0][0]);
        // Element 0 of m_proj is the projection type, tested below; the six elements after it fill
        // the first six of eight floats, leaving the last two zero.
        f32 proj[8] = {};
        memcpy(proj, &s.m_proj[1], 6 * sizeof(f32));
        glUniform4fv(u[U_PROJ], 2, proj);
        glUniform1i(u[U_ORTHO], s.m_proj[0] == static_cast<f32>(GX_ORTHOGRAPHIC) ? 1 : 0);
    }
    if (changed(GX_STATE_TEXMTX))
        glUniform4fv(u[U_TEX_MTX], 30, &s.m_texMtx[0][0][0]);
    if (changed(GX_STATE_LIGHTS)) {
        f32 amb[2][4], mat[2][4];
        for (int i = 0; i < 2; ++i) {
            colour(s.m_ambColour[i], amb[i]);
            colour(s.m_matColour[i], mat[i]);
        }
        glUniform4fv(u[U_AMB], 2, &amb[0][0]);
        glUniform4fv(u[U_MAT], 2, &mat[0][0]);
        // Gathered into packed arrays because glUniform3fv and glUniform4fv read consecutive
        // elements with no stride, while each light keeps its fields together.
        f32 clr[8][4], pos[8][3], dir[8][3], a[8][3], k[8][3];
        for (int i = 0; i < 8; ++i) {
            const GXLightObj& l = s.m_light[i];
            colour(l.m_colour, clr[i]);
            memcpy(pos[i], l.m_pos, sizeof(pos[i]));
            memcpy(dir[i], l.m_dir, sizeof(dir[i]));
            memcpy(a[i], l.m_a, sizeof(a[i]));
            memcpy(k[i], l.m_k, sizeof(k[i]));
        }
        glUniform4fv(u[U_LIGHT_CLR], 8, &clr[0][0]);
        glUniform3fv(u[U_LIGHT_POS], 8, &pos[0][0]);
        glUniform3fv(u[U_LIGHT_DIR], 8, &dir[0][0]);
        glUniform3fv(u[U_LIGHT_A], 8, &a[0][0]);
        glUniform3fv(u[U_LIGHT_K], 8, &k[0][0]);
    }
    if (changed(GX_STATE_TEV)) {
        glUniform4i(u[U_ALPHA_TEST], static_cast<GLint>(s.m_alphaComp[0]), s.m_alphaRef[0],
                    static_cast<GLint>(s.m_alphaComp[1]), s.m_alphaRef[1]);
        glUniform1i(u[U_ALPHA_OP], static_cast<GLint>(s.m_alphaOp));
        // Sent as integers, not scaled to 0-1 like the lighting colours, because the stages
        // compute in integers; registers may also start out negative.
        GLint regs[GX_MAX_TEVREG][4], konst[GX_MAX_KCOLOR][4];
        for (int i = 0; i < 4; ++i) {
            for (int c = 0; c < 4; ++c)
                regs[i][c] = s.m_tevReg[i][c];
            const GXColor& kc = s.m_konst[i];
            konst[i][0] = kc.r;
            konst[i][1] = kc.g;
            konst[i][2] = kc.b;
            konst[i][3] = kc.a;
        }
        glUniform4iv(u[U_REG], 4, &regs[0][0]);
        glUniform4iv(u[U_KONST], 4, &konst[0][0]);
    }
    if (changed(GX_STATE_FOG)) {
        glUniform4fv(u[U_FOG], 1, s.m_fog);
        f32 fogColour[4];
        colour(s.m_fogColour, fogColour);
        glUniform4fv(u[U_FOG_CLR], 1, fogColour);
    }
}
