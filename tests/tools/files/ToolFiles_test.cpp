// The tools' file handling: inputs only from regular files (never waiting on a FIFO), outputs that replace the old
// file only when whole, and a run whose exceptions become an "Error: " line.
#include "tools/files/ToolFiles.h"

#include "engine/global/src/core/zkTypes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// The framework builds a fresh fixture for each test, so each one starts in an empty directory of
// its own. That lets a test compare the whole listing from Names() and catch any stray file.
class ToolFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal; mDir copies the result before the array goes out of scope.
        char pattern[] = "/tmp/zktoolfilesXXXXXX";
        mDir = mkdtemp(pattern);
    }
    // remove_all deletes a symbolic link itself and not what it points at.
    void TearDown() override { fs::remove_all(mDir); }

    std::string Path(const std::string& name) const { return mDir + "/" + name; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller's next step.
    void Put(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // Uses EXPECT, since ASSERT's bare return would not compile in a function that returns a
    // value.
    std::string Text(const std::string& name) const
    {
        std::string text, error;
        EXPECT_TRUE(ReadInputFile(Path(name), text, error)) << error;
        return text;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(mDir))
            names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so only sorted names can be compared with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string mDir;
};

using ReadInputFileTest = ToolFilesTest;

TEST_F(ReadInputFileTest, ReadsRegularFilesWholeAndRefusesEverythingElse)
{
    // The zero byte at 123456 would expose a reader that treats the content as a C string, and the
    // length one that stops after a single short read.
    std::string big(200000, 'x');
    big[123456] = '\0';
    Put("big", big);
    Put("empty", "");
    ASSERT_EQ(0, symlink(Path("big").c_str(), Path("link").c_str()));
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(ReadInputFile(Path("big"), bytes, error)) << error;
    EXPECT_EQ(std::vector<u8>(big.begin(), big.end()), bytes);
    EXPECT_EQ(big, Text("link")) << "an input may be a link to a regular file";
    EXPECT_EQ("", Text("empty"));

    fs::create_directory(Path("folder"));
    ASSERT_EQ(0, mkfifo(Path("fifo").c_str(), 0600));
    const struct {
        std::string path;
        const char* why;
    } refused[] = {
        {Path("folder"), "it is a folder"},
        {Path("fifo"), "it is not a regular file"}, // never waits for a writer
        {"/dev/null", "it is not a regular file"},
        {Path("missing"), "No such file or directory"},
        {Path("big/below"), "Not a directory"},
    };
    for (const auto& c : refused) {
        // Three stale bytes go in first, so the emptiness check below proves that a refusal clears
        // the buffer.
        bytes.assign(3, 1);
        EXPECT_FALSE(ReadInputFile(c.path, bytes, error)) << c.path;
        EXPECT_EQ("cannot read \"" + c.path + "\": " + c.why, error);
        EXPECT_TRUE(bytes.empty()) << c.path;
    }
}

using WriteOutputFileTest = ToolFilesTest;

TEST_F(WriteOutputFileTest, ReplacesTheOutputWholeAndNeverFollowsALink)
{
    std::string error;
    ASSERT_TRUE(WriteOutputFile(Path("out"), std::string("first"), error)) << error;
    ASSERT_TRUE(WriteOutputFile(Path("out"), std::string("second"), error)) << error;
    EXPECT_EQ("second", Text("out"));
    struct stat st {};
    ASSERT_EQ(0, stat(Path("out").c_str(), &st));
    // The mask can be read only by setting it, so it is put straight back. With a mask of 022, the
    // expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666u & ~mask, st.st_mode & 0777u) << "the mode of any new file";

    // A link at the output is replaced by the file; what it pointed at stays as it was.
    Put("target", "keep");
    ASSERT_EQ(0, symlink(Path("target").c_str(), Path("linked").c_str()));
    // A left-over temporary file of this process's name (a killed earlier run) is no obstacle.
    const std::string temp = Path("linked") + "." + std::to_string(getpid()) + ".tmp";
    // This link also points at "target", so writing through either link would spoil the "keep"
    // checked below.
    ASSERT_EQ(0, symlink(Path("target").c_str(), temp.c_str()));
    ASSERT_TRUE(WriteOutputFile(Path("linked"), std::string("new"), error)) << error;
    // is_symlink looks at the link itself, whereas Text would read through it and could not tell
    // the two apart.
    EXPECT_FALSE(fs::is_symlink(Path("linked")));
    EXPECT_EQ("new", Text("linked"));
    EXPECT_EQ("keep", Text("target"));
    EXPECT_EQ((std::vector<std::string>{"linked", "out", "target"}), Names());
}

TEST_F(WriteOutputFileTest, AFailureLeavesWhatWasThereAndNoTemporaryFile)
{
    Put("plain", "plain");
    fs::create_directories(Path("folder/inside"));
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {Path("missing/out"), "No such file or directory"},
        {Path("plain/out"), "Not a directory"},
        {Path("folder"), "Is a directory"}, // found only at the rename, after the whole file was written
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteOutputFile(c.path, std::string(100000, 'z'), error)) << c.path;
        EXPECT_EQ("cannot write \"" + c.path + "\": " + c.why, error);
    }
    // A temporary file left beside "folder" would show up here; Names() lists only the top level,
    // so the inner folder is checked separately.
    EXPECT_EQ((std::vector<std::string>{"folder", "plain"}), Names());
    EXPECT_TRUE(fs::is_directory(Path("folder/inside")));
    EXPECT_EQ("plain", Text("plain"));
}

TEST(RunTool, AnEscapingExceptionIsAnErrorLineAndExitCodeOne)
{
    char name[] = "tool";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    // The lambda spells out its int return type, because a body that only throws would deduce
    // void.
    EXPECT_EQ(1, RunTool(1, argv, [](int, char**) -> int { throw std::runtime_error("out of luck"); }));
    EXPECT_EQ("Error: out of luck\n", testing::internal::GetCapturedStderr());
    // The code 2 differs from both success and the 1 given for an exception, so it can only have
    // come from the run itself.
    EXPECT_EQ(2, RunTool(1, argv, [](int, char**) { return 2; })) << "a run's own code is kept";
}

} // namespace
