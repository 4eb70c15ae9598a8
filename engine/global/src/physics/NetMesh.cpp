// Net stand-in: the value recorded by Update is the net's side, negated when a goalkeeper is behind a goal line.
#include "engine/global/src/physics/NetMesh.h"

#include "engine/global/src/core/zkCallTrace.h"

bool NetMesh::s_bAnimatedNetMeshEnabled = true;
NetMesh* NetMesh::spPositiveXNetMesh = nullptr;
NetMesh* NetMesh::spNegativeXNetMesh = nullptr;

NetMesh::NetMesh(bool positiveEnd) : mSide(positiveEnd ? 1 : -1), mbPositiveEnd(positiveEnd)
{
    (positiveEnd ? spPositiveXNetMesh : spNegativeXNetMesh) = this;
}

NetMesh::~NetMesh()
{
    NetMesh*& slot = mbPositiveEnd ? spPositiveXNetMesh : spNegativeXNetMesh;
    if (slot == this)
        slot = nullptr;
}

void NetMesh::Initialize(u32 drawableHash)
{
    mNetMeshDrawableObjectID = drawableHash;
    zkCallTrace::Record("NetMesh::Initialize", static_cast<f32>(mSide));
}

void NetMesh::Update(float, const zkVector3&, const zkVector3&, bool keeperBeyondLine, PhysicsSphere*)
{
    zkCallTrace::Record("NetMesh::Update", static_cast<f32>(keeperBeyondLine ? -mSide : mSide));
}
