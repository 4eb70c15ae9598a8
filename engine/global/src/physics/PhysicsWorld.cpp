// The physics world's passes and contact rules.
#include "engine/global/src/physics/PhysicsWorld.h"

#include "engine/global/src/core/zkCallTrace.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/physics/CollisionSpace.h"
#include "engine/global/src/physics/PhysicsObject.h"
#include "engine/ode/build/odeExt.h"

#include <cmath>

namespace {

// A contact the solver can use: finite numbers and a normal of some length.
bool UsableContact(const dContactGeom& g)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(g.pos[i]) || !std::isfinite(g.normal[i]))
            return false;
    // The finite tests come first because NaN also compares unequal to zero. Only an exactly zero
    // normal is refused, however short the others are.
    return std::isfinite(g.depth) && (g.normal[0] != 0 || g.normal[1] != 0 || g.normal[2] != 0);
}

// Exchanges the two bits of an answer given from the other side.
int FromOtherSide(ContactType m)
{
    // 1 becomes 2 and 2 becomes 1, while 0 and 3 stay the same.
    return ((m & 1) << 1) | ((m & 2) >> 1);
}

// The next body is fetched before the call, so fn may destroy the body it is given, but not the
// one after it. Bodies without user data are passed over.
template <typename Fn>
void ForEachBodyObject(dWorldID world, Fn fn)
{
    for (dBodyID b = dWorldGetFirstBody(world); b != nullptr;) {
        const dBodyID next = dBodyGetNextBody(b);
        if (PhysicsObject* object = static_cast<PhysicsObject*>(dBodyGetData(b)))
            fn(*object);
        b = next;
    }
}

} // namespace

PhysicsWorld::PhysicsWorld()
{
    m_World = odeWorldCreate();
    m_ContactGroup = dJointGroupCreate(0);
}

PhysicsWorld::~PhysicsWorld()
{
    // Spaces may outlive the world, so their pointers back to it are cleared first.
    for (CollisionSpace* s = m_SpaceList; s != nullptr; s = s->m_Next)
        s->m_MyWorld = nullptr;
    dJointGroupDestroy(m_ContactGroup);
    odeWorldDestroy(m_World);
}

void PhysicsWorld::AddCollisionSpace(CollisionSpace* space)
{
    // The space must not be in a list already: its link is overwritten here, and adding the
    // current head again would link it to itself.
    space->m_Next = m_SpaceList;
    m_SpaceList = space;
}

void PhysicsWorld::RemoveCollisionSpace(CollisionSpace* space)
{
    // Walking the links rather than the spaces lets the head be removed like any other entry. A
    // space that is not listed changes nothing.
    for (CollisionSpace** at = &m_SpaceList; *at != nullptr; at = &(*at)->m_Next) {
        if (*at == space) {
            *at = space->m_Next;
            space->m_Next = nullptr;
            return;
        }
    }
}

void PhysicsWorld::SetERP(float erp)
{
    dWorldSetERP(m_World, erp);
}

void PhysicsWorld::SetCFM(float cfm)
{
    odeWorldSetCFM(m_World, cfm);
}

void PhysicsWorld::Collide()
{
    ForEachBodyObject(m_World, [](PhysicsObject& o) { o.PreCollide(); });
    for (CollisionSpace* s = m_SpaceList; s != nullptr; s = s->m_Next)
        s->PreCollide();
    // All preparation is finished before the first pair is tested. The joints made from here on
    // pile up in the contact group until Update steps with them and empties it, so Collide comes
    // before Update.
    for (CollisionSpace* s = m_SpaceList; s != nullptr; s = s->m_Next)
        s->DoCollide(this, SpaceCollideCallback);
}

