// A text instance with a monospaced font (every printable code 10 pixels wide, line height 20) for the widgets
// that measure and scroll texts, and a screen size the tests choose.
#pragma once

#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/gl/glStartup.h"
#include "tests/engine/global/src/fe/FEPackageFixtures.h"
#include "tests/engine/global/src/fe/FontFixtures.h"

// Sets the screen size the graphics library reports for the fixture's life.
class ScopedScreenSize {
public:
    ScopedScreenSize(int width, int height) : mSaved(glGetScreenInfo())
    {
        gl_ScreenInfo info = mSaved;
        info.ScreenWidth = width;
        info.ScreenHeight = height;
        glSetScreenInfo(info);
    }
    ~ScopedScreenSize() { glSetScreenInfo(mSaved); }
    ScopedScreenSize(const ScopedScreenSize&) = delete;
    ScopedScreenSize& operator=(const ScopedScreenSize&) = delete;

private:
    gl_ScreenInfo mSaved;
};

// Gives every text library object of a decoded package the test font.
class MonoFontText {
public:
    explicit MonoFontText(const std::string& extraGlyphs = "") : mpFont(ParseFont(MonoDescription(extraGlyphs)))
    {
        mResource.type = FERT_FONT;
        mResource.m_bValid = true;
        mResource.m_pFontReference = mpFont.get();
    }
    void Attach(FEPackage* package)
    {
        for (FELibObject* o : RingElements(package->m_pFEObjectLibrary))
            if (o->m_type == FEOT_TEXT)
                static_cast<FEText*>(o)->m_pFeFontResource = &mResource;
    }

    std::unique_ptr<zkFont> mpFont;
    FEFontResource mResource;
};
