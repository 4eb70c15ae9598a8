/*
 * Reads kits and bodies from a text source, and turns one body into a mesh of boxes and balls with
 * small colour sheets to go with it. ParseBodySource fills a BodySet, whose bodies refer to their
 * kits by name through FindTeam. BuildBodyMesh places the parts on the average skeleton through
 * MeshBuilder, then moves every vertex to the body's own height. Each vertex has one bone and
 * points at one swatch, so the swatch order ties the mesh to LookTexels. The eyes share the vertex
 * arrays but have their own triangle list, and EyeTexels gives them a sheet of a single colour.
 */
#include "tools/classset/ClassBody.h"

#include "tools/files/ToolFiles.h"
#include "tools/pose/PoseRig.h"

#include <cmath>
#include <cstdlib>

namespace {

// Word 0 is the key, so the channels are words 1 to 3. They are stored as they are read: when a
// later one is bad, the earlier ones have already changed `pOut`.
bool Colour(const std::vector<std::string>& w, BodyColour* pOut)
{
    if (w.size() != 4)
        return false;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const long v = std::strtol(w[1 + i].c_str(), &end, 10);
        // The end test refuses trailing text such as "12a", and the range test must come before
        // the narrowing to u8.
        if (*end != '\0' || v < 0 || v > 255)
            return false;
        (*pOut)[i] = static_cast<u8>(v);
    }
    return true;
}

bool Size(const std::vector<std::string>& w, f32* pOut, f32 lo = 0.5f, f32 hi = 2.0f)
{
    if (w.size() != 2)
        return false;
    char* end = nullptr;
    const f32 v = std::strtof(w[1].c_str(), &end);
    // The range is tested in the negated form because strtof accepts "nan", which fails every
    // comparison and so is refused here.
    if (*end != '\0' || !(v >= lo && v <= hi))
        return false;
    *pOut = v;
    return true;
}

// The parser accepts just these names, and Hair compares against the same strings. "short" has no
// branch there and gets the plain cap of hair, as would a new name added only here.
const char* const kStyles[] = {"short", "long", "bald", "mohawk", "spikes", "crest", "helmet", "horns", "bun", "cap"};

// The swatches of a look's sheet.
enum Swatch { SKIN, HAIR, SHIRT, TRIM, SHORTS, SOCKS, BOOTS, GLOVES };

// Appends parts to a mesh it does not own; the mesh must outlive it and stay in place, since
// mpIndices points inside it. Every part adds its own vertices and counts its indices from the
// array size at that moment. Indices are u16, so a mesh can address at most 65536 vertices.
class MeshBuilder {
public:
    explicit MeshBuilder(BodyMesh* pMesh) : mpMesh(pMesh) {}

    // Later parts go into the eyes' triangles (or back into the body's).
    void Eyes(bool on) { mpIndices = on ? &mpMesh->mEyeIndices : &mpMesh->mIndices; }

