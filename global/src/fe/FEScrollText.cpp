// The scrolling text band.
#include "global/src/fe/FEScrollText.h"

#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPackage.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkEscapeSequence.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/gl/glStartup.h"
#include "global/src/fe/FELocString.h"

namespace {

// The font of the instance's text library object, once its resource is present.
const zkFont* InstanceFont(const TLTextInstance* text)
{
    // The type must be checked before the cast below, because the library object may be of another
    // kind. A missing object, a wrong type or a font resource that is not yet valid all give null,
    // which callers treat as "try again later".
    const FELibObject* lib = text != nullptr ? text->GetLibRefObject() : nullptr;
    if (lib == nullptr || lib->m_type != FEOT_TEXT)
        return nullptr;
    const FEFontResource* resource = static_cast<const FEText*>(lib)->m_pFeFontResource;
    return resource != nullptr && resource->m_bValid ? resource->m_pFontReference : nullptr;
}

void SetBox(TLTextInstance* text, f32 width, f32 height)
{
    if (text != nullptr)
        text->m_OverloadedAttributes.BoxSize = zkVector2{{{width, height}}};
}

} // namespace

// Positions are measured from the screen's centre, while the scissor box counts pixels from the
// left border. On a 640 wide screen, pos 0 and width 400 give m_leftEdge -200 and a scissor left
// of 320 - 200 = 120.
FEScrollText::FEScrollText(TLTextInstance* text, s32 pos, s32 width)
    : m_controlText(text), m_pos(pos), m_width(width), m_leftEdge(static_cast<f32>(pos - width / 2))
{
    // One unbroken line, far wider than any message.
    SetBox(text, 8000.0f, 100.0f);
    if (text == nullptr)
        return;
    text->m_bVisible = false;
    const s32 screenW = glGetScreenWidth();
    const s32 screenH = glGetScreenHeight();
    s32 left = pos + screenW / 2 - width / 2;
    if (left < 0)
        left = 0;
    s32 clipWidth = width;
    if (left + width >= screenW)
        clipWidth = screenW - pos - 1;
    // A negative width would wrap to a large value in the u16 cast below.
    if (clipWidth < 0)
        clipWidth = 0;
    text->SetScissorBox(static_cast<u16>(left), 0, static_cast<u16>(clipWidth), static_cast<u16>(screenH));
}

// Only the pointer and the box size change. The cached font and the scroll time carry on, and the
// new instance is given the buffer by the next SetDisplayMessage.
void FEScrollText::ApplyNewTextInstancePointer(TLTextInstance* text, f32 boxWidth, f32 boxHeight)
{
    m_controlText = text;
    SetBox(text, boxWidth, boxHeight);
}

void FEScrollText::SetDisplayMessage(const char* key)
{
    SetDisplayMessage(zkStringLowerHash(key != nullptr ? key : ""));
}

void FEScrollText::SetDisplayMessage(u32 stringId)
{
    SetDisplayMessage(FELocString(stringId));
}

void FEScrollText::SetDisplayMessage(const char16_t* message)
{
    // Longer messages are cut to the buffer and measured as shown.
    u32 n = 0;
    // Update passes m_textBuffer itself as the message. The forward copy then writes each
    // character onto itself and puts the terminator back where it was.
    if (message != nullptr)
        for (; n < kBufferLength - 1 && message[n] != 0; ++n)
            m_textBuffer[n] = message[n];
    m_textBuffer[n] = 0;
    m_msgTime = 0.0f;
    // Without a font the text stays in the buffer and the instance is left untouched, so Update
    // can repeat the whole call later.
    if (!Measure())
        return;
    if (m_controlText != nullptr)
        m_controlText->SetString(m_textBuffer);
    Step(0.0f);
}

u32 FEScrollText::MeasureString(const char16_t* text, const zkFont* font)
{
    if (text == nullptr || font == nullptr)
        return 0;
    // Characters above 127 become the font's extended glyphs (or its first digit glyph) as when drawn.
    FontCharString shown(text, font, nullptr);
    u32 width = 0;
    u32 previous = 0;
    for (const char16_t* c = shown.c_str(); *c != 0;) {
        // A sequence is skipped whole, and `previous` keeps the last visible character, so the
        // next width is still looked up against that one.
        if (*c == ESCAPE_BEGIN) {
            c = zkEscapeSequence(c).m_pEnd;
            continue;
        }
        width += font->GetCharWidth(*c, previous);
        previous = *c++;
    }
    return width;
}

bool FEScrollText::Measure()
{
    if (m_textFont == nullptr)
        m_textFont = InstanceFont(m_controlText);
    if (m_textFont == nullptr)
        return false;
    // The font width is scaled to match the drawn text: 200 at scale 0.5 is stored as 100,
    // truncated to a whole number.
    const f32 scale = m_controlText != nullptr ? m_controlText->GetScale()->x : 1.0f;
    m_messageWidth = static_cast<s32>(static_cast<f32>(MeasureString(m_textBuffer, m_textFont)) * scale);
    return true;
}

void FEScrollText::Update(f32 dt)
{
    // The font is looked up again on every update until it is there. The update that finds it goes
    // on to the normal step below.
    if (m_textFont == nullptr) {
        SetDisplayMessage(static_cast<const char16_t*>(m_textBuffer));
        if (m_textFont == nullptr)
            return;
    }
    Step(dt);
}

void FEScrollText::Step(f32 dt)
{
    if (m_controlText == nullptr)
        return;
    m_controlText->m_bVisible = true;
    m_msgTime += dt;
    // The position is worked out from the total time, not added up per frame. With pos 0 and width
    // 350 the text starts at x = 175 and moves 100 units a second, reaching -175 after 3.5
    // seconds. A message 70 wide has left the band once x falls below -245, just after 4.2
    // seconds.
    const f32 x = static_cast<f32>(m_pos + m_width / 2) - m_msgTime * (static_cast<f32>(m_width) / TEXT_TIME);
    const zkVector3* p = m_controlText->GetPosition();
    m_controlText->SetAssetPosition(x, p->y, p->z);
    if (x + static_cast<f32>(m_messageWidth) < m_leftEdge) {
        // The callback may set the next message, which resets the time and enters Step again with
        // 0. Nothing after the call uses the old position.
        if (m_messageFinishedCB)
            m_messageFinishedCB();
        else
            m_msgTime = 0.0f;
    }
}