void PhysicsWorld::SpaceCollideCallback(void* data, dGeomID g1, dGeomID g2)
{
    PhysicsWorld& world = *static_cast<PhysicsWorld*>(data);
    const dBodyID b1 = dGeomGetBody(g1);
    const dBodyID b2 = dGeomGetBody(g2);
    // Bodies held together by a joint do not collide with each other. Contact joints are excluded
    // from the test, since those made earlier in this pass would otherwise count as such a link.
    if (b1 != nullptr && b2 != nullptr && dAreConnectedExcluding(b1, b2, dJointTypeContact))
        return;
    PhysicsObject* a = static_cast<PhysicsObject*>(dGeomGetData(g1));
    PhysicsObject* b = static_cast<PhysicsObject*>(dGeomGetData(g2));
    if (a == nullptr || b == nullptr)
        return; // destroyed during this pass
    // Every contact starts zeroed, but only the first one's surface and the collision's part of the others are
    // filled in before the contacts are counted: the rest of a counted contact is zeroed then.
    dContact contacts[kMaxContacts];
    contacts[0] = dContact{};
    // The order matters: a fills the surface and b then amends the same one. Both are asked even
    // when a has refused the pair.
    const bool okA = a->SetContactInfo(&contacts[0], b, true);
    const bool okB = b->SetContactInfo(&contacts[0], a, false);
    if (!okA || !okB)
        return;
    // Most pairs the spaces report do not touch: one scratch contact tells so before the others are zeroed.
    dContactGeom probe{};
    if (dCollide(g1, g2, 1, &probe, sizeof(dContactGeom)) == 0)
        return;
    for (int i = 1; i < kMaxContacts; ++i)
        contacts[i].geom = dContactGeom{};
    // The stride is that of a whole dContact, so each result lands in the geom part of its own
    // array entry.
    const int n = dCollide(g1, g2, kMaxContacts, &contacts[0].geom, sizeof(dContact));
    if (n == 0)
        return;
    for (int i = 1; i < n; ++i) {
        contacts[i].surface = dSurfaceParameters{};
        for (dReal& e : contacts[i].fdir1)
            e = 0;
    }
    // Each object answers from its own side, so b's answer is swapped to a's view, and a body is
    // pushed only when both agree. If a says 3 and b says 1 (push b itself), the result is 3 & 2 =
    // 2: only b is pushed.
    const int m = a->Contact(b, contacts, n) & FromOtherSide(b->Contact(a, contacts, n));
    if (m == 0)
        return;
    for (int i = 0; i < n; ++i) {
        // The copy is made after the Contact calls, so whatever they changed in the first surface
        // reaches every joint.
        if (i > 0)
            contacts[i].surface = contacts[0].surface;
        if (!UsableContact(contacts[i].geom)) {
            if (world.mDroppedContacts++ == 0)
                zkPrintf("Error: a collision gave a contact with a non-finite number or no normal; dropped\n");
            continue;
        }
        const dJointID j = dJointCreateContact(world.m_World, world.m_ContactGroup, &contacts[i]);
        // A null body stands for the static environment, so the object left out is not moved by
        // the contact.
        dJointAttach(j, m == ONE_WAY_CONTACT_OTHER ? nullptr : b1, m == ONE_WAY_CONTACT_THIS ? nullptr : b2);
    }
}

void PhysicsWorld::PreUpdate()
{
    for (CollisionSpace* s = m_SpaceList; s != nullptr; s = s->m_Next)
        s->PreUpdate();
    ForEachBodyObject(m_World, [](PhysicsObject& o) { o.PreUpdate(); });
}

void PhysicsWorld::Update(float dt, bool clearAccumulators)
{
    // Without clearing, the forces stay for the next step, so several short steps can share one
    // set.
    dWorldSetClearAccumulators(m_World, clearAccumulators ? 1 : 0);
    odeWorldQuickStep(m_World, dt);
    // The contacts describe positions from before the step and must not act in a second one.
    dJointGroupEmpty(m_ContactGroup);
    mDroppedContacts = 0;
}

void PhysicsWorld::PostUpdate()
{
    ForEachBodyObject(m_World, [](PhysicsObject& o) { o.PostUpdate(); });
}
