// The column, finite-plane and rounded-corner colliders, asked through the library's own dCollide in both orders.
#include "engine/ode/build/odeExt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Hit {
    int count = 0;
    dContactGeom geom = {};
};

Hit CollideGeoms(dGeomID a, dGeomID b)
{
    Hit h;
    h.count = dCollide(a, b, 4, &h.geom, sizeof(dContactGeom));
    return h;
}

class odeGeometryClasses : public ::testing::Test {
protected:
    void SetUp() override { odeInitialise(); }
    // Geometries made by the test, destroyed at the end.
    dGeomID Keep(dGeomID g)
    {
        mGeoms.push_back(g);
        return g;
    }
    void TearDown() override
    {
        for (dGeomID g : mGeoms)
            dGeomDestroy(g);
    }
    std::vector<dGeomID> mGeoms;
};

} // namespace

TEST_F(odeGeometryClasses, ColumnsMeetByHorizontalDistanceOnly)
{
    const struct {
        dReal mZ1, mZ2;
    } heights[] = {{0, 0}, {0, 5}, {-3, 40}};
    for (const auto& c : heights) {
        const dGeomID a = Keep(dCreateColumn(nullptr, 0.5));
        const dGeomID b = Keep(dCreateColumn(nullptr, 0.5));
        dGeomSetPosition(a, 0.8, 0, c.mZ1);
        dGeomSetPosition(b, 0, 0, c.mZ2);
        const Hit h = CollideGeoms(a, b);
        ASSERT_EQ(1, h.count) << c.mZ2;
        EXPECT_NEAR(0.2, h.geom.depth, 1e-9);
        EXPECT_NEAR(1.0, h.geom.normal[0], 1e-9); // pushes the first away from the second
        EXPECT_EQ(0.0, h.geom.normal[2]);
        EXPECT_NEAR(0.4, h.geom.pos[0], 1e-9);
        EXPECT_EQ(0.0, h.geom.pos[2]);
        EXPECT_EQ(a, h.geom.g1);
    }
    // Apart by the sum of the radii: no contact.
    const dGeomID a = Keep(dCreateColumn(nullptr, 0.5));
    const dGeomID b = Keep(dCreateColumn(nullptr, 0.5));
    dGeomSetPosition(a, 0.6, 0.8, 0);
    EXPECT_EQ(0, CollideGeoms(a, b).count);
}

