// The set-up screens' picture tests: the headless front end with the default disc's English table, fonts and menus'
// bundle, the game's action table, four scripted pads and the front-end task; frames drawn with the pads' presses of
// that frame, pictures kept as PNG files in ZK_TEST_PNG_DIR when that is set, and counts of a colour in a box of
// front-end units.
#pragma once

#include "global/src/main/FrontEndTask.h"

#include "engine/global/src/core/zkFile.h"
#include "tests/global/src/main/FrontEndPictureFixture.h"

#include "global/src/db/GameInfoManager.h"
#include "global/src/fe/GameSceneManager.h"
#include "global/src/pad/PadActions.h"
#include "tests/engine/global/src/gl/GlTestDisc.h"
#include "tests/global/src/pad/FakePad.h"

#include <cstdlib>
#include <string>

class SetupPictureTest : public FrontEndPictureTest {
protected:
    void SetUp() override
    {
        FrontEndPictureTest::SetUp();
        WriteFrontEndBasics(mDisc);
    }
    // The default disc's layouts and bundles (source under data/src/fe, file under art/fe).
    void Layouts(std::initializer_list<const char*> stems)
    {
        for (const char* stem : stems)
            mDisc.Write(std::string("art/fe/") + stem + ".fen",
                        BuildFrontEndFile("fen", kFrontEndSource + "layouts/" + stem + ".txt"));
    }
    void Bundle(const char* source, const char* file)
    {
        mDisc.Write(std::string("art/fe/") + file, BuildFrontEndFile("res", kFrontEndSource + "textures/" + source));
    }
    // One frame as the game runs it: the file system's service (background reads complete in it), then the task.
    bool Frame(std::vector<u32>* picture)
    {
        zkServiceFileSystem();
        const bool shown = DrawFrame(mTask, picture, &mW, &mH);
        for (int i = 0; i < 4; ++i) {
            mPads[i].mJustPressed = 0;
            mPads[i].mHeld = 0;
        }
        return shown;
    }
    void Frames(int count, std::vector<u32>* picture)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(picture);
    }
    // One frame with `buttons` just pressed (and held) on pad 1.
    void Press(u32 buttons, std::vector<u32>* picture)
    {
        mPads[0].mHeld = buttons;
        mPads[0].mJustPressed = buttons;
        Frame(picture);
    }
    void Keep(const std::vector<u32>& picture, const char* name) const
    {
        if (const char* dir = std::getenv("ZK_TEST_PNG_DIR"))
            gxHostWritePng((std::string(dir) + "/" + name).c_str(), picture, mW, mH);
    }
    // How many pixels of the box (front-end units) have the colour within `tolerance` in each channel, and how many the
    // box holds.
    u32 Count(const std::vector<u32>& picture, int left, int right, int bottom, int top, u32 rgb, u32* inside,
              int tolerance = 3) const
    {
        return CountInBox(picture, mW, mH, left, right, bottom, top, rgb, tolerance, inside);
    }

    GlTestDisc mDisc;
    ScopedFakePads mPads;
    ScopedPadActionTable mActions; // the screens read directions by action
    FrontEndTask mTask;
    u32 mW = 0, mH = 0;
};
