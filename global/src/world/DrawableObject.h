// The stadium world's drawables: a name hash, object flags and a world matrix; model drawables carry their model.
// (Stand-in until the world and the game's rendering land: plain records the world owns.)
#pragma once

#include "engine/global/src/math/math.h"

class glModel;

// Bits of DrawableObject::m_uObjectFlags.
constexpr u32 kDrawableVisible = 0x1;
constexpr u32 kDrawablePowerupMaster = 0x80;

class DrawableObject {
public:
    DrawableObject() { m_matWorld.SetIdentity(); }
    explicit DrawableObject(u32 hashID, u32 flags = kDrawableVisible) : DrawableObject()
    {
        m_uHashID = hashID;
        m_uObjectFlags = flags;
    }
    virtual ~DrawableObject() {}
    // A copy of this drawable, owned by the caller until it is added to a world.
    virtual DrawableObject* Clone() const { return new DrawableObject(*this); }
    // The drawn transform; its fourth row is the drawn position.
    const zkMatrix4& GetWorldMatrix() const { return m_matWorld; }

    u32 m_uHashID = 0;                    // name hash
    u32 m_uObjectFlags = kDrawableVisible; // kDrawableVisible, kDrawablePowerupMaster, ...
    zkMatrix4 m_matWorld;

protected:
    DrawableObject(const DrawableObject&) = default;
    DrawableObject& operator=(const DrawableObject&) = default;
};

class DrawableModel : public DrawableObject {
public:
    using DrawableObject::DrawableObject;
    DrawableObject* Clone() const override { return new DrawableModel(*this); }

    glModel* m_pModel = nullptr; // the drawn model, or null while none is loaded

protected:
    DrawableModel(const DrawableModel&) = default;
};
