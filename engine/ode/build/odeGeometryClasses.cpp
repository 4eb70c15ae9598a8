// The column, finite-plane and rounded-corner geometry classes, through the library's user-class interface.
// Colliders name their own class's geometry as g1; the library swaps pairs for the reverse order.
#include "engine/ode/build/odeExt_local.h"
#include "engine/ode/build/odeMath.h"

#include <cfloat>
#include <cmath>

// Adds three shapes to the rigid-body library: an endless upright column, a bounded rectangle and
// the inside of a rounded corner. Registration gives the library a collider chooser and a
// bounding-box function for each shape and stores the class numbers it hands back. The create
// functions start the library first, so those numbers are valid, then fill a small data block that
// the colliders and box functions read back. Each collider reports at most one contact, whose
// normal points toward the first geometry and whose depth is the overlap along it.
int dColumnClassUser = -1;
int dFinitePlaneClassUser = -1;
int dRoundedCornerClassUser = -1;

namespace {

// The column runs along this world axis; only the other two count.
constexpr int lengthwiseAxis = 2;
constexpr int kAcross0 = 0;
constexpr int kAcross1 = 1;

struct ColumnData {
    dReal radius;
};
struct FinitePlaneData {
    dReal xMin, xMax, yMin, yMax;
    bool isOneSided;
    // Deepest overlap that still yields a contact. For a one-sided plane it also sets how far the
    // bounding box reaches behind the surface.
    dReal errorCorrectionDepth; // -1: no limit
};
struct RoundedCornerData {
    dReal radius;
    // Signs of the quarter around the centre that the corner covers. An offset of exactly 0 counts
    // as the negative side.
    bool positiveX, positiveY;
};

// Returns a reference into the geometry's own class data, so writing through it changes the
// geometry. T must be the type its class was registered with, as nothing checks the cast.
template <typename T>
T& DataOf(dGeomID g)
{
    return *static_cast<T*>(dGeomGetClassData(g));
}

// The stride is in bytes, not elements, because callers usually embed each dContactGeom in a
// larger dContact record.
dContactGeom& ContactAt(dContactGeom* contacts, int index, int skip)
{
    return *reinterpret_cast<dContactGeom*>(reinterpret_cast<char*>(contacts) + index * skip);
}

void FillContact(dContactGeom& c, dGeomID g1, dGeomID g2, const dVector3 pos, const dVector3 normal, dReal depth)
{
    for (int i = 0; i < 3; ++i) {
        c.pos[i] = pos[i];
        c.normal[i] = normal[i];
    }
    c.pos[3] = c.normal[3] = 0;
    c.depth = depth;
    c.g1 = g1;
    c.g2 = g2;
    // -1 marks the side as not applicable; these shapes have no triangle or sub-feature to name.
    c.side1 = c.side2 = -1;
}

// Column ------------------------------------------------------------------------------------------------------

int CollideColumnColumn(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    // The low 16 bits of flags hold the number of contacts the caller has room for. With 0 nothing
    // may be written.
    if ((flags & 0xffff) == 0)
        return 0;
    const dReal r1 = DataOf<ColumnData>(o1).radius;
    const dReal r2 = DataOf<ColumnData>(o2).radius;
    const dReal* p1 = dGeomGetPosition(o1);
    const dReal* p2 = dGeomGetPosition(o2);
    const dReal a = p1[kAcross0] - p2[kAcross0];
    const dReal b = p1[kAcross1] - p2[kAcross1];
    const dReal d2 = a * a + b * b;
    // Comparing squares avoids the root for pairs that are apart. Columns that just touch give no
    // contact, so the depth is above 0.
    if (d2 >= (r1 + r2) * (r1 + r2))
        return 0;
    const dReal d = std::sqrt(d2);
    dVector3 normal = {0, 0, 0, 0};
    if (d > 0) {
        normal[kAcross0] = a / d;
        normal[kAcross1] = b / d;
    } else {
        normal[kAcross0] = 1; // coincident axes: any horizontal direction separates them
    }
    // Distance from the second axis to the middle of the overlap. With r1 = 1, r2 = 2 and d = 2.5
    // the overlap runs from 1.5 to 2, so this gives 1.75 and the depth is 0.5.
    const dReal along = (d + r2 - r1) / 2;
    dVector3 pos = {0, 0, 0, 0};
    pos[kAcross0] = p2[kAcross0] + normal[kAcross0] * along;
    pos[kAcross1] = p2[kAcross1] + normal[kAcross1] * along;
    FillContact(ContactAt(contacts, 0, skip), o1, o2, pos, normal, r1 + r2 - d);
    return 1;
}

int CollideColumnPlane(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    if ((flags & 0xffff) == 0)
        return 0;
    dVector4 plane;
    dGeomPlaneGetParams(o2, plane);
    // Only a plane running along the column (a wall) can touch it.
    if (std::fabs(plane[lengthwiseAxis]) >= 0.001)
        return 0;
    const dReal r = DataOf<ColumnData>(o1).radius;
    const dReal* p = dGeomGetPosition(o1);
    // Signed distance from the plane to the column's axis. For the plane x = 2 with normal +x, a
    // column of radius 0.5 at x = 2.3 has distance 0.3, so the depth is 0.2 and the contact lies
    // at x = 1.8, the column's deepest point.
    const dReal dist = plane[kAcross0] * p[kAcross0] + plane[kAcross1] * p[kAcross1] - plane[3];
    if (dist >= r)
        return 0;
    dVector3 pos = {0, 0, 0, 0};
    pos[kAcross0] = p[kAcross0] - plane[kAcross0] * r;
    pos[kAcross1] = p[kAcross1] - plane[kAcross1] * r;
    FillContact(ContactAt(contacts, 0, skip), o1, o2, pos, plane, r - dist);
    return 1;
}

// The class numbers are known only after registration, so the choice is made by comparison at run
// time. Null tells the library that this class has no collider for the pair.
dColliderFn* ColumnCollider(int num)
{
    if (num == dColumnClassUser)
        return CollideColumnColumn;
    if (num == dPlaneClass)
        return CollideColumnPlane;
    return nullptr;
}

void ColumnAABB(dGeomID g, dReal aabb[6])
{
    const dReal r = DataOf<ColumnData>(g).radius;
    const dReal* p = dGeomGetPosition(g);
    aabb[0] = p[0] - r;
    aabb[1] = p[0] + r;
    aabb[2] = p[1] - r;
    aabb[3] = p[1] + r;
    aabb[4] = -r;
    aabb[5] = r;
}

// Finite plane --------------------------------------------------------------------------------------------------

int CollideFinitePlaneSphere(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    if ((flags & 0xffff) == 0)
        return 0;
    const FinitePlaneData& fp = DataOf<FinitePlaneData>(o1);
    const dReal rs = dGeomSphereGetRadius(o2);
    const dReal* c = dGeomGetPosition(o2);
    const dReal* R = dGeomGetRotation(o1);
    const dReal* p = dGeomGetPosition(o1);
    dReal M[16];
    dInvertRigidTransformation(M, R, p);
    const dVector4 world = {c[0], c[1], c[2], 1};
    dVector4 l;
    dMultiplyMatrix4Vector4(l, M, world);
    // A one-sided plane keeps the sign, so a centre behind it counts as deeper: radius 0.5 at z =
    // -0.3 gives depth 0.8. A two-sided plane measures from the nearer face and gives 0.2.
    const dReal h = fp.isOneSided ? l[2] : std::fabs(l[2]);
    // The centre itself must lie over the rectangle; a sphere that only overhangs the edge gets no
    // contact. Written as a negated conjunction, the test also rejects a centre that is not a
    // number.
    if (!(h < rs && fp.xMin < l[0] && l[0] < fp.xMax && fp.yMin < l[1] && l[1] < fp.yMax))
        return 0;
    dVector3 normal;
    dExtractColumn3(normal, R, 2);
    // The normal must point from the sphere toward the plane. Local +z is therefore flipped for a
    // sphere in front, and for a one-sided plane in every case, so that the sphere is pushed out
    // at the front.
    if (l[2] > 0 || fp.isOneSided)
        dVectorScale(normal, -1);
    const dReal depth = rs - h;
    // Ignores a sphere that is already too far through. With radius 0.5 and a limit of 1, a centre
    // at z = -0.4 (depth 0.9) is still pushed back, while one at z = -0.6 (depth 1.1) is left
    // alone.
    if (fp.errorCorrectionDepth != -1 && depth > fp.errorCorrectionDepth)
        return 0;
    dVector3 pos = {c[0], c[1], c[2], 0};
    dVector3 reach = {normal[0], normal[1], normal[2], 0};
    dVectorScale(reach, rs);
    // The contact is the sphere's deepest point: its centre moved one radius along the normal.
    dVector3Add(pos, reach);
    FillContact(ContactAt(contacts, 0, skip), o1, o2, pos, normal, depth);
    return 1;
}

dColliderFn* FinitePlaneCollider(int num)
{
    return num == dSphereClass ? CollideFinitePlaneSphere : nullptr;
}

void GrowBox(dReal aabb[6], const dVector3 v)
{
    for (int i = 0; i < 3; ++i) {
        aabb[2 * i] = std::fmin(aabb[2 * i], v[i]);
        aabb[2 * i + 1] = std::fmax(aabb[2 * i + 1], v[i]);
    }
}

void FinitePlaneAABB(dGeomID g, dReal aabb[6])
{
    const FinitePlaneData& fp = DataOf<FinitePlaneData>(g);
    const dReal* R = dGeomGetRotation(g);
    const dReal* p = dGeomGetPosition(g);
    for (int i = 0; i < 3; ++i) {
        aabb[2 * i] = dInfinity;
        // An inverted box, so the first corner added sets both ends of each axis.
        aabb[2 * i + 1] = -dInfinity;
    }
    const dReal xs[4] = {fp.xMin, fp.xMin, fp.xMax, fp.xMax};
    const dReal ys[4] = {fp.yMin, fp.yMax, fp.yMax, fp.yMin};
    // A one-sided plane also acts on spheres behind it, so its box takes in a second rectangle
    // behind the surface. A correction depth of 0.5 adds corners at local z = -0.5.
    const int layers = fp.isOneSided ? 2 : 1;
    for (int layer = 0; layer < layers; ++layer) {
        const dReal z = layer == 0 ? 0 : -fp.errorCorrectionDepth;
        for (int k = 0; k < 4; ++k) {
            const dVector3 local = {xs[k], ys[k], z, 0};
            dVector3 w;
            dMultiplyMatrix3Vector3(w, R, local, false);
            dVector3Add(w, p);
            GrowBox(aabb, w);
        }
    }
}

// Rounded corner ------------------------------------------------------------------------------------------------

int CollideCornerRound(dGeomID o1, dGeomID o2, dReal otherRadius, dContactGeom* contacts, int skip)
{
    const RoundedCornerData& rc = DataOf<RoundedCornerData>(o1);
    const dReal* pc = dGeomGetPosition(o1);
    const dReal* p = dGeomGetPosition(o2);
    const dReal dx = p[0] - pc[0];
    const dReal dy = p[1] - pc[1];
    if ((dx > 0) != rc.positiveX || (dy > 0) != rc.positiveY)
        return 0;
    // How far the other centre may stray before it touches the arc. With corner radius 5 and other
    // radius 1 this is 4; an offset of (3, 4) has distance 5, so the depth is 1 and the normal
    // (0.6, 0.8).
    const dReal inner = rc.radius - otherRadius;
    const dReal d2 = dx * dx + dy * dy;
    if (d2 < inner * inner)
        return 0;
    const dReal d = std::sqrt(d2);
    if (d == 0)
        return 0; // only when the other radius equals the corner's: no direction to push
    const dVector3 normal = {dx / d, dy / d, 0, 0};
    const dVector3 pos = {pc[0] + rc.radius * normal[0], pc[1] + rc.radius * normal[1], p[2], 0};
    FillContact(ContactAt(contacts, 0, skip), o1, o2, pos, normal, d - inner);
    return 1;
}

int CollideCornerSphere(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    return (flags & 0xffff) == 0 ? 0 : CollideCornerRound(o1, o2, dGeomSphereGetRadius(o2), contacts, skip);
}

int CollideCornerColumn(dGeomID o1, dGeomID o2, int flags, dContactGeom* contacts, int skip)
{
    return (flags & 0xffff) == 0 ? 0 : CollideCornerRound(o1, o2, DataOf<ColumnData>(o2).radius, contacts, skip);
}

dColliderFn* CornerCollider(int num)
{
    if (num == dSphereClass)
        return CollideCornerSphere;
    if (num == dColumnClassUser)
        return CollideCornerColumn;
    return nullptr;
}

void CornerAABB(dGeomID g, dReal aabb[6])
{
    const RoundedCornerData& rc = DataOf<RoundedCornerData>(g);
    const dReal* pc = dGeomGetPosition(g);
    // The box covers only the quarter named by the two signs, and has no limit in z because the
    // collider ignores height.
    aabb[0] = rc.positiveX ? pc[0] : pc[0] - rc.radius;
    aabb[1] = rc.positiveX ? pc[0] + rc.radius : pc[0];
    aabb[2] = rc.positiveY ? pc[1] : pc[1] - rc.radius;
    aabb[3] = rc.positiveY ? pc[1] + rc.radius : pc[1];
    aabb[4] = -FLT_MAX;
    aabb[5] = FLT_MAX;
}

int Register(int bytes, dGetColliderFnFn* collider, dGetAABBFn* aabb)
{
    dGeomClass c = {};
    c.bytes = bytes;
    c.collider = collider;
    c.aabb = aabb;
    return dCreateGeomClass(&c);
}

// The geometry joins the space before its class data is filled in, so callers must set the data
// before anything collides with it or asks for its box. A null space leaves it outside any space.
dGeomID CreateIn(dSpaceID space, int classNumber)
{
    const dGeomID g = dCreateGeom(classNumber);
    if (space != nullptr)
        dSpaceAdd(space, g);
    return g;
}

} // namespace

