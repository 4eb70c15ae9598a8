// The layout checks on small layouts, each showing one fault or one arrangement that is not a fault, measured with
// the default disc's body font.
#include "tools/fe/LayoutCheck.h"

#include "tools/files/ToolFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zk_layoutcheck_test";
        std::filesystem::create_directories(dir);
        const std::string strings = (dir / "English.txt").string(), textures = (dir / "t.txt").string();
        std::string error;
        ASSERT_TRUE(WriteOutputFile(strings, std::string("LONG = Knockout\nSHORT = Go\nROWS = A{p}B{p}C\n"), error))
            << error;
        const std::string manifest = "solid RGBA8 16 16 colour 255 0 0 255\nglass RGBA8 16 16 colour 0 0 0 100\n"
                                     "framed RGBA8 16 16 panel 9 9 9 0 0 0 230 255 255 255 1\n"
                                     "veil RGBA8 16 16 panel 9 9 9 0 0 0 100 255 255 255 1\n";
        ASSERT_TRUE(WriteOutputFile(textures, manifest, error)) << error;
        ASSERT_TRUE(ReadLayoutCheckData(strings,
                                        {"body=" ZK_SOURCE_DIR "/data/src/fe/fonts/engfonttext18.txt"}, {textures},
                                        &mData, &error))
            << error;
    }
    LayoutCheckData mData;
};

} // namespace

TEST_F(LayoutCheckTest, FindsWhatThePlayerWouldSee)
{
    const std::string libs = "image Solid texture=solid\nimage Glass texture=glass\n"
                             "image Framed texture=framed\nimage Veil texture=veil\n"
                             "text T font=body box=200,24\ntext Narrow font=body box=40,24\n"
                             "component Two active=A\n"
                             "  slide A start=0 duration=1 mode=stop\n"
                             "    image Cover lib=Solid scale=3,1,1\n"
                             "  slide B start=0 duration=1 mode=stop\n"
                             "    text Label lib=T key=SHORT align=center,center\n"
                             "presentation P active=S\n  slide S start=0 duration=1 mode=stop\n";
    const struct {
        const char* mpInstances;
        const char* mpWant; // a part of the report, or "" for none
    } cases[] = {
        // An opaque image listed before a text is drawn over it; listed after it, behind it.
        {"    image I lib=Solid scale=3,1,1\n    text X lib=T key=SHORT align=center,center\n", "lies under the image I"},
        {"    text X lib=T key=SHORT align=center,center\n    image I lib=Solid scale=3,1,1\n", ""},
        // An image that lets half or more of the text through, by its texture or its colour, or its parent's.
        {"    image I lib=Glass scale=3,1,1\n    text X lib=T key=SHORT align=center,center\n", ""},
        {"    image I lib=Solid scale=3,1,1 colour=255,255,255,100\n    text X lib=T key=SHORT align=center,center\n",
         ""},
        // A painted panel is as opaque as its inside.
        {"    image I lib=Framed scale=3,1,1\n    text X lib=T key=SHORT align=center,center\n", "lies under the image I"},
        {"    image I lib=Veil scale=3,1,1\n    text X lib=T key=SHORT align=center,center\n", ""},
        {"    group G colour=255,255,255,100\n      image I lib=Solid scale=3,1,1\n    text X lib=T key=SHORT "
         "align=center,center\n",
         ""},
        {"    image I lib=Solid scale=3,1,1 colour=255,255,255,200\n    text X lib=T key=SHORT align=center,center\n",
         "lies under the image I"},
        // What a text shows decides, not its box: "Go" centred in a wide box clears an image at its side.
        {"    image I lib=Solid pos=80,0,0 scale=0.5,1,1\n    text X lib=T key=SHORT align=center,center\n", ""},
        // A thin bar turned by 20 degrees above a text does not reach it, though its bounding box would.
        {"    image I lib=Solid pos=0,30,0 scale=1.4,0.06,1 rot=0,0,20\n    text X lib=T key=SHORT "
         "pos=-40,0,0 align=center,center\n",
         ""},
        {"    image I lib=Solid pos=0,30,0 scale=1.4,0.06,1 rot=0,0,20\n    text X lib=T key=SHORT "
         "pos=40,40,0 align=center,center\n",
         "lies under the image I"},
        // Slides of one component are never shown together.
        {"    component C lib=Two\n", ""},
        // Outside the safe area, by a position or a parent's.
        {"    image I lib=Glass pos=300,0,0\n", "outside the 640 x 480 safe area"},
        {"    group G pos=0,-230,0\n      text X lib=T key=SHORT align=center,top\n", "outside the 640 x 480"},
        {"    text X lib=T key=SHORT pos=0,250,0 align=center,center\n", "outside the 640 x 480"},
        // A word wider than its box is cut inside the word; rows past the box's height run out of it.
        {"    text X lib=Narrow key=LONG align=center,center\n", "the word \"Knockout\""},
        {"    text X lib=T key=ROWS align=center,center\n", "3 rows"},
        {"    text X lib=T key=LONG align=center,center\n", ""},
        // A text the game fills in is checked by its box.
        {"    text X lib=Narrow pos=300,0,0\n", "outside the 640 x 480"},
    };
    for (const auto& c : cases) {
        const std::string report = CheckLayout(libs + c.mpInstances, "t.txt", mData);
        if (*c.mpWant == 0)
            EXPECT_EQ("", report) << c.mpInstances;
        else
            EXPECT_NE(std::string::npos, report.find(c.mpWant)) << c.mpInstances << report;
        EXPECT_TRUE(report.empty() || report.rfind("Error: t.txt:", 0) == 0) << report;
    }
}
