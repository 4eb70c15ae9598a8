// Time lines: presentations, slides, components and the placed instances.
#include "engine/global/src/fe/FEPresentation.h"

#include "engine/global/src/core/zkDLRing.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEAnimation.h"
#include "engine/global/src/fe/FEFinder.h"
#include "engine/global/src/fe/FontCharString.h"
#include "engine/global/src/fe/zkFont.h"
#include "engine/global/src/fe/zkLocalization.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Advances the front end's clocks and shows the result. An update moves the presentation's clock,
// copies it into the active slide, and the slide then applies its animations at that time before
// walking its instance tree, where each component instance runs its own slide the same way. A
// component's slide is one shared object, so its m_fCurrentTime holds whatever was written last.
// Instances choose between their own attributes and the library object's, and texts keep their
// last layout between frames. Rings are held by their last element, so walks start at
// zkDLRingGetStart and stop after handling the held one.
f32 FEAdvanceSlideClock(const TLSlide& slide, f32 time, f32 dt)
{
    time += dt;
    const f32 end = slide.m_fStartTime + slide.m_fDuration;
    // With start 0 and duration 5, a step from 4.9 to 5.2 gives 0.2 when looping and 5 otherwise;
    // a time exactly at the end is kept.
    if (time > end) {
        // Looping subtracts the end time, not the duration: a slide starting after 0 wraps below its start.
        if (slide.m_uPlayMode == TLPM_LOOPING)
            time -= end;
        else
            time = end;
    }
    return time;
}

void FEPackage::Update(f32 dt)
{
    if (m_pFEPresentation != nullptr)
        m_pFEPresentation->Update(dt);
}

// ---- FEPresentation ----

void FEPresentation::Update(f32 dt)
{
    if (m_pActiveSlide == nullptr)
        return;
    m_fCurrentTime = FEAdvanceSlideClock(*m_pActiveSlide, m_fCurrentTime, dt);
    // The slide evaluates its animations at its own copy of the clock, so the copy has to be
    // written before its Update.
    m_pActiveSlide->m_fCurrentTime = m_fCurrentTime;
    m_pActiveSlide->Update(dt);
}

void FEPresentation::SetActiveSlide(u32 hash)
{
    // Only the presentation's clock restarts here; the slide's copy follows at the next Update.
    m_pActiveSlide = FindItemByHashID<TLSlide>(pChildren, hash);
    m_fCurrentTime = 0.0f;
}

void FEPresentation::SetActiveSlide(const char* name)
{
    SetActiveSlide(zkStringLowerHash(name));
}

// ---- TLSlide ----

void TLSlide::Update(f32 dt)
{
    // Animations run before the instances. An empty ring has no start and is skipped.
    if (FEAnimation* a = zkDLRingGetStart(m_pAnimationListHead)) {
        for (;; a = a->next) {
            a->Update(m_fCurrentTime);
            // Tested after the work, so the last element is handled too and a ring of one runs
            // once.
            if (a == m_pAnimationListHead)
                break;
        }
    }
    if (TLInstance* i = zkDLRingGetStart(pChildren)) {
        for (;; i = i->next) {
            if (i->type == TLAT_COMPONENT)
                static_cast<TLComponentInstance*>(i)->Update(dt);
            // Entered for every type, since any instance may carry children.
            UpdateAsset(i, dt);
            if (i == pChildren)
                break;
        }
    }
}

// Handles only what lies below the instance; the caller has already updated the instance itself.
// The recursion ends because the loader refuses cycles and nesting beyond 64 levels.
void TLSlide::UpdateAsset(TLInstance* instance, f32 dt)
{
    TLInstance* head = instance->pChildren;
    if (TLInstance* c = zkDLRingGetStart(head)) {
        for (;; c = c->next) {
            if (c->type == TLAT_COMPONENT)
                static_cast<TLComponentInstance*>(c)->Update(dt);
            UpdateAsset(c, dt);
            if (c == head)
                break;
        }
    }
}

// ---- TLComponent and its instances ----

void TLComponent::SetActiveSlide(u32 hash)
{
    // No clock is touched here: each placing instance keeps its own, and TLComponentInstance
    // resets its clock before calling this.
    m_pActiveSlide = FindItemByHashID<TLSlide>(pChildren, hash);
}

