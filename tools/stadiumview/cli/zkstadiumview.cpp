// zkstadiumview: pictures and movies drawn from the disc's levels by the game's world.
// "pictures" copies a texture manifest to OUT, and for each line naming a picture given as NAME=LEVEL, draws LEVEL
// from the stadium select's eye, scales the picture to the line's size, writes it as an ASCII netpbm image beside
// OUT and makes the line's source that image. "movie" writes the movie of a description (tools/movie/MovieWriter.h)
// whose "stadium" line names a level: a fly-over along the near side, the crowd and the big screen playing, or with
// a "play" line a lesson's situation in a match the game plays there (LessonPlay.h), with "match_sound" the
// match's own sound.
// Usage: zkstadiumview pictures DISC MANIFEST OUT NAME=LEVEL...
//        zkstadiumview movie DISC DESCRIPTION OUT
#include "platform/dvd/DVD.h"
#include "global/src/world/CrowdManager.h"
#include "global/src/world/Jumbotron.h"
#include "tools/files/ToolFiles.h"
#include "tools/movie/MovieWriter.h"
#include "tools/stadiumview/LessonPlay.h"
#include "tools/stadiumview/StadiumView.h"

#include <unistd.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

namespace {

// The picture scaled to width x height by averaging the pixels each output pixel covers: RGB rows top down.
std::vector<u8> Scaled(const std::vector<u32>& picture, u32 width, u32 height)
{
    std::vector<u8> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (u32 j = 0; j < height; ++j) {
        const u32 y0 = j * kStadiumViewHeight / height, y1 = std::max(y0 + 1, (j + 1) * kStadiumViewHeight / height);
        for (u32 i = 0; i < width; ++i) {
            const u32 x0 = i * kStadiumViewWidth / width, x1 = std::max(x0 + 1, (i + 1) * kStadiumViewWidth / width);
            u32 sum[3] = {0, 0, 0};
            for (u32 y = y0; y < y1; ++y)
                for (u32 x = x0; x < x1; ++x)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (picture[y * kStadiumViewWidth + x] >> (16 - 8 * k)) & 0xFFu;
            const u32 n = (y1 - y0) * (x1 - x0);
            for (int k = 0; k < 3; ++k)
                rgb.push_back(static_cast<u8>(sum[k] / n));
        }
    }
    return rgb;
}

// An RGB picture as an ASCII netpbm (P3) image.
std::string Netpbm(const std::vector<u8>& rgb, u32 width, u32 height)
{
    std::ostringstream out;
    out << "P3\n" << width << " " << height << "\n255\n";
    for (size_t i = 0; i < rgb.size(); ++i)
        out << static_cast<u32>(rgb[i]) << ((i + 1) % (3 * width) == 0 ? "\n" : " ");
    return out.str();
}

// A match's frames drawn from the moment's lead-in: a new picture every other frame above 30 frames a second, as
// the fly-over has (the game plays 60 a second).
int PlayedMovie(const MovieDesc& desc, const GlyphSheet* pSheet, const char* description, const char* out)
{
    constexpr f32 kGameRate = 60.0f;
    constexpr u32 kMomentLimit = 7200; // two minutes of play
    LessonPlay play;
    play.mSeed = desc.mPlaySeed;
    play.mStadium = desc.mStadium;
    play.mMoment = desc.mPlayMoment;
    play.mFramesBefore = static_cast<u32>(std::lround(desc.mfPlayBefore * kGameRate));
    // The game's memory card goes to a folder of the tool's own, never the user's, removed at the end.
    char card[] = "/tmp/zk_lesson_card_XXXXXX";
    if (mkdtemp(card) == nullptr)
        return ToolError("no folder for the game's memory card");
    play.mCardDir = card;
    struct RemovedAtEnd {
        std::string mDir;
        void Now()
        {
            std::error_code ignored;
            if (!mDir.empty())
                std::filesystem::remove_all(mDir, ignored);
            mDir.clear();
        }
        ~RemovedAtEnd() { Now(); }
    } cardFolder{card};
    std::string error;
    const u32 moment = FindLessonMoment(play, kMomentLimit, &error);
    if (moment == 0)
        return ToolError(std::string(description) + ": " + error);
    const u32 first = moment > play.mFramesBefore ? moment - play.mFramesBefore : 1;
    const u32 frames = MovieFrameCount(desc);
    const u32 every = desc.mfRate > 30.0f ? 2 : 1;
    std::vector<u32> gameFrames(frames), drawn;
    for (u32 i = 0; i < frames; ++i) {
        gameFrames[i] = first + static_cast<u32>(std::lround(static_cast<f32>(i - i % every) * kGameRate / desc.mfRate));
        if (drawn.empty() || drawn.back() != gameFrames[i])
            drawn.push_back(gameFrames[i]);
    }
    // The match's own sound from the first picture's frame on, as long as the movie.
    LessonSound sound;
    sound.mFromFrame = first;
    for (u32 i = 0; i < frames; ++i)
        sound.mPairs += MovieFrameSamples(desc, i);
    std::map<u32, std::vector<u8>> pictures;
    if (!PlayLessonFrames(play, drawn,
                          [&](u32 frame, const std::vector<u32>& picture) {
                              pictures[frame] = Scaled(picture, desc.mWidth, desc.mHeight);
                          },
                          desc.mbMatchSound ? &sound : nullptr, &error))
        return ToolError(std::string(description) + ": " + error);
    std::vector<u8> movie;
    if (!WriteMovie(desc, pSheet, &movie, &error, [&](u32 index) { return pictures[gameFrames[index]]; },
                    &sound.mPcm))
        return ToolError(std::string(description) + ": " + error);
    if (!WriteOutputFile(out, movie, error))
        return ToolError(error);
    // The game is left running: its threads and state go with the process.
    cardFolder.Now();
    std::fflush(nullptr);
    _exit(0);
}

int Movie(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: zkstadiumview movie DISC DESCRIPTION OUT\n");
        return 2;
    }
    std::string text, error;
    MovieDesc desc;
    if (!ReadInputFile(argv[3], text, error))
        return ToolError(error);
    if (!ParseMovieDesc(text, &desc, &error))
        return ToolError(std::string(argv[3]) + ": " + error);
    if (desc.mStadium.empty())
        return ToolError(std::string(argv[3]) + ": no \"stadium\" line");
    GlyphSheet sheet;
    if (!desc.mFontPath.empty()) {
        const std::string path = (std::filesystem::path(argv[3]).parent_path() / desc.mFontPath).string();
        std::string sheetText;
        if (!ReadInputFile(path, sheetText, error) || !ReadGlyphSheet(sheetText, path, &sheet, &error))
            return ToolError(error);
    }
    DVDSetRoot(argv[2]);
    if (desc.mbPlay)
        return PlayedMovie(desc, desc.mFontPath.empty() ? nullptr : &sheet, argv[3], argv[4]);
    if (!StartStadiumView())
        return ToolError("no headless OpenGL 3.3 context to draw the stadiums with");
    if (!LoadStadiumView(desc.mStadium.c_str())) {
        StopStadiumView();
        return ToolError(desc.mStadium + ": the stadium could not be loaded");
    }
    // Round the near side from the south-west to the south-east corner, coming down towards the pitch: a new
    // picture every other frame above 30 frames a second (the drawing is the data build's largest cost), or one
    // picture for a still movie.
    const u32 frames = MovieFrameCount(desc);
    const u32 every = desc.mbStill ? frames : desc.mfRate > 30.0f ? 2 : 1;
    std::vector<u8> last;
    const auto background = [&](u32 index) {
        if (index % every != 0 && !last.empty())
            return last;
        const f32 t = frames > 1 ? static_cast<f32>(index) / static_cast<f32>(frames - 1) : 0.0f;
        const f32 a = (-150.0f + 120.0f * t) * 3.14159265f / 180.0f, r = 38.0f - 10.0f * t, h = 20.0f - 9.0f * t;
        CrowdManager::Update(static_cast<f32>(every) / desc.mfRate);
        Jumbotron::Update(static_cast<f32>(every) / desc.mfRate);
        const std::vector<u32> picture = DrawStadiumView({{{r * std::cos(a), r * std::sin(a), h}}},
                                                         {{{0.0f, 0.0f, 0.0f}}}, {{{0.0f, 0.0f, 1.0f}}});
        last = picture.empty() ? std::vector<u8>() : Scaled(picture, desc.mWidth, desc.mHeight);
        return last;
    };
    std::vector<u8> movie;
    const bool written = WriteMovie(desc, desc.mFontPath.empty() ? nullptr : &sheet, &movie, &error, background);
    StopStadiumView();
    if (!written)
        return ToolError(std::string(argv[3]) + ": " + error);
    if (!WriteOutputFile(argv[4], movie, error))
        return ToolError(error);
    return 0;
}

