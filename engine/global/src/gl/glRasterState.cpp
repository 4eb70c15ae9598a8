// Render state words, the working words and the current state bundle.
#include "engine/global/src/gl/glRasterState.h"

#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"

namespace {

// Widths are fixed; start bits are laid out by gl_StateStartup (and already here, so that code running before
// the library starts sees the same layout).
gl_StateBitfield packed_raster[GLS_Num + 1] = {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 8}, {13, 3},
                                                {16, 2}, {18, 2}, {20, 1}, {21, 1}, {22, 0}};
// Six wraps of 2 bits, six filters of 1 and six levels of 6 add up to 12 + 6 + 36 = 54 bits, so
// this word needs a u64 where the raster word's 22 bits fit a u32.
gl_StateBitfield packed_texture[GLTS_Num + 1] = {
    {0, 2},  {2, 2},  {4, 2},  {6, 2},  {8, 2},  {10, 2}, {12, 1}, {13, 1}, {14, 1}, {15, 1},
    {16, 1}, {17, 1}, {18, 6}, {24, 6}, {30, 6}, {36, 6}, {42, 6}, {48, 6}, {54, 0}};
gl_StateBitfield packed_materials[GLMS_Num + 1] = {{0, 7}, {7, 0}};

// One default per field in enum order. Packed, these give (1 << 2) | (1 << 16) | (3 << 18) =
// 0x000D0004, which is GL_DEFAULT_RASTER_STATE; a change here has to be made in that constant too.
constexpr u32 kRasterDefaults[GLS_Num] = {0, 0, GLD_Standard, GLA_None, 0, GLB_None, GLC_Back, GLCM_Both, 0, 0};
constexpr u32 kTextureDefaults[GLTS_Num] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 63, 0, 63, 63, 63, 63};
constexpr u32 kMaterialDefaults[GLMS_Num] = {1};

// Edits to the working words do not reach the bundle by themselves; a caller copies them over with
// glSetCurrentRasterState or glSetCurrentTextureState, or through glSetDefaultState.
u32 _state = GL_DEFAULT_RASTER_STATE;
u64 _textureState = GL_DEFAULT_TEXTURE_STATE;
u32 _materialState = GL_DEFAULT_MATERIAL_STATE;
u32 defaultRasterState = GL_DEFAULT_RASTER_STATE;
u64 defaultTextureState = GL_DEFAULT_TEXTURE_STATE;
u32 defaultMaterialState = GL_DEFAULT_MATERIAL_STATE;
glStateBundle _bundle = {GL_DEFAULT_TEXTURE_STATE, GL_DEFAULT_MATERIAL_STATE, 0xFFFFFFFFu, GL_DEFAULT_RASTER_STATE};

// The one is 64 bits wide so that fields above bit 31 work: the field {18, 2} gives 3 << 18 =
// 0xC0000. A width of 64 would be an undefined shift.
u64 FieldMask(const gl_StateBitfield& f)
{
    return ((u64{1} << f.numBits) - 1u) << f.startBit;
}

u32 ReadField(u64 word, const gl_StateBitfield& f)
{
    return static_cast<u32>((word & FieldMask(f)) >> f.startBit);
}

// Writes the field (cut to its width) and returns its previous value.
template <typename Word>
u32 WriteField(Word& word, const gl_StateBitfield& f, u32 value)
{
    const u32 previous = ReadField(word, f);
    const u64 mask = FieldMask(f);
    // Masking the shifted value keeps an oversized one out of the neighbouring fields: 5 written
    // to a 2-bit field is stored as 1.
    word = static_cast<Word>((static_cast<u64>(word) & ~mask) | ((u64{value} << f.startBit) & mask));
    return previous;
}

// Start bits are the running sum of the widths, so the widths alone decide the layout. The loop
// ends at the record of width 0, which then receives the total, for example 22 for the raster
// table.
void LayOut(gl_StateBitfield* table)
{
    s32 start = 0;
    for (; table->numBits != 0; ++table) {
        table->startBit = start;
        start += table->numBits;
    }
    table->startBit = start;
}

bool Valid(s32 field, s32 count)
{
    return field >= 0 && field < count;
}

} // namespace

u32 glSetRasterState(u32& word, eGLState field, u32 value)
{
    // A field outside the table leaves the word alone and returns 0, the same result as for a
    // field that held 0.
    return Valid(field, GLS_Num) ? WriteField(word, packed_raster[field], value) : 0;
}

u32 glSetRasterState(eGLState field, u32 value)
{
    return glSetRasterState(_state, field, value);
}

u32 glGetRasterState(u32 word, eGLState field)
{
    return Valid(field, GLS_Num) ? ReadField(word, packed_raster[field]) : 0;
}

u32 glGetRasterState(eGLState field)
{
    return glGetRasterState(_state, field);
}

u32 glSetTextureState(u64& word, eGLTextureState field, u32 value)
{
    return Valid(field, GLTS_Num) ? WriteField(word, packed_texture[field], value) : 0;
}

