// The movie decoder: video frames through libjpeg's raw (planar) output, a block row at a time, tiled into the I8
// textures; audio blocks into stereo pairs.
#include "platform/thp/THP.h"

#include "platform/base/PlatformEndian.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to the decode.
// Warnings (damaged or truncated data) are counted by the library and read afterwards.
struct JumpingErrors {
    jpeg_error_mgr mPublic;
    std::jmp_buf mJump;
};

void ErrorExit(j_common_ptr pInfo)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(pInfo->err)->mJump, 1);
}

void QuietMessage(j_common_ptr)
{
}

// Copies `rows` rows of a plane `width` wide (rows `pitch` apart) into the I8 texels of a texture `width` wide,
// starting at texel row `firstRow`. I8 texels lie in 8 x 4 tiles of 32 bytes, tiles left to right, then down.
void TileRows(const u8* pRows, u32 pitch, u32 width, u32 firstRow, u32 rows, u8* pTexels)
{
    const u32 tilesAcross = width / 8;
    for (u32 r = 0; r < rows; ++r) {
        const u32 y = firstRow + r;
        u8* pTileRow = pTexels + (y / 4) * tilesAcross * 32 + (y % 4) * 8;
        const u8* pSrc = pRows + r * pitch;
        for (u32 tile = 0; tile < tilesAcross; ++tile)
            std::copy_n(pSrc + tile * 8, 8, pTileRow + tile * 32);
    }
}

// The part of the decode that runs between setjmp and a possible longjmp: only trivially destructible state.
s32 DecodeRows(jpeg_decompress_struct& cinfo, JumpingErrors& errors, u32 xSize, u32 ySize, u8* pTileY, u8* pTileU,
               u8* pTileV, u8* pWork)
{
    const u32 halfX = xSize / 2;
    u8* pY = pWork;
    u8* pU = pY + 16 * xSize;
    u8* pV = pU + 8 * halfX;
    JSAMPROW yRows[16];
    JSAMPROW uRows[8];
    JSAMPROW vRows[8];
    for (u32 i = 0; i < 16; ++i)
        yRows[i] = pY + i * xSize;
    for (u32 i = 0; i < 8; ++i) {
        uRows[i] = pU + i * halfX;
        vRows[i] = pV + i * halfX;
    }
    JSAMPARRAY planes[3] = {yRows, uRows, vRows};

    if (setjmp(errors.mJump))
        return 1;
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return 1;
    if (cinfo.image_width != xSize || cinfo.image_height != ySize || cinfo.num_components != 3 ||
        cinfo.progressive_mode || cinfo.jpeg_color_space != JCS_YCbCr)
        return 1;
    const jpeg_component_info* c = cinfo.comp_info;
    if (c[0].h_samp_factor != 2 || c[0].v_samp_factor != 2 || c[1].h_samp_factor != 1 || c[1].v_samp_factor != 1 ||
        c[2].h_samp_factor != 1 || c[2].v_samp_factor != 1)
        return 1;
    cinfo.raw_data_out = TRUE;
    cinfo.out_color_space = JCS_YCbCr;
    cinfo.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&cinfo);
    for (u32 row = 0; row < ySize; row += 16) {
        if (jpeg_read_raw_data(&cinfo, planes, 16) != 16)
            return 1;
        TileRows(pY, xSize, xSize, row, 16, pTileY);
        TileRows(pU, halfX, halfX, row / 2, 8, pTileU);
        TileRows(pV, halfX, halfX, row / 2, 8, pTileV);
    }
    jpeg_finish_decompress(&cinfo);
    return errors.mPublic.num_warnings == 0 ? 0 : 1;
}

} // namespace

bool THPInit()
{
    return true;
}

u32 THPVideoWorkSize(u32 xSize)
{
    return (24 * xSize + 31) & ~31u;
}

s32 THPVideoDecode(const void* pData, u32 size, u32 xSize, u32 ySize, void* pTileY, void* pTileU, void* pTileV,
                   void* pWork)
{
    if (!pData || size == 0 || xSize == 0 || ySize == 0 || xSize % 16 || ySize % 16 || xSize > THP_MAX_SIDE ||
        ySize > THP_MAX_SIDE)
        return 1;
    jpeg_decompress_struct cinfo;
    JumpingErrors errors;
    cinfo.err = jpeg_std_error(&errors.mPublic);
    errors.mPublic.error_exit = ErrorExit;
    errors.mPublic.output_message = QuietMessage;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, static_cast<const unsigned char*>(pData), size);
    const s32 result = DecodeRows(cinfo, errors, xSize, ySize, static_cast<u8*>(pTileY), static_cast<u8*>(pTileU),
                                  static_cast<u8*>(pTileV), static_cast<u8*>(pWork));
    jpeg_destroy_decompress(&cinfo);
    return result;
}

u32 THPAudioDecode(s16* pOut, u32 maxPairs, const void* pData, u32 size, u32 channels)
{
    if (!pData || size < 4 || channels == 0 || channels > THP_MAX_CHANNELS)
        return 0;
    const u8* pBytes = static_cast<const u8*>(pData);
    const u32 held = (size - 4) / (2 * channels);
    const u32 pairs = std::min({ReadBE32(pBytes), held, maxPairs});
    const u8* pSample = pBytes + 4;
    for (u32 i = 0; i < pairs; ++i, pSample += 2 * channels) {
        const s16 left = ReadBES16(pSample);
        pOut[2 * i] = left;
        pOut[2 * i + 1] = channels == 2 ? ReadBES16(pSample + 2) : left;
    }
    return pairs;
}
