// Every data tool run as a user runs it, on the inputs and outputs that go wrong: a folder, a FIFO or a missing file
// as the input, an output that cannot be written (a missing folder, a folder in the way, a full disc for listings).
// Each must exit 1 with an "Error: " line and leave nothing behind; the same command with good files succeeds.
#include "global/src/db/SaveFile.h"
#include "tests/tools/RunProgram.h"
#include "tests/tools/snd/WavFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

enum class In { File, Folder, None }; // what the command reads: a file, a slot folder, nothing
enum class Out { File, Listing, Slot, Folder }; // what it makes: a file, text on stdout, a card file in a slot folder,
                                               // files in a folder

struct ToolCommand {
    const char* mpName;
    std::vector<std::string> mArgs; // "IN" and "OUT" stand for the input and the output
    In mIn;
    std::string mInput;             // a good input: a source file, or "@name" for one made in the test's folder
    Out mOut;
    std::vector<std::string> mMake; // the command that makes an "@" input ("IN" stands for it), if any
};

std::ostream& operator<<(std::ostream& os, const ToolCommand& t)
{
    return os << t.mpName;
}

const std::string kSource = ZK_SOURCE_DIR;

const ToolCommand kTools[] = {
    {"zkasm", {"zkasm", "IN", "OUT"}, In::File, kSource + "/tests/fuzz/corpus/InterpreterCore/calls.zkasm", Out::File},
    {"zkdisasm", {"zkdisasm", "IN"}, In::File, "@calls.byte_code", Out::Listing,
        {"zkasm", kSource + "/tests/fuzz/corpus/InterpreterCore/calls.zkasm", "IN"}},
    {"zklist", {"zklist", "glt", "IN"}, In::File, "@global.glt", Out::Listing,
        {"zkgl", "glt", kSource + "/data/src/gl/global.glt.txt", "IN"}},
    {"zkgl_glt", {"zkgl", "glt", "IN", "OUT"}, In::File, kSource + "/data/src/gl/global.glt.txt", Out::File},
    {"zkgl_glg", {"zkgl", "IN", "OUT"}, In::File, kSource + "/data/src/gl/debug.glg.txt", Out::File},
    {"zkanim", {"zkanim", "IN", "OUT"}, In::File, kSource + "/data/src/anim/default.shier.txt", Out::File},
    {"zktweaks", {"zktweaks", "game", "IN", "OUT"}, In::File, kSource + "/data/src/tweaks/GameTweaks.txt", Out::File},
    {"zkcph", {"zkcph", "IN", "OUT"}, In::File, kSource + "/tests/fuzz/corpus/CharacterData/fielder.cph.txt", Out::File},
    {"zktrg", {"zktrg", "IN", "OUT"}, In::File, kSource + "/data/src/triggers/default.trg.txt", Out::File},
    {"zkfont", {"zkfont", "IN", "OUT"}, In::File, kSource + "/data/src/font/fixed8x8.txt", Out::File},
    {"zkfe_loc", {"zkfe", "loc", "IN", "OUT"}, In::File, kSource + "/data/src/fe/strings/English.txt", Out::File},
    {"zkfe_font", {"zkfe", "font", "IN", "OUT"}, In::File, kSource + "/data/src/fe/fonts/arial20.txt", Out::File},
    {"zklist_loc", {"zklist", "loc", "IN"}, In::File, "@English.loc", Out::Listing,
        {"zkfe", "loc", kSource + "/data/src/fe/strings/English.txt", "IN"}},
    {"zklist_font", {"zklist", "font", "IN"}, In::File, "@arial20.res", Out::Listing,
        {"zkfe", "font", kSource + "/data/src/fe/fonts/arial20.txt", "IN"}},
    {"zkfe_fen", {"zkfe", "fen", "IN", "OUT"}, In::File, kSource + "/data/src/fe/layouts/fe_test_kinds.txt", Out::File},
    {"zklist_fen", {"zklist", "fen", "IN"}, In::File, "@kinds.fen", Out::Listing,
        {"zkfe", "fen", kSource + "/data/src/fe/layouts/fe_test_kinds.txt", "IN"}},
    {"zkclass", {"zkclass", "art/characters/fessel/fessel.glt", "OUT"}, In::None, "", Out::File},
    {"zksnd_stream", {"zksnd", "stream", "IN", "OUT"}, In::File, "@tone.wav", Out::File},
    {"zksnd_bank", {"zksnd", "bank", "IN", "proj", "OUT"}, In::File, "@bank.txt", Out::File},
    {"zksnd_list", {"zksnd", "list", "IN"}, In::File, "@tone.dsp", Out::Listing, {"zksnd", "stream", "@tone.wav", "IN"}},
    {"zksynth", {"zksynth", "IN", "OUT"}, In::File, "@sounds.txt", Out::Folder},
    {"zksoundprops_tables", {"zksoundprops", "tables", "IN", "OUT"}, In::File,
        kSource + "/data/src/audio/SoundProps.txt", Out::Folder},
    {"zksoundprops_manifest", {"zksoundprops", "manifest", "IN", "@sounds.txt", "OUT"}, In::File,
        kSource + "/data/src/audio/SoundProps.txt", Out::File},
    {"zkcam", {"zkcam", "IN", "OUT"}, In::File, kSource + "/data/src/cameras/pause.txt", Out::File},
    {"zklist_cam", {"zklist", "cam", "IN"}, In::File, "@pause.cam", Out::Listing,
        {"zkcam", kSource + "/data/src/cameras/pause.txt", "IN"}},
    {"zknis_scene", {"zknis", "scene", "IN", "OUT"}, In::File, kSource + "/data/src/nis/goal_low_01.nis.txt", Out::File},
    {"zknis_dict", {"zknis", "dict", "IN", "OUT"}, In::File, kSource + "/data/src/nis/goal_low_01.nis.txt", Out::File},
    {"zknis_dict_prefixes", {"zknis", "dict", "--prefixes", "vessa,brumm", "IN", "OUT"}, In::File,
        kSource + "/data/src/nis/goal_low_01.nis.txt", Out::File},
    {"zknis_list", {"zknis", "list", "IN"}, In::File, "@goal_low_01.nis", Out::Listing,
        {"zknis", "scene", kSource + "/data/src/nis/goal_low_01.nis.txt", "IN"}},
    {"zkcard_art", {"zkcard", "art", "IN", "OUT"}, In::File, kSource + "/data/src/fe/MC_icon.txt", Out::File},
    {"zkcard_save", {"zkcard", "save", "OUT", "IN"}, In::File, "@payload", Out::Slot},
    {"zkcard_list", {"zkcard", "list", "IN"}, In::Folder, "@slot", Out::Listing, {"zkcard", "save", "IN", "@payload"}},
    {"zkcard_verify", {"zkcard", "verify", "IN"}, In::Folder, "@slot", Out::Listing,
        {"zkcard", "save", "IN", "@payload"}},
};

