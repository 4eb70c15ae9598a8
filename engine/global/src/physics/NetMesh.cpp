// Net stand-in: the value recorded is the net's side, negated when a goalkeeper is behind a goal line.
#include "engine/global/src/physics/NetMesh.h"

#include "engine/global/src/core/zkCallTrace.h"

namespace {
NetMesh s_positive{1};
NetMesh s_negative{-1};
} // namespace

bool NetMesh::s_bAnimatedNetMeshEnabled = true;
NetMesh* NetMesh::spPositiveXNetMesh = &s_positive;
NetMesh* NetMesh::spNegativeXNetMesh = &s_negative;

void NetMesh::Update(float, const zkVector3&, const zkVector3&, bool keeperBeyondLine, PhysicsSphere*)
{
    zkCallTrace::Record("NetMesh::Update", static_cast<f32>(keeperBeyondLine ? -mSide : mSide));
}