    // A box from `lo` to `hi` (the body's axes) on a bone, its top face scaled by `taper` about the box's axis.
    void Box(s32 bone, Swatch swatch, std::array<f32, 3> lo, std::array<f32, 3> hi, f32 taper = 1.0f)
    {
        const f32 cx = 0.5f * (lo[0] + hi[0]), cy = 0.5f * (lo[1] + hi[1]);
        // The bits of `i` pick the corner: 1 for high x, 2 for high y, 4 for the top. Corner 5 is
        // high x, low y, top. With a taper of 0.8, a box from -0.1 to 0.1 ends at -0.08 and 0.08
        // on top.
        auto corner = [&](int i) {
            const bool top = (i & 4) != 0;
            const f32 s = top ? taper : 1.0f;
            const f32 x = (i & 1) != 0 ? hi[0] : lo[0];
            const f32 y = (i & 2) != 0 ? hi[1] : lo[1];
            return std::array<f32, 3>{cx + (x - cx) * s, cy + (y - cy) * s, top ? hi[2] : lo[2]};
        };
        // Faces as corner quads, counter-clockwise seen from outside, with their outward normals.
        static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        // The normals stay along the axes even when a taper makes the sides lean.
        static const f32 normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int f = 0; f < 6; ++f) {
            // Faces share no vertices because each needs its own normal: a box adds 24 vertices
            // and 36 indices. `base` must be read before the four are pushed.
            const u16 base = static_cast<u16>(mpMesh->mPositions.size());
            for (int c = 0; c < 4; ++c)
                Vertex(bone, swatch, corner(faces[f][c]), {normals[f][0], normals[f][1], normals[f][2]});
            // The quad is split along its first diagonal into 0 1 2 and 0 2 3, which both keep its
            // winding.
            mpIndices->insert(mpIndices->end(), {base, static_cast<u16>(base + 1), static_cast<u16>(base + 2), base,
                                     static_cast<u16>(base + 2), static_cast<u16>(base + 3)});
        }
    }

    // An ellipsoid of 8 slices and 6 stacks about `at`.
    void Ball(s32 bone, Swatch swatch, std::array<f32, 3> at, std::array<f32, 3> radii)
    {
        constexpr int kSlices = 8, kStacks = 6;
        const u16 base = static_cast<u16>(mpMesh->mPositions.size());
        // Both loops run to their count inclusive, giving 7 rings of 9 vertices. The last vertex
        // of a ring repeats the first, so the triangles below can use a + 1 without wrapping
        // round. At the poles a whole ring falls on one point, and one triangle of each pair there
        // has no area.
        for (int st = 0; st <= kStacks; ++st) {
            const f32 phi = 3.14159265f * static_cast<f32>(st) / kStacks;
            for (int sl = 0; sl <= kSlices; ++sl) {
                const f32 theta = 2.0f * 3.14159265f * static_cast<f32>(sl) / kSlices;
                const std::array<f32, 3> n = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta),
                                              std::cos(phi)};
                Vertex(bone, swatch, {at[0] + radii[0] * n[0], at[1] + radii[1] * n[1], at[2] + radii[2] * n[2]}, n);
            }
        }
        for (int st = 0; st < kStacks; ++st)
            for (int sl = 0; sl < kSlices; ++sl) {
                // `a` is on one ring and `b` straight below it on the next. With base 0, stack 1
                // and slice 2 they are 11 and 20, giving triangles 11 20 12 and 12 20 21,
                // counter-clockwise from outside.
                const u16 a = static_cast<u16>(base + st * (kSlices + 1) + sl);
                const u16 b = static_cast<u16>(a + kSlices + 1);
                mpIndices->insert(mpIndices->end(), {a, b, static_cast<u16>(a + 1),
                                                                 static_cast<u16>(a + 1), b, static_cast<u16>(b + 1)});
            }
    }

private:
    void Vertex(s32 bone, Swatch swatch, std::array<f32, 3> p, std::array<f32, 3> n)
    {
        // The half step aims at the middle of the swatch's texel, so filtering does not pull in a
        // neighbour. On a sheet 4 wide, SOCKS (5) is column 1, row 1, and u and v are both 0.375.
        const f32 u = (static_cast<f32>(swatch % kLookSize) + 0.5f) / kLookSize;
        const f32 v = (static_cast<f32>(swatch / kLookSize) + 0.5f) / kLookSize;
        mpMesh->mPositions.push_back(p);
        mpMesh->mNormals.push_back(n);
        mpMesh->mUvs.push_back({u, v});
        mpMesh->mBones.push_back(bone);
    }

    // Must be declared before mpIndices, whose initialiser reads it; members are initialised in
    // order of declaration.
    BodyMesh* mpMesh;
    std::vector<u16>* mpIndices = &mpMesh->mIndices;
};