u32 glSetTextureState(eGLTextureState field, u32 value)
{
    return glSetTextureState(_textureState, field, value);
}

u32 glGetTextureState(u64 word, eGLTextureState field)
{
    return Valid(field, GLTS_Num) ? ReadField(word, packed_texture[field]) : 0;
}

u32 glGetTextureState(eGLTextureState field)
{
    return glGetTextureState(_textureState, field);
}

u32 glHandleizeRasterState()
{
    return _state;
}

void glUnHandleizeRasterState(u32 handle)
{
    _state = handle;
}

u64 glHandleizeTextureState()
{
    return _textureState;
}

void glUnHandleizeTextureState(u64 handle)
{
    _textureState = handle;
}

void glSetRasterStateDefaults()
{
    _state = defaultRasterState;
}

void glSetTextureStateDefaults()
{
    _textureState = defaultTextureState;
}

void glSetDefaultState(bool depth)
{
    glSetRasterStateDefaults();
    glSetTextureStateDefaults();
    // These edits go to the working word, so they have to come before it is copied into the
    // bundle; the default 0x000D0004 becomes 0x000D0007.
    if (depth) {
        glSetRasterState(GLS_DepthTest, 1);
        glSetRasterState(GLS_DepthWrite, 1);
    }
    _bundle.texturestate = _textureState;
    _bundle.raster = _state;
    _bundle.program = 0xFFFFFFFFu;
    _bundle.matrix = glGetIdentityMatrix();
    for (u32& t : _bundle.texture)
        t = 0xFFFFFFFFu;
    _bundle.texconfig &= 0xC0u;
}

u32 glGetProgram(const char* name)
{
    return name != nullptr ? glHash(name) : 0xFFFFFFFFu;
}

u32 glGetTexture(const char* name)
{
    return name != nullptr ? glHash(name) : 0xFFFFFFFFu;
}

u32 glSetCurrentMatrix(u32 handle)
{
    const u32 previous = _bundle.matrix;
    _bundle.matrix = handle;
    return previous;
}

u32 glSetCurrentRasterState(u32 word)
{
    const u32 previous = _bundle.raster;
    _bundle.raster = word;
    return previous;
}

u32 glGetCurrentRasterState()
{
    return _bundle.raster;
}

u64 glSetCurrentTextureState(u64 word)
{
    const u64 previous = _bundle.texturestate;
    _bundle.texturestate = word;
    return previous;
}

u64 glGetCurrentTextureState()
{
    return _bundle.texturestate;
}

u32 glSetCurrentProgram(u32 handle)
{
    const u32 previous = _bundle.program;
    _bundle.program = handle;
    return previous;
}

u32 glSetCurrentTexture(u32 handle, eGLTextureType type)
{
    if (!Valid(type, GLTT_Num))
        return 0xFFFFFFFFu;
    const u32 previous = _bundle.texture[type];
    _bundle.texture[type] = handle;
    // The slot number is the bit number, so GLTT_Shadow (2) uses 0x04 and the texconfig bit stays
    // in step with the handle in the slot.
    const u8 bit = static_cast<u8>(1u << type);
    if (handle == 0xFFFFFFFFu)
        _bundle.texconfig = static_cast<u8>(_bundle.texconfig & ~bit);
    else
        _bundle.texconfig = static_cast<u8>(_bundle.texconfig | bit);
    return previous;
}

void glStateSave(glStateBundle& out)
{
    out = _bundle;
}

void glStateRestore(const glStateBundle& bundle)
{
    _bundle = bundle;
}

glStateBundle& gl_GetCurrentStateBundle()
{
    // The caller gets the live bundle, so a handle written straight into its texture array does
    // not update texconfig as glSetCurrentTexture does.
    return _bundle;
}

void gl_StatStartup() {}

void gl_StateStartup()
{
    // This clears bits 6 and 7 as well, which glSetDefaultState keeps.
    _bundle.texconfig = 0;
    // WriteField depends on the start bits, so the tables are laid out before any word is built.
    LayOut(packed_raster);
    LayOut(packed_texture);
    LayOut(packed_materials);
    _state = 0;
    for (s32 f = 0; f < GLS_Num; ++f)
        WriteField(_state, packed_raster[f], kRasterDefaults[f]);
    _textureState = 0;
    for (s32 f = 0; f < GLTS_Num; ++f)
        WriteField(_textureState, packed_texture[f], kTextureDefaults[f]);
    _materialState = 0;
    for (s32 f = 0; f < GLMS_Num; ++f)
        WriteField(_materialState, packed_materials[f], kMaterialDefaults[f]);
    defaultRasterState = _state;
    defaultTextureState = _textureState;
    defaultMaterialState = _materialState;
}

const gl_StateBitfield* gl_GetRasterBitfields()
{
    return packed_raster;
}

const gl_StateBitfield* gl_GetTextureBitfields()
{
    return packed_texture;
}

const gl_StateBitfield* gl_GetMaterialBitfields()
{
    return packed_materials;
}