class ToolCommandLines : public ::testing::TestWithParam<ToolCommand> {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zktoolcmdXXXXXX";
        mDir = mkdtemp(pattern);
        fs::create_directory(mDir + "/scratch");
        fs::create_directory(mDir + "/made");
        Put("tone.wav", Wav(1, 22050, std::vector<s16>(700, 1234)));
        const std::string bank = "sample 1 tone.wav\neffect 1 1\ngroup 1 1\n";
        Put("bank.txt", std::vector<u8>(bank.begin(), bank.end()));
        Put("payload", std::vector<u8>(SaveFile::kPayloadSize, 7)); // "zkcard verify" wants the game's size
        const std::string sounds = "sound beep tone 0.05\nuse * beep\n";
        Put("sounds.txt", std::vector<u8>(sounds.begin(), sounds.end()));
        const ToolCommand& tool = GetParam();
        if (tool.mIn == In::Folder)
            fs::create_directory(Made(tool.mInput));
        if (!tool.mMake.empty()) {
            const ProgramRun run = Run(tool.mMake, Made(tool.mInput), "");
            ASSERT_EQ(0, run.code) << run.err;
        }
    }
    void TearDown() override { fs::remove_all(mDir); }

    void Put(const std::string& name, const std::vector<u8>& bytes) const
    {
        std::ofstream out(mDir + "/made/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // An input path as it is, or one of the test's made files for "@name".
    std::string Made(const std::string& input) const
    {
        return !input.empty() && input[0] == '@' ? mDir + "/made/" + input.substr(1) : input;
    }
    // Runs the command with IN and OUT put in; stdout to `listing` when given.
    ProgramRun Run(std::vector<std::string> args, const std::string& in, const std::string& out,
        const std::string& listing = "") const
    {
        for (std::string& a : args)
            a = a == "IN" ? in : a == "OUT" ? out : Made(a);
        args[0] = ToolPath(args[0]);
        return RunProgram(args, mDir + "/scratch", listing);
    }
    // A new empty folder for one case.
    std::string CaseDir(const std::string& what)
    {
        const std::string dir = mDir + "/" + what;
        fs::create_directory(dir);
        return dir;
    }
    static std::vector<std::string> Tree(const std::string& dir)
    {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            names.push_back(fs::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Runs a case that must fail: exit code 1, an "Error: " line first on stderr, the case folder as it was.
    void ExpectFailure(const std::string& what, const std::string& dir, const std::string& in, const std::string& out,
        const std::string& listing = "")
    {
        SCOPED_TRACE(what);
        const std::vector<std::string> before = Tree(dir);
        const ProgramRun run = Run(GetParam().mArgs, in, out, listing);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(1, run.code) << run.err;
        EXPECT_EQ(0u, run.err.rfind("Error: ", 0)) << run.err;
        EXPECT_EQ(before, Tree(dir)) << "nothing left behind";
    }

    std::string mDir;
};

TEST_P(ToolCommandLines, SucceedWithGoodFilesAndFailWithAnErrorLeavingNothingBehind)
{
    const ToolCommand& tool = GetParam();
    const std::string input = Made(tool.mInput);
    const std::string base = fs::path(input).filename().string();
    const bool outFolder = tool.mOut == Out::Slot || tool.mOut == Out::Folder;
    const auto outputIn = [&](const std::string& dir) { return dir + (tool.mOut == Out::Slot ? "/slot" : "/out"); };

    {
        const std::string dir = CaseDir("good");
        const std::string out = outputIn(dir);
        if (outFolder)
            fs::create_directory(out);
        const ProgramRun run = Run(tool.mArgs, input, out);
        ASSERT_EQ(0, run.code) << run.err;
        EXPECT_EQ("", run.err);
        if (tool.mOut == Out::File)
            EXPECT_GT(fs::file_size(out), 0u);
        else if (tool.mOut == Out::Slot)
            EXPECT_EQ((std::vector<std::string>{"slot", "slot/ZibboSoccer.card"}), Tree(dir));
        else if (tool.mOut == Out::Folder)
            EXPECT_FALSE(fs::is_empty(out));
        else
            EXPECT_NE("", run.out);
    }

    // Inputs that are not readable regular files (for a slot folder: a file, or no folder).
    if (tool.mIn == In::File) {
        std::string dir = CaseDir("folder");
        fs::create_directory(dir + "/" + base);
        ExpectFailure("a folder as the input", dir, dir + "/" + base, outputIn(dir));
        dir = CaseDir("fifo");
        ASSERT_EQ(0, mkfifo((dir + "/" + base).c_str(), 0600));
        ExpectFailure("a FIFO as the input", dir, dir + "/" + base, outputIn(dir));
    } else if (tool.mIn == In::Folder) {
        const std::string dir = CaseDir("file");
        std::ofstream(dir + "/" + base) << "a file";
        ExpectFailure("a file as the slot folder", dir, dir + "/" + base, outputIn(dir));
    }
    if (tool.mIn != In::None) {
        const std::string dir = CaseDir("missing");
        ExpectFailure("a missing input", dir, dir + "/no/" + base, outputIn(dir));
    }

    // Outputs that cannot be written.
    if (tool.mOut == Out::Listing) {
        const std::string dir = CaseDir("full");
        ExpectFailure("a listing to a full disc", dir, input, "", "/dev/full");
        return;
    }
    std::string dir = CaseDir("nofolder");
    ExpectFailure("an output in a missing folder", dir, input, outputIn(dir + "/no"));
    dir = CaseDir("inway");
    if (outFolder)
        std::ofstream(outputIn(dir)) << "a file"; // the output folder is a file
    else
        fs::create_directory(outputIn(dir)); // the output's name is a folder: found only when the file is whole
    ExpectFailure("a folder or a file in the output's way", dir, input, outputIn(dir));
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolCommandLines, ::testing::ValuesIn(kTools),
    [](const ::testing::TestParamInfo<ToolCommand>& row) { return std::string(row.param.mpName); });

} // namespace