// Hair or headgear about the head's centre `c`, `h` the head's size.
void Hair(MeshBuilder& m, const std::string& style, std::array<f32, 3> c, f32 h)
{
    const s32 head = RIG_HEAD;
    // Offsets are given for a head of size 1 and scaled about its centre, so hair keeps its fit on
    // the ball that BuildBodyMesh scales by the same size.
    auto at = [&](f32 x, f32 y, f32 z) { return std::array<f32, 3>{c[0] + x * h, c[1] + y * h, c[2] + z * h}; };
    if (style == "bald")
        return;
    // Helmet and cap replace the hair, so they return before the shared crown is added.
    if (style == "helmet") {
        m.Box(head, HAIR, at(-0.115f, -0.105f, 0.0f), at(0.1f, 0.105f, 0.13f), 0.8f);
        m.Box(head, TRIM, at(0.09f, -0.09f, 0.02f), at(0.115f, 0.09f, 0.045f));
        return;
    }
    if (style == "cap") {
        m.Box(head, HAIR, at(-0.105f, -0.1f, 0.03f), at(0.085f, 0.1f, 0.12f), 0.85f);
        m.Box(head, HAIR, at(0.05f, -0.08f, 0.03f), at(0.2f, 0.08f, 0.045f));
        return;
    }
    // A cap of hair over the crown and the back of the head, then the style's own shape.
    m.Box(head, HAIR, at(-0.11f, -0.1f, 0.02f), at(0.07f, 0.1f, 0.125f), 0.8f);
    if (style == "long")
        m.Box(head, HAIR, at(-0.12f, -0.095f, -0.2f), at(-0.03f, 0.095f, 0.06f));
    else if (style == "mohawk")
        m.Box(head, HAIR, at(-0.12f, -0.025f, 0.09f), at(0.08f, 0.025f, 0.24f), 0.9f);
    else if (style == "crest")
        m.Box(head, HAIR, at(-0.2f, -0.02f, 0.06f), at(0.04f, 0.02f, 0.3f), 0.6f);
    else if (style == "bun")
        m.Box(head, HAIR, at(-0.16f, -0.05f, 0.06f), at(-0.07f, 0.05f, 0.15f));
    else if (style == "spikes")
        for (int i = 0; i < 5; ++i) {
            // Five spikes step back to front from x -0.09 to 0.07, alternating sides; the fourth
            // stands at 0.03, -0.04. The taper of 0.15 draws each almost to a point.
            const f32 x = -0.09f + 0.04f * static_cast<f32>(i), y = (i % 2 == 0 ? 0.04f : -0.04f);
            m.Box(head, HAIR, at(x - 0.03f, y - 0.03f, 0.08f), at(x + 0.03f, y + 0.03f, 0.24f), 0.15f);
        }
    else if (style == "horns")
        for (f32 side : {-1.0f, 1.0f})
            m.Box(head, TRIM, at(-0.02f, side * 0.07f - 0.025f, 0.06f), at(0.03f, side * 0.07f + 0.025f, 0.25f),
                  0.2f);
}

} // namespace