TEST_F(odeGeometryClasses, CoincidentColumnsSeparateAlongX)
{
    const dGeomID a = Keep(dCreateColumn(nullptr, 0.5));
    const dGeomID b = Keep(dCreateColumn(nullptr, 0.25));
    dGeomSetPosition(a, 2, 3, 0);
    dGeomSetPosition(b, 2, 3, 7);
    const Hit h = CollideGeoms(a, b);
    ASSERT_EQ(1, h.count);
    // Any horizontal direction separates them: the collider picks x (the library may ask it with the pair swapped).
    EXPECT_EQ(1.0, std::fabs(h.geom.normal[0]));
    EXPECT_EQ(0.0, h.geom.normal[1]);
    EXPECT_NEAR(0.75, h.geom.depth, 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(std::isfinite(h.geom.pos[i]));
}

TEST_F(odeGeometryClasses, ColumnMeetsWallsButNotTheGround)
{
    const dGeomID column = Keep(dCreateColumn(nullptr, 0.5));
    dGeomSetPosition(column, 0.3, 4, 1);
    const dGeomID wall = Keep(dCreatePlane(nullptr, 1, 0, 0, 0)); // x = 0, facing +x
    const Hit h = CollideGeoms(column, wall);
    ASSERT_EQ(1, h.count);
    EXPECT_NEAR(0.2, h.geom.depth, 1e-9);
    EXPECT_EQ(1.0, h.geom.normal[0]);
    // Asked the other way round, the library swaps the pair and turns the normal.
    const Hit back = CollideGeoms(wall, column);
    ASSERT_EQ(1, back.count);
    EXPECT_EQ(-1.0, back.geom.normal[0]);
    EXPECT_EQ(wall, back.geom.g1);

    const dGeomID ground = Keep(dCreatePlane(nullptr, 0, 0, 1, 0));
    EXPECT_EQ(0, CollideGeoms(column, ground).count);
    // Spheres and boxes never touch a column.
    const dGeomID sphere = Keep(dCreateSphere(nullptr, 1));
    dGeomSetPosition(sphere, 0.3, 4, 1);
    EXPECT_EQ(0, CollideGeoms(column, sphere).count);
}

TEST_F(odeGeometryClasses, OneSidedFinitePlanePushesToItsFrontUpToItsDepth)
{
    // A plane facing +z at the origin, 4 x 4, correcting up to 0.75.
    const dGeomID plane = Keep(dCreateFinitePlane(nullptr, -2, 2, -2, 2, true, 0.75));
    const struct {
        dReal mZ;     // sphere centre height, radius 0.5
        int mContacts;
        dReal mDepth;
    } cases[] = {
        {0.6, 0, 0},     // clear in front
        {0.3, 1, 0.2},   // touching from the front
        {-0.2, 1, 0.7},  // behind, within the depth
        {-0.25, 1, 0.75}, // exactly at the depth
        {-0.3, 0, 0},    // deeper than the correction depth: left alone
        {-5.0, 0, 0},
    };
    for (const auto& c : cases) {
        const dGeomID sphere = Keep(dCreateSphere(nullptr, 0.5));
        dGeomSetPosition(sphere, 0.5, -1, c.mZ);
        const Hit h = CollideGeoms(plane, sphere);
        ASSERT_EQ(c.mContacts, h.count) << c.mZ;
        if (h.count == 0)
            continue;
        EXPECT_NEAR(c.mDepth, h.geom.depth, 1e-9) << c.mZ;
        EXPECT_EQ(-1.0, h.geom.normal[2]) << c.mZ; // moves the sphere toward +z, its front
        const Hit swapped = CollideGeoms(sphere, plane);
        ASSERT_EQ(1, swapped.count);
        EXPECT_EQ(1.0, swapped.geom.normal[2]);
    }
    // Outside the bounds (strictly): nothing.
    const dGeomID edge = Keep(dCreateSphere(nullptr, 0.5));
    dGeomSetPosition(edge, 2.0, 0, 0.1);
    EXPECT_EQ(0, CollideGeoms(plane, edge).count);
}

TEST_F(odeGeometryClasses, TwoSidedFinitePlanePushesAwayFromTheNearerSide)
{
    const dGeomID plane = Keep(dCreateFinitePlane(nullptr, -1, 1, -1, 1, false, -1));
    const dGeomID sphere = Keep(dCreateSphere(nullptr, 0.5));
    dGeomSetPosition(sphere, 0, 0, -0.4);
    const Hit h = CollideGeoms(plane, sphere);
    ASSERT_EQ(1, h.count);
    EXPECT_NEAR(0.1, h.geom.depth, 1e-9);
    EXPECT_EQ(1.0, h.geom.normal[2]); // the sphere goes further down
}

TEST_F(odeGeometryClasses, RoundedCornerHoldsThingsInsideItsQuadrant)
{
    // Corner of radius 3 at the origin facing +x, +y; a sphere of radius 0.5 stays within 2.5 of the centre.
    const dGeomID corner = Keep(dCreateRoundedCorner(nullptr, 3, true, true));
    const struct {
        dReal mX, mY;
        int mContacts;
        dReal mDepth;
    } cases[] = {
        {1, 1, 0, 0},            // well inside
        {3, 0.001, 1, 0.5},      // at the wall
        {2.4, 1.8, 1, 0.5},      // distance 3
        {-1, 1, 0, 0},           // other quadrants: never, however far
        {-30, -30, 0, 0},
        {30, -0.5, 0, 0},
    };
    for (const auto& c : cases) {
        const dGeomID sphere = Keep(dCreateSphere(nullptr, 0.5));
        dGeomSetPosition(sphere, c.mX, c.mY, 7);
        const Hit h = CollideGeoms(corner, sphere);
        ASSERT_EQ(c.mContacts, h.count) << c.mX << "," << c.mY;
        if (h.count == 1) {
            EXPECT_NEAR(c.mDepth, h.geom.depth, 1e-6);
            EXPECT_EQ(7.0, h.geom.pos[2]);
        }
    }
    // Columns count too.
    const dGeomID column = Keep(dCreateColumn(nullptr, 0.5));
    dGeomSetPosition(column, 0.1, 2.75, 0);
    EXPECT_EQ(1, CollideGeoms(column, corner).count);
    dReal radius = 0;
    dGeomColumnGetParams(column, &radius);
    EXPECT_EQ(0.5, radius);
}