// Must run after the library is initialised and before any of these geometries is made. The byte
// counts passed here size the blocks that DataOf later casts.
void odeRegisterGeometryClasses()
{
    dColumnClassUser = Register(sizeof(ColumnData), ColumnCollider, ColumnAABB);
    dFinitePlaneClassUser = Register(sizeof(FinitePlaneData), FinitePlaneCollider, FinitePlaneAABB);
    dRoundedCornerClassUser = Register(sizeof(RoundedCornerData), CornerCollider, CornerAABB);
}

dGeomID dCreateColumn(dSpaceID space, dReal radius)
{
    odeInitialise();
    const dGeomID g = CreateIn(space, dColumnClassUser);
    DataOf<ColumnData>(g).radius = radius;
    return g;
}

void dGeomColumnGetParams(dGeomID column, dReal* radius)
{
    *radius = DataOf<ColumnData>(column).radius;
}

dGeomID dCreateFinitePlane(dSpaceID space, dReal xMin, dReal xMax, dReal yMin, dReal yMax, bool isOneSided,
                           dReal errorCorrectionDepth)
{
    odeInitialise();
    const dGeomID g = CreateIn(space, dFinitePlaneClassUser);
    DataOf<FinitePlaneData>(g) = {xMin, xMax, yMin, yMax, isOneSided, errorCorrectionDepth};
    return g;
}

dGeomID dCreateRoundedCorner(dSpaceID space, dReal radius, bool positiveX, bool positiveY)
{
    odeInitialise();
    const dGeomID g = CreateIn(space, dRoundedCornerClassUser);
    DataOf<RoundedCornerData>(g) = {radius, positiveX, positiveY};
    return g;
}