// Reads line by line, with at most one of `team` and `body` receiving the lines that follow.
// Before the first body, "team" opens a kit; from then on it names the kit a body wears, so all
// kits must come before the bodies.
bool ParseBodySource(const std::string& text, BodySet* pOut, std::string* pError)
{
    // Everything is gathered in a local set and moved out at the very end, so a failure leaves
    // `pOut` untouched.
    BodySet set;
    TeamKit* team = nullptr;
    BodyDesc* body = nullptr;
    // The callback returns an empty text for an accepted line and otherwise the error message.
    const bool read = ForEachSourceWords(text, [&](const std::vector<std::string>& w) -> std::string {
        if (w[0] == "team" && body == nullptr) {
            if (w.size() != 2)
                return "team needs a NAME";
            // Growing the vector may move its elements, so the pointer is taken again after each
            // push and earlier ones are not used any more.
            set.mTeams.push_back({});
            set.mTeams.back().mName = w[1];
            team = &set.mTeams.back();
        } else if (w[0] == "body") {
            if (w.size() != 2)
                return "body needs a NAME";
            set.mBodies.push_back({});
            set.mBodies.back().mName = w[1];
            body = &set.mBodies.back();
            // The kit must be closed here, because its branch is tested before the body's and
            // would swallow the body's lines.
            team = nullptr;
        } else if (team != nullptr) {
            // An unknown key gives null and shares the error of a malformed colour.
            BodyColour* c = w[0] == "shirt"    ? &team->mShirt
                            : w[0] == "trim"   ? &team->mTrim
                            : w[0] == "shorts" ? &team->mShorts
                            : w[0] == "socks"  ? &team->mSocks
                            : w[0] == "boots"  ? &team->mBoots
                            : w[0] == "keeper" ? &team->mKeeper
                            : w[0] == "gloves" ? &team->mGloves
                                               : nullptr;
            if (c == nullptr || !Colour(w, c))
                return "a kit colour is NAME R G B (0 to 255)";
        } else if (body != nullptr) {
            // Stays false for an unknown key, a wrong word count, a value out of range or a style
            // missing from kStyles. The comma expressions assign the word and then yield true.
            bool ok = false;
            if (w[0] == "skin" || w[0] == "hair")
                ok = Colour(w, w[0] == "skin" ? &body->mSkin : &body->mHair);
            else if (w[0] == "build" || w[0] == "bulk" || w[0] == "head")
                ok = Size(w, w[0] == "build" ? &body->mBuild : w[0] == "bulk" ? &body->mBulk : &body->mHead);
            else if (w[0] == "height")
                ok = Size(w, &body->mHeight, 0.8f, 1.25f);
            else if (w[0] == "team" && w.size() == 2)
                ok = (body->mTeam = w[1], true);
            else if (w[0] == "style" && w.size() == 2)
                for (const char* s : kStyles)
                    if (w[1] == s)
                        ok = (body->mStyle = w[1], true);
            if (!ok)
                return "a body line is skin|hair R G B, build|bulk|head SIZE (0.5 to 2), height SIZE (0.8 to 1.25), "
                       "team NAME or style NAME";
        } else {
            return "unknown statement " + w[0];
        }
        return "";
    }, *pError);
    if (!read)
        return false;
    // Checked only after the whole text is read, when each body's team is final; if a body names
    // several, the last one counts.
    for (const BodyDesc& b : set.mBodies)
        if (FindTeam(set, b.mTeam) == nullptr)
            return *pError = "body " + b.mName + " wears the kit of no team", false;
    *pOut = std::move(set);
    return true;
}

// Gives the first body of that exact name, or null. The pointer leads into `set` and lasts only
// while its body list is unchanged.
const BodyDesc* FindBody(const BodySet& set, const std::string& name)
{
    for (const BodyDesc& b : set.mBodies)
        if (b.mName == name)
            return &b;
    return nullptr;
}

// Works like FindBody; with two kits of one name, the later one is never found.
const TeamKit* FindTeam(const BodySet& set, const std::string& name)
{
    for (const TeamKit& t : set.mTeams)
        if (t.mName == name)
            return &t;
    return nullptr;
}