void TLComponent::SetActiveSlide(const char* name)
{
    SetActiveSlide(zkStringLowerHash(name));
}

TLComponent* TLComponentInstance::GetComponent() const
{
    // The loader only lets components be placed by component instances.
    return static_cast<TLComponent*>(m_pLibRefObject);
}

TLSlide* TLComponentInstance::GetActiveSlide() const
{
    TLComponent* c = GetComponent();
    return c != nullptr ? c->m_pActiveSlide : nullptr;
}

void TLComponentInstance::SetActiveSlide(TLSlide* slide)
{
    // Other instances of the same component keep their times and carry them into the new slide.
    m_fCurrentTime = 0.0f;
    if (TLComponent* c = GetComponent())
        c->m_pActiveSlide = slide;
}

void TLComponentInstance::SetActiveSlide(u32 hash)
{
    m_fCurrentTime = 0.0f;
    if (TLComponent* c = GetComponent())
        c->SetActiveSlide(hash);
}

void TLComponentInstance::SetActiveSlide(const char* name)
{
    SetActiveSlide(zkStringLowerHash(name));
}

void TLComponentInstance::Update(f32 dt)
{
    TLSlide* slide = GetActiveSlide();
    if (slide == nullptr)
        return;
    m_fCurrentTime = FEAdvanceSlideClock(*slide, m_fCurrentTime, dt);
    // Two instances of one component write the same slide in turn. If the first reaches 1.0 and
    // the second 3.0, the slide is left at 3.0 with the second's animation values.
    slide->m_fCurrentTime = m_fCurrentTime;
    slide->Update(dt);
}

// ---- TLInstance ----

namespace {

const FELibObjectAttributes& Effective(const TLInstance& i, u32 bit)
{
    // Each getter passes its own bit, so sources can mix: with flags 0x5, position and scale are
    // the instance's, rotation and colour the library object's.
    if ((i.m_overloadFlags & bit) != 0 || i.m_pLibRefObject == nullptr)
        return i.m_overloadedAttributes;
    return i.m_pLibRefObject->m_attributes;
}

} // namespace

const zkVector3* TLInstance::GetPosition() const
{
    return &Effective(*this, TLO_POSITION).v3Position;
}

const zkVector3* TLInstance::GetRotation() const
{
    return &Effective(*this, TLO_ROTATION).v3Rotation;
}

const zkVector3* TLInstance::GetScale() const
{
    return &Effective(*this, TLO_SCALE).v3Scale;
}

const zkColour* TLInstance::GetColour() const
{
    return &Effective(*this, TLO_COLOUR).colour;
}

void TLInstance::SetAssetPosition(f32 x, f32 y, f32 z)
{
    m_overloadedAttributes.v3Position.Set(x, y, z);
    m_overloadFlags |= TLO_POSITION;
}

void TLInstance::SetAssetRotation(f32 x, f32 y, f32 z)
{
    m_overloadedAttributes.v3Rotation.Set(x, y, z);
    m_overloadFlags |= TLO_ROTATION;
}

void TLInstance::SetAssetScale(f32 x, f32 y, f32 z)
{
    m_overloadedAttributes.v3Scale.Set(x, y, z);
    m_overloadFlags |= TLO_SCALE;
}

void TLInstance::SetAssetColour(zkColour colour)
{
    m_overloadedAttributes.colour = colour;
    m_overloadFlags |= TLO_COLOUR;
}

bool TLInstance::IsValidAtTime(f32 t) const
{
    constexpr f32 kTolerance = 0.0001f;
    // Start 2 and duration 3 are valid from about 1.9999 to 5.0001, so rounding in the clock does
    // not hide an instance at either edge.
    return t >= m_fStartTime - kTolerance && t - m_fStartTime <= m_fDuration + kTolerance;
}

// ---- TLTextInstance ----

void TLTextInstance::SetStringId(const char* key)
{
    // The prefix is matched in upper case only: "LOC_Play" and "play" give the same id, while
    // "loc_play" keeps its prefix. The key must not be null.
    if (std::strncmp(key, "LOC_", 4) == 0)
        key += 4;
    m_LocStrId = zkStringLowerHash(key);
    m_OverloadFlags |= TLT_USE_LOC_STRING;
}