int Pictures(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: zkstadiumview pictures DISC MANIFEST OUT NAME=LEVEL...\n");
        return 2;
    }
    ++argv;
    --argc;
    std::map<std::string, std::string> levels;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
            return ToolError("\"" + arg + "\" is not NAME=LEVEL");
        levels[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    std::string text, error;
    if (!ReadInputFile(argv[2], text, error))
        return ToolError(error);
    DVDSetRoot(argv[1]);
    if (!StartStadiumView())
        return ToolError("no headless OpenGL 3.3 context to draw the stadiums with");
    const std::filesystem::path dir = std::filesystem::path(argv[3]).parent_path();
    std::istringstream lines(text);
    std::string line, out;
    int result = 0;
    while (result == 0 && std::getline(lines, line)) {
        std::istringstream words(line);
        std::string name, format;
        u32 width = 0, height = 0;
        words >> name >> format >> width >> height;
        const auto level = levels.find(name);
        if (level == levels.end()) {
            out += line + "\n";
            continue;
        }
        if (width == 0 || height == 0 || width > 1024 || height > 1024) {
            result = ToolError(name + ": the manifest's line has no size");
            break;
        }
        std::vector<u32> picture;
        if (!LoadStadiumView(level->second.c_str()) ||
            (picture = DrawStadiumView(StadiumSelectEye(), StadiumSelectTarget(), {{{0.0f, 0.0f, 1.0f}}})).empty()) {
            result = ToolError(level->second + ": the stadium could not be drawn");
            break;
        }
        std::string image = name.substr(name.find_last_of('/') + 1) + ".ppm";
        if (!WriteOutputFile((dir / image).string(), Netpbm(Scaled(picture, width, height), width, height), error)) {
            result = ToolError(error);
            break;
        }
        out += name + " " + format + " " + std::to_string(width) + " " + std::to_string(height) + " image " + image +
               "\n";
        levels.erase(level);
    }
    StopStadiumView();
    if (result != 0)
        return result;
    if (!levels.empty())
        return ToolError(levels.begin()->first + " is not in " + argv[2]);
    if (!WriteOutputFile(argv[3], out, error))
        return ToolError(error);
    return 0;
}

int Run(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "pictures")
        return Pictures(argc, argv);
    if (mode == "movie")
        return Movie(argc, argv);
    std::fprintf(stderr, "usage: zkstadiumview pictures DISC MANIFEST OUT NAME=LEVEL...\n"
                         "       zkstadiumview movie DISC DESCRIPTION OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    return RunTool(argc, argv, Run);
}