// In these axes the face looks along +x, left is +y and up is +z, with the soles at 0. `keeper`
// changes only swatches and the size of the hands, so both variants have the same vertices and
// triangles in the same order.
BodyMesh BuildBodyMesh(const BodyDesc& body, bool keeper)
{
    BodyMesh mesh;
    MeshBuilder m(&mesh);
    const f32 b = body.mBuild;
    const f32 k = body.mBulk;
    // The hips, the waist and the chest.
    m.Box(RIG_PELVIS, SHORTS, {-0.1f * b, -0.17f * b, 0.84f}, {0.1f * b, 0.17f * b, 1.04f});
    m.Box(RIG_SPINE, SHIRT, {-0.1f * b, -0.16f * b, 1.02f}, {0.1f * b, 0.16f * b, 1.22f}, 1.05f);
    // The cap holds the chest inside the arms' centre lines at 0.2: build and bulk of 1.2 would
    // give 0.245 but get 0.19, which after the 0.9 and the taper of 1.12 is about 0.19 at the top.
    const f32 chest = std::min(0.19f, 0.17f * b * k);
    m.Box(RIG_SPINE1, SHIRT, {-0.11f * b * k, -chest * 0.9f, 1.2f}, {0.11f * b * k, chest * 0.9f, 1.44f}, 1.12f);
    // The extra 0.005 lifts the trim out of the chest: at build and bulk 1 its front is at 0.125,
    // the chest's top edge at 0.123.
    m.Box(RIG_SPINE1, TRIM, {0.06f, -0.05f, 1.4f}, {0.12f * b * k + 0.005f, 0.05f, 1.445f});
    // The neck and the head: a face with eyes and hair or headgear.
    m.Box(RIG_NECK, SKIN, {-0.045f, -0.045f, 1.42f}, {0.045f, 0.045f, 1.53f});
    const f32 h = body.mHead;
    // Face, eyes and hair all hang on this centre; the head size scales them about it but does not
    // move it.
    const std::array<f32, 3> c = {0.01f, 0.0f, 1.63f};
    m.Ball(RIG_HEAD, SKIN, c, {0.1f * h, 0.09f * h, 0.115f * h});
    // The switch must be undone after the eyes, or the hair and limbs would land in the eye
    // triangles too. The SKIN swatch has no effect on an eye sheet, which is one colour
    // throughout.
    m.Eyes(true);
    for (f32 side : {-1.0f, 1.0f})
        m.Box(RIG_HEAD, SKIN, {c[0] + 0.075f * h, side * 0.035f * h - 0.014f * h, c[2] + 0.01f * h},
              {c[0] + 0.1f * h, side * 0.035f * h + 0.014f * h, c[2] + 0.035f * h});
    m.Eyes(false);
    Hair(m, body.mStyle, c, h);
    // The arms: sleeves, then bare forearms and hands (a keeper's long sleeves and gloves).
    for (f32 side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        const f32 y = side * 0.2f;
        const f32 w = 0.05f * b;
        const s32 upper = left ? RIG_L_UPPERARM : RIG_R_UPPERARM;
        const s32 fore = left ? RIG_L_FOREARM : RIG_R_FOREARM;
        const s32 hand = left ? RIG_L_HAND : RIG_R_HAND;
        // Parts of a limb overlap a little in height so that no gap shows: the sleeve reaches down
        // to 1.27, the arm below it up to 1.28. The build widens the arm about its centre line
        // without moving it.
        m.Box(upper, SHIRT, {-w * 1.1f, y - w * 1.1f, 1.27f}, {w * 1.1f, y + w * 1.1f, 1.46f});
        m.Box(upper, keeper ? SHIRT : SKIN, {-w * 0.85f, y - w * 0.85f, 1.13f}, {w * 0.85f, y + w * 0.85f, 1.28f});
        m.Box(fore, keeper ? SHIRT : SKIN, {-w * 0.8f, y - w * 0.8f, 0.91f}, {w * 0.8f, y + w * 0.8f, 1.14f}, 1.1f);
        // Gloves are 1.4 times the hand in width and depth; the height stays the same.
        const f32 g = keeper ? 1.4f : 1.0f;
        m.Box(hand, keeper ? GLOVES : SKIN, {-0.04f * g, y - 0.026f * g, 0.79f}, {0.045f * g, y + 0.026f * g, 0.915f});
    }
    // The legs: shorts, bare knees, socks and boots.
    for (f32 side : {1.0f, -1.0f}) {
        const bool left = side > 0.0f;
        const f32 y = side * 0.09f;
        const f32 w = 0.065f * b;
        const s32 thigh = left ? RIG_L_THIGH : RIG_R_THIGH;
        const s32 calf = left ? RIG_L_CALF : RIG_R_CALF;
        // The leg overlaps in the same way: shorts down to 0.7, knee up to 0.71, socks up to 0.48
        // over a knee that ends at 0.47.
        m.Box(thigh, SHORTS, {-w * 1.2f, y - w * 1.2f, 0.7f}, {w * 1.2f, y + w * 1.2f, 0.92f});
        m.Box(thigh, SKIN, {-w, y - w * 0.95f, 0.47f}, {w, y + w * 0.95f, 0.71f}, 1.05f);
        m.Box(calf, SOCKS, {-w * 0.65f, y - w * 0.6f, 0.07f}, {w * 0.95f, y + w * 0.9f, 0.48f}, 1.2f);
        m.Box(left ? RIG_L_FOOT : RIG_R_FOOT, BOOTS, {-0.05f, y - 0.045f, 0.0f}, {0.13f, y + 0.045f, 0.09f});
        // The toe starts at 0.13, exactly where the foot ends, as a box of its own because it
        // follows another bone.
        m.Box(left ? RIG_L_TOE : RIG_R_TOE, BOOTS, {0.13f, y - 0.042f, 0.0f}, {0.21f, y + 0.042f, 0.055f}, 0.85f);
    }
    // The parts above were placed on the average skeleton; each moves with its bone to the class's, and the parts
    // between two joints that move apart (all of them upright at rest) grow with them.
    for (size_t i = 0; i < mesh.mPositions.size(); ++i) {
        const s32 bone = mesh.mBones[i];
        // The first call gives the joint on the average skeleton, the second the same joint at
        // this body's height.
        const RigVec from = RigRestPosition(bone), to = RigRestPosition(bone, body.mHeight);
        std::array<f32, 3>& p = mesh.mPositions[i];
        // Sideways a vertex only shifts with its joint; its height above the joint is stretched as
        // well. At a stretch of 1.1, a vertex 0.1 above the joint ends 0.11 above the moved one.
        // This must run once, after the last part, since it takes the positions as still being on
        // the average skeleton.
        p = {to[0] + p[0] - from[0], to[1] + p[1] - from[1],
             to[2] + (p[2] - from[2]) * RigPartStretch(bone, body.mHeight)};
    }
    return mesh;
}