void TLTextInstance::SetString(const char16_t* text)
{
    m_wcUserString = text;
    m_pFontString = nullptr;
    // Render tests this bit first and would go on showing the localised string if it stayed set.
    m_OverloadFlags &= ~TLT_USE_LOC_STRING;
}

void TLTextInstance::SetScissorBox(u16 x, u16 y, u16 width, u16 height)
{
    m_ScissorRect = {x, y, width, height};
    m_UseScissorRect = true;
}

void TLTextInstance::Render(eGLView view, zkColour colour)
{
    const FEText* text = m_pLibRefObject != nullptr && m_pLibRefObject->m_type == FEOT_TEXT
                             ? static_cast<const FEText*>(m_pLibRefObject)
                             : nullptr;
    const FEFontResource* resource = text != nullptr ? text->m_pFeFontResource : nullptr;
    // A served font handle is valid even when no font was found, so the reference is tested as
    // well.
    if (resource == nullptr || !resource->m_bValid || resource->m_pFontReference == nullptr)
        return;
    zkFont* font = resource->m_pFontReference;

    const char16_t* string = nullptr;
    if ((m_OverloadFlags & TLT_USE_LOC_STRING) != 0)
        string = g_pLocalization != nullptr ? g_pLocalization->GetString(m_LocStrId) : u"Localization Table Not Found";
    else
        string = m_wcUserString;
    if (string == nullptr)
        return;

    // Counts UTF-16 units without the terminator; 63 of them plus the terminator just fill the
    // kept arrays.
    size_t length = 0;
    while (string[length] != 0)
        ++length;
    const zkVector2 box = m_OverloadedAttributes.BoxSize;
    const u32 options = m_DrawOptions | zkTextBox::FlipY;
    const bool keep = length <= kKeptLayoutLength;
    std::vector<char16_t> buffer;
    // The length test comes first because it keeps m_LayoutSource[length] inside the array. That
    // terminator check rejects a mere prefix: with "Play" kept, "Pl" finds 'a' at index 2 and is
    // laid out anew.
    if (keep && m_bLayoutValid && m_pLayoutFont == font && m_LayoutOptions == options &&
        std::memcmp(&m_LayoutBox, &box, sizeof box) == 0 && m_LayoutSource[length] == 0 &&
        std::equal(string, string + length, m_LayoutSource)) {
        m_DrawInfo.String = m_LayoutText;
    } else {
        char16_t* out = m_LayoutText;
        // The buffer is declared outside this branch because the converted text must last until
        // DrawString.
        if (!keep) {
            buffer.resize(length + 1);
            out = buffer.data();
        }
        FontCharString converted(string, font, out);
        zkTextBox::ProcessString(&converted, font, box, options, m_DrawInfo.pMatrix, m_DrawInfo);
        // Laying out a long text overwrites the rows in m_DrawInfo, so an earlier kept layout
        // stops being usable.
        m_bLayoutValid = keep;
        if (keep) {
            std::copy(string, string + length + 1, m_LayoutSource);
            m_pLayoutFont = font;
            m_LayoutBox = box;
            m_LayoutOptions = options;
        }
    }

    // A 200 x 40 box gives x = -100 centred or -200 right-aligned, and y = 20 centred or 40 at the
    // bottom.
    zkVector2 offset = {};
    switch (m_DrawOptions & 0xFu) {
    case zkTextBox::AlignCenter: offset.x = -box.x * 0.5f; break;
    case zkTextBox::AlignRight: offset.x = -box.x; break;
    default: break;
    }
    switch (m_DrawOptions & 0xF0u) {
    case zkTextBox::VAlignCenter: offset.y = box.y * 0.5f; break;
    case zkTextBox::VAlignBottom: offset.y = box.y; break;
    default: break;
    }
    if (m_UseScissorRect)
        font->SetScissorBox({m_ScissorRect.X, m_ScissorRect.Y, m_ScissorRect.Width, m_ScissorRect.Height});
    zkTextBox::DrawString(m_DrawInfo, offset, colour, view);
    // The box is set on the font, not on this text, so it is removed before another text draws
    // with that font.
    if (m_UseScissorRect)
        font->DisableScissorBox();
    m_DrawInfo.String = nullptr; // set again for each draw
}
