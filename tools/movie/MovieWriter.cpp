// The movie writer and lister.
#include "tools/movie/MovieWriter.h"

#include "platform/base/PlatformEndian.h"
#include "platform/thp/THP.h"
#include "tools/files/ToolFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <numbers>
#include <sstream>

const u8 kMovieBarColours[8][3] = {
    {192, 192, 192}, {192, 192, 0}, {0, 192, 192}, {0, 192, 0}, {192, 0, 192}, {192, 0, 0}, {0, 0, 192}, {0, 0, 0},
};

namespace {

constexpr u32 kTextScale = 2;
constexpr u32 kTextMargin = 8;
constexpr u32 kToneAmplitude = 8000;

// Rounds up to a multiple of 32: 33 gives 64, and 32 stays 32.
u32 Align32(u32 n)
{
    return (n + 31) & ~31u;
}

// Leaves *pValue unchanged on failure. The finite test is needed because a NaN would pass both
// range comparisons.
bool ReadWord(std::istringstream& in, f32 low, f32 high, f32* pValue)
{
    f32 v = 0;
    if (!(in >> v) || !std::isfinite(v) || v < low || v > high)
        return false;
    *pValue = v;
    return true;
}

// A band of black the text's height with the text in white, centred across the picture.
void DrawText(std::vector<u8>& rgb, const MovieDesc& desc, const GlyphSheet& sheet, const std::string& text, u32 top)
{
    const u32 cell = kGlyphSheetCell * kTextScale;
    // The band reaches 4 pixels beyond the text above and below. The test keeps the unsigned
    // subtraction from wrapping when the text sits nearer than that to the top edge.
    const u32 bandTop = top >= kTextMargin / 2 ? top - kTextMargin / 2 : 0;
    for (u32 y = bandTop; y < std::min(desc.mHeight, top + cell + kTextMargin / 2); ++y)
        std::fill_n(&rgb[3 * y * desc.mWidth], 3 * desc.mWidth, u8(0));
    const u32 width = u32(text.size()) * cell;
    // Text wider than the picture starts at the left edge, and the pixel test below cuts off what
    // runs past the right one.
    u32 left = width < desc.mWidth ? (desc.mWidth - width) / 2 : 0;
    for (unsigned char ch : text) {
        const int code = ch >= kGlyphSheetFirst && ch <= kGlyphSheetLast ? ch : '?';
        for (u32 y = 0; y < cell; ++y)
            for (u32 x = 0; x < cell; ++x) {
                const u32 px = left + x;
                const u32 py = top + y;
                // The bounds test guards the write into `rgb`. Dividing by the scale makes each
                // dot of the sheet cover 2 x 2 pixels.
                if (px >= desc.mWidth || py >= desc.mHeight ||
                    !sheet.IsLit(code, int(y / kTextScale), int(x / kTextScale)))
                    continue;
                std::fill_n(&rgb[3 * (py * desc.mWidth + px)], 3, u8(255));
            }
        left += cell;
    }
}

// A crowd's roar: noise through two low-pass stages, a channel each, swelling and fading every few seconds.
struct CrowdRoar {
    // A fixed start value makes the noise the same on every run.
    u32 seed = 12345;
    // Filter state as [channel][stage]. It carries over from sample to sample, so one object must
    // serve the whole movie; a new one for each frame would restart the sound there.
    f64 low[2][2] = {{0, 0}, {0, 0}};