std::vector<u8> LookTexels(const BodyDesc& body, const TeamKit& kit, bool keeper)
{
    const BodyColour dark = {25, 20, 20};
    // The order must follow the Swatch enum, as Vertex turns a swatch's number straight into a
    // texel. A keeper wears mKeeper on shirt and socks and dark shorts; the texels after GLOVES
    // are filler.
    const BodyColour swatches[kLookSize * kLookSize] = {
        body.mSkin, body.mHair, keeper ? kit.mKeeper : kit.mShirt, kit.mTrim, keeper ? dark : kit.mShorts,
        keeper ? kit.mKeeper : kit.mSocks, kit.mBoots, kit.mGloves, dark, dark, dark, dark, dark, dark, dark, dark};
    static_assert(GLOVES + 1 <= kLookSize * kLookSize);
    std::vector<u8> rgba;
    for (const BodyColour& s : swatches)
        rgba.insert(rgba.end(), {s[0], s[1], s[2], 255});
    return rgba;
}

std::vector<u8> EyeTexels(const BodyDesc& body, int state)
{
    const BodyColour open = {30, 25, 40};
    // State 0 or less shows the open eye, 1 is halfway and 2 or more is plain skin. With a red of
    // 200 in the skin, state 1 gives 30 + 0.5 * 170 = 115. The blend lies between two byte values,
    // so the cast cannot overflow.
    const f32 f = state <= 0 ? 0.0f : state == 1 ? 0.5f : 1.0f;
    std::vector<u8> rgba;
    for (u32 i = 0; i < kLookSize * kLookSize; ++i) {
        for (int c = 0; c < 3; ++c)
            rgba.push_back(static_cast<u8>(open[c] + f * (static_cast<f32>(body.mSkin[c]) - open[c])));
        rgba.push_back(255);
    }
    return rgba;
}