    // A linear congruential generator. The lowest 8 bits are dropped because they repeat after
    // short periods; the next 16 are scaled to the range from -1 to just below 1.
    f64 Noise()
    {
        seed = seed * 1103515245u + 12345u;
        return f64((seed >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
    // Call it once per sample and in order: both channels draw from the same seed in turn, and `t`
    // only drives the swell.
    void Next(f64 t, s16* pLeft, s16* pRight)
    {
        const f64 pi2 = 2 * std::numbers::pi;
        // The product of the sines lies between -1 and 1, so the factor stays between 0.1 and 1.0
        // and the roar never fades out fully.
        const f64 swell = 0.55 + 0.45 * std::sin(pi2 * t / 3.7) * std::sin(pi2 * t / 1.3);
        for (int c = 0; c < 2; ++c) {
            // Each stage moves 18 percent of the way to its input, and the second takes the first
            // one's new value.
            low[c][0] += 0.18 * (Noise() - low[c][0]);
            low[c][1] += 0.18 * (low[c][0] - low[c][1]);
        }
        *pLeft = s16(std::lround(std::clamp(low[0][1] * swell * 3.0 * kToneAmplitude, -32000.0, 32000.0)));
        *pRight = s16(std::lround(std::clamp(low[1][1] * swell * 3.0 * kToneAmplitude, -32000.0, 32000.0)));
    }
};

} // namespace

// Works on a local copy, so *pDesc changes only on success. Rules that tie several lines together
// are checked after the last line, which lets the lines come in any order.
bool ParseMovieDesc(const std::string& text, MovieDesc* pDesc, std::string* pError)
{
    MovieDesc desc;
    // Tells a missing line from "seconds 0", which is allowed and gives a movie of one frame.
    bool seconds = false;
    const auto parse = [&](const std::string& kind, std::istringstream& rest) {
        f32 a = 0, b = 0, c = 0;
        if (kind == "size") {
            // The words are read as floats, so the floor tests refuse 640.5 before the casts would
            // cut it to 640. Multiples of 16 fill whole JPEG blocks when chroma is halved both
            // ways.
            if (!ReadWord(rest, 16, THP_MAX_SIDE, &a) || !ReadWord(rest, 16, THP_MAX_SIDE, &b) || a != std::floor(a) ||
                b != std::floor(b) || u32(a) % 16 || u32(b) % 16)
                return false;
            desc.mWidth = u32(a);
            desc.mHeight = u32(b);
        } else if (kind == "rate") {
            if (!ReadWord(rest, 1, 240, &desc.mfRate))
                return false;
        } else if (kind == "seconds") {
            if (!ReadWord(rest, 0, 600, &desc.mfSeconds))
                return false;
            seconds = true;
        } else if (kind == "quality") {
            if (!ReadWord(rest, 1, 100, &a))
                return false;
            // A fraction is cut off: 75.9 becomes 75.
            desc.mQuality = int(a);
        } else if (kind == "bars") {
            desc.mbBars = true;
        } else if (kind == "background") {
            if (!ReadWord(rest, 0, 255, &a) || !ReadWord(rest, 0, 255, &b) || !ReadWord(rest, 0, 255, &c))
                return false;
            desc.mBackground[0] = u8(a);
            desc.mBackground[1] = u8(b);
            desc.mBackground[2] = u8(c);
        } else if (kind == "caption") {
            // The caption is the rest of the line, spaces included, so it returns here without the
            // test for extra words below.
            std::getline(rest >> std::ws, desc.mCaption);
            return !desc.mCaption.empty();
        } else if (kind == "counter") {
            desc.mbCounter = true;
        } else if (kind == "font") {
            return static_cast<bool>(rest >> desc.mFontPath);
        } else if (kind == "tone") {
            if (!ReadWord(rest, 0, kMovieSoundRate / 2, &desc.mfToneHz))
                return false;
            desc.mbSound = true;
        } else if (kind == "crowd") {
            desc.mbCrowd = desc.mbSound = true;
        } else if (kind == "match_sound") {
            desc.mbMatchSound = desc.mbSound = true;
        } else if (kind == "stadium") {
            return static_cast<bool>(rest >> desc.mStadium);
        } else if (kind == "still") {
            desc.mbStill = true;
        } else if (kind == "play") {
            std::string seed;
            // Digits only, and at most 10 of them, keep std::stoull from throwing and from
            // accepting a minus sign; the comparison then refuses ten-digit values that do not fit
            // in 32 bits.
            if (!(rest >> seed) || seed.find_first_not_of("0123456789") != std::string::npos || seed.size() > 10 ||
                std::stoull(seed) > 0xFFFFFFFFull || !(rest >> desc.mPlayMoment) || !ReadWord(rest, 0, 60, &a))
                return false;
            desc.mbPlay = true;
            desc.mPlaySeed = u32(std::stoull(seed));
            desc.mfPlayBefore = a;
        } else {
            return false;
        }
        // For the kinds that have not returned above, a leftover word makes the line invalid:
        // "bars 3" is refused.
        std::string extra;
        return !(rest >> extra);
    };
    if (!ForEachSourceLine(text, parse, *pError))
        return false;
    if (!seconds) {
        *pError = "no \"seconds\" line";
        return false;
    }
    if (desc.mbPlay && (desc.mStadium.empty() || desc.mbStill)) {
        *pError = "a match is played at a \"stadium\", not \"still\"";
        return false;
    }
    if (desc.mbMatchSound && (!desc.mbPlay || desc.mbCrowd || desc.mfToneHz > 0)) {
        *pError = "a match's own sound needs a \"play\" line and no \"tone\" or \"crowd\"";
        return false;
    }
    if ((!desc.mCaption.empty() || desc.mbCounter) && desc.mFontPath.empty()) {
        *pError = "a caption or counter needs a \"font\" line";
        return false;
    }
    *pDesc = desc;
    return true;
}

// Rounds to the nearest frame but gives at least one: 10 seconds at 29.97 make 300 frames, and 0
// seconds make 1.
u32 MovieFrameCount(const MovieDesc& desc)
{
    return std::max(1u, u32(std::lround(desc.mfSeconds * desc.mfRate)));
}

// The difference of two running totals, so the rounding never builds up. With 32000 samples a
// second and 30 frames, the first three frames would get 1066, 1067 and 1067, together exactly
// 3200. The frame rate is rounded first (29.97 counts as 30) and must not round to 0.
u32 MovieFrameSamples(const MovieDesc& desc, u32 index)
{
    const auto end = [&](u32 frame) { return u32(u64(frame) * kMovieSoundRate / u64(std::lround(desc.mfRate))); };
    return end(index + 1) - end(index);
}

// A given background replaces the bars or the plain colour. If its size does not match the picture
// it is not used, and the frame stays black behind the text.
std::vector<u8> DrawMovieFrame(const MovieDesc& desc, const GlyphSheet* pSheet, u32 index,
                               const std::vector<u8>* pBackground)
{
    std::vector<u8> rgb(3 * desc.mWidth * desc.mHeight);
    if (pBackground != nullptr && pBackground->size() == rgb.size())
        rgb = *pBackground;
    for (u32 y = 0; pBackground == nullptr && y < desc.mHeight; ++y)
        for (u32 x = 0; x < desc.mWidth; ++x) {
            // The multiplication comes before the division, giving bars 0 to 7: at a width of 640,
            // x = 79 is still bar 0 and x = 80 is bar 1.
            const u8* pColour = desc.mbBars ? kMovieBarColours[x * 8 / desc.mWidth] : desc.mBackground;
            std::copy_n(pColour, 3, &rgb[3 * (y * desc.mWidth + x)]);
        }
    const u32 cell = kGlyphSheetCell * kTextScale;
    // A played match has the game's score bar at the top: its caption goes to the bottom.
    if (pSheet && !desc.mCaption.empty())
        DrawText(rgb, desc, *pSheet, desc.mCaption,
                 desc.mbPlay && desc.mHeight > cell + kTextMargin ? desc.mHeight - cell - kTextMargin : kTextMargin);
    if (pSheet && desc.mbCounter) {
        char counter[16];
        std::snprintf(counter, sizeof counter, "%04u", index % 10000);
        // Without this test the unsigned subtraction would wrap in a picture too low for the text.
        if (desc.mHeight > cell + kTextMargin)
            DrawText(rgb, desc, *pSheet, counter, desc.mHeight - cell - kTextMargin);
    }
    return rgb;
}

std::vector<u8> EncodeJpeg(const u8* pRgb, u32 width, u32 height, int quality, JpegLayout layout)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors); // the writer's own pictures: a fault here is a bug, libjpeg exits
    jpeg_create_compress(&cinfo);
    // With a null buffer and size 0, libjpeg allocates the output with malloc and enlarges it as
    // needed. jpeg_destroy_compress does not release it, hence the std::free below.
    unsigned char* pBuffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &pBuffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Luma factors of 2 against 1 for the chroma halve the chroma both ways; 1 against 1 keeps it
    // full. They must be set after jpeg_set_defaults, which puts in its own factors.
    const int luma = layout == JpegLayout::FullChroma ? 1 : 2;
    cinfo.comp_info[0].h_samp_factor = luma;
    cinfo.comp_info[0].v_samp_factor = luma;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (layout == JpegLayout::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, which thus serves as both the loop counter and
    // the row index.
    while (cinfo.next_scanline < height) {
        JSAMPROW row = const_cast<u8*>(pRgb + 3 * cinfo.next_scanline * width);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer pointer and size are final only after jpeg_finish_compress.
    std::vector<u8> out(pBuffer, pBuffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(pBuffer);
    return out;
}

// Encodes all frames before it writes the header, which needs the largest frame, the sample totals
// and the data size. Every failure returns before *pOut is touched.
bool WriteMovie(const MovieDesc& desc, const GlyphSheet* pSheet, std::vector<u8>* pOut, std::string* pError,
                const MovieBackground& background, const std::vector<s16>* pSound)
{
    if (!desc.mStadium.empty() && !background) {
        *pError = "a stadium's fly-over is drawn by zkstadiumview";
        return false;
    }
    if ((!desc.mCaption.empty() || desc.mbCounter) && !pSheet) {
        *pError = "a caption or counter needs the glyph sheet";
        return false;
    }
    if (desc.mbMatchSound && pSound == nullptr) {
        *pError = "a played match's sound is mixed by zkstadiumview";
        return false;
    }
    const u32 frames = MovieFrameCount(desc);
    const u32 components = desc.mbSound ? 2 : 1;
    const u32 frameHead = THPFrameHeaderSize(components);

    // Each frame: its fixed part, the JPEG (padded to 4), the sound block, padded to 32.
    std::vector<std::vector<u8>> frameBytes(frames);
    u32 bufSize = 0;
    u32 audioMaxSamples = 0;
    // Counts samples across all frames, so the tone's phase runs on without a jump from one frame
    // to the next.
    u64 sample = 0;
    CrowdRoar crowd;
    for (u32 i = 0; i < frames; ++i) {
        const std::vector<u8> behind = background ? background(i) : std::vector<u8>();
        const std::vector<u8> rgb = DrawMovieFrame(desc, pSheet, i, background ? &behind : nullptr);
        std::vector<u8> jpeg = EncodeJpeg(rgb.data(), desc.mWidth, desc.mHeight, desc.mQuality);
        // The padded length is what the frame header records below: 1001 bytes become 1004.
        jpeg.resize((jpeg.size() + 3) & ~size_t(3), 0);
        std::vector<u8> sound;
        if (desc.mbSound) {
            const u32 n = MovieFrameSamples(desc, i);
            audioMaxSamples = std::max(audioMaxSamples, n);
            // A 4-byte sample count, then 4 bytes a sample: left and right, 16 bits each.
            sound.resize(4 + 4 * n);
            WriteBE32(sound.data(), n);
            for (u32 s = 0; s < n; ++s, ++sample) {
                const f64 t = f64(sample) / kMovieSoundRate;
                s16 v = desc.mfToneHz > 0
                            ? s16(std::lround(kToneAmplitude * std::sin(2 * std::numbers::pi * desc.mfToneHz * t)))
                            : 0;
                s16 right = v;
                // Overwrites both channels, so the crowd replaces a tone and is not mixed with it.
                if (desc.mbCrowd)
                    crowd.Next(t, &v, &right);
                if (desc.mbMatchSound) {
                    // `pSound` holds left and right in turn. Once it runs out, the remaining
                    // samples are silent.
                    const bool have = 2 * sample + 1 < pSound->size();
                    v = have ? (*pSound)[2 * sample] : 0;
                    right = have ? (*pSound)[2 * sample + 1] : 0;
                }
                WriteBE16(&sound[4 + 4 * s], u16(v));
                WriteBE16(&sound[6 + 4 * s], u16(right));
            }
        }
        std::vector<u8>& f = frameBytes[i];
        // The first two words of the frame header stay 0 here; they hold the neighbours' sizes,
        // known only when all frames are encoded.
        f.assign(frameHead, 0);
        WriteBE32(&f[8], u32(jpeg.size()));
        if (desc.mbSound)
            WriteBE32(&f[12], u32(sound.size()));
        f.insert(f.end(), jpeg.begin(), jpeg.end());
        f.insert(f.end(), sound.begin(), sound.end());
        f.resize(Align32(u32(f.size())), 0);
        bufSize = std::max(bufSize, u32(f.size()));
    }
    if (bufSize > THP_MAX_BUFFER_SIZE) {
        *pError = "a frame is larger than 4 MB";
        return false;
    }
    for (u32 i = 0; i < frames; ++i) {
        // The sizes of the next and previous frames, taken in a ring: of 3 frames, the last names
        // the first as its next and the first names the last as its previous. Adding `frames`
        // before subtracting 1 keeps the unsigned index from wrapping.
        WriteBE32(&frameBytes[i][0], u32(frameBytes[(i + 1) % frames].size()));
        WriteBE32(&frameBytes[i][4], u32(frameBytes[(i + frames - 1) % frames].size()));
    }

    const u32 compInfo = THP_HEADER_SIZE;
    const u32 movieData = Align32(compInfo + 4 + THP_MAX_COMPONENTS + 12 + (desc.mbSound ? 16 : 0));
    std::vector<u8>& out = *pOut;
    out.assign(movieData, 0);
    // Copies four bytes, the three letters and the closing zero.
    std::copy_n("THP", 4, out.begin());
    WriteBE32(&out[4], THP_VERSION);
    WriteBE32(&out[8], bufSize);
    WriteBE32(&out[12], audioMaxSamples);
    WriteBEF32(&out[16], desc.mfRate);
    WriteBE32(&out[20], frames);
    WriteBE32(&out[24], u32(frameBytes[0].size()));
    WriteBE32(&out[32], compInfo);
    WriteBE32(&out[40], movieData);
    WriteBE32(&out[compInfo], components);
    // Unused component slots hold 0xFF. Video takes the first slot and sound, if there is any, the
    // second, the same order as the data within a frame.
    std::fill_n(&out[compInfo + 4], THP_MAX_COMPONENTS, u8(0xFF));
    out[compInfo + 4] = THP_VIDEO_COMP;
    u32 at = compInfo + 4 + THP_MAX_COMPONENTS;
    WriteBE32(&out[at], desc.mWidth);
    WriteBE32(&out[at + 4], desc.mHeight);
    // Skips three words although only two were written; the third keeps the 0 from the assign.
    at += 12;
    if (desc.mbSound) {
        out[compInfo + 5] = THP_AUDIO_COMP;
        WriteBE32(&out[at], 2);
        WriteBE32(&out[at + 4], kMovieSoundRate);
        // After the frame loop `sample` is the movie's total per channel.
        WriteBE32(&out[at + 8], u32(sample));
        WriteBE32(&out[at + 12], 1);
    }
    u32 last = movieData;
    for (const std::vector<u8>& f : frameBytes) {
        // Overwritten on each pass, so it ends as the offset of the last frame.
        last = u32(out.size());
        out.insert(out.end(), f.begin(), f.end());
    }
    WriteBE32(&out[28], u32(out.size()) - movieData);
    WriteBE32(&out[44], last);
    return true;
}

// Walks the frames as a chain: the header gives the first size, and each frame gives the size of
// the next. A bad frame ends the listing with an error line after the frames already listed.
std::string ListMovie(const std::vector<u8>& bytes)
{
    std::ostringstream out;
    const char* pWhy = nullptr;
    THPFileInfo info = {};
    if (!THPReadHeader(bytes.data(), bytes.size(), &info.header, &pWhy))
        return std::string("Error: ") + pWhy + "\n";
    const THPHeader& h = info.header;
    // Limits the component area to the bytes left in the file, so a short file hands the reader a
    // smaller area.
    const u32 area = u32(std::min<u64>(THP_COMPONENT_AREA_MAX, bytes.size() - h.compInfoDataOffsets));
    if (!THPReadComponents(bytes.data() + h.compInfoDataOffsets, area, &info, &pWhy))
        return std::string("Error: ") + pWhy + "\n";
    out << "frames " << h.numFrames << " rate " << h.frameRate << " bufSize " << h.bufSize << " first "
        << h.firstFrameSize << '\n';
    out << "video " << info.videoInfo.xSize << " x " << info.videoInfo.ySize << '\n';
    if (info.audioExist)
        out << "audio channels " << info.audioInfo.sndChannels << " rate " << info.audioInfo.sndFrequency
            << " samples " << info.audioInfo.sndNumSamples << " tracks " << info.audioInfo.sndNumTracks
            << " max a frame " << h.audioMaxSamples << '\n';
    u64 offset = h.movieDataOffsets;
    u32 size = h.firstFrameSize;
    for (u32 i = 0; i < h.numFrames; ++i) {
        THPFrameLayout layout;
        // The size tests come first, so the layout reader is called only on bytes that exist. When
        // one of them fails pWhy is still null, which gives the "past the end" text.
        if (size > h.bufSize || offset + size > bytes.size() ||
            !THPReadFrameLayout(bytes.data() + offset, size, info, &layout, &pWhy))
            return out.str() + "Error: frame " + std::to_string(i) + ": " + (pWhy ? pWhy : "past the end") + "\n";
        out << "frame " << i << " at " << offset << " size " << size;
        for (u32 c = 0; c < info.compInfo.numComponents; ++c)
            out << ' ' << (info.compInfo.frameComp[c] == THP_VIDEO_COMP ? "video " : "audio ") << layout.compSize[c];
        out << '\n';
        offset += size;
        size = layout.nextFrameSize;
        pWhy = nullptr;
    }
    return out.str();
}
