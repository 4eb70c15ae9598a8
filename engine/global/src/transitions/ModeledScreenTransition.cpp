// Model transitions: loading the model, clip and skeleton, playing them, their effects and their outline.
#include "engine/global/src/transitions/ModeledScreenTransition.h"

#include "engine/global/src/core/zkAVLTree.h"
#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/effects/EffectsGroup.h"
#include "engine/global/src/effects/EmissionController.h"
#include "engine/global/src/effects/EmissionManager.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/loader/zkChunk.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/global/src/transitions/TransitionLight.h"
#include "engine/global/src/transitions/TransitionScript.h"
#include "engine/qorra/src/glPlat/GLMeshWriter.h"
#include "engine/qorra/src/glPlat/dlDisplayList.h"
#include "engine/qorra/src/glPlat/glxModel.h"

#include <cstdio>
#include <cstring>
#include <utility>

// Plays a skeleton-driven model over the screen. LoadFromParser reads a script block, LoadModel
// fetches model, clip and skeleton, and PreparePackets sets the draw states once every line is
// known. Reset must come before a run, since it creates the controller; Update then poses the
// skeleton into the accumulator, and Render copies the node matrices from there to the packets.
// Particle effects follow the leaf nodes, and an outline can be built from the transformed
// vertices. Loaded models are shared through an inventory that outlives each transition.
eGLView ModeledScreenTransition::s_3DView = GLV_Transitions;

namespace {

// Each model file is loaded once for every transition that names it.
struct TransitionModelStore {
    glModel* pModels = nullptr;
    u32 nModels = 0;
};
// Keyed by glHash of the script's model name. An entry holds the very array the first transition
// draws with; later transitions get duplicates of it. The store has no destructor, so removing an
// entry frees no model memory.
zkAVLTree<u32, TransitionModelStore> g_ModelInventory;

zkMatrix4 Identity()
{
    zkMatrix4 m;
    m.SetIdentity();
    return m;
}

// The first top-level chunk of a loaded file bound as T, or null.
template <typename T>
T* BindFile(void* block, u32 size, const char* path)
{
    // Only the first top-level chunk is looked at: a file whose first chunk has another type gives
    // null, even if a fitting chunk follows. The caller keeps ownership of the block and must free
    // it in either case.
    zkChunkWalk walk(block, size, path);
    zkChunk chunk;
    if (!walk.Next(&chunk) || chunk.Type() != T::kChunkType)
        return nullptr;
    return T::Initialize(chunk);
}

} // namespace

ModeledScreenTransition::ModeledScreenTransition() : m_mWorldMatrix(Identity()), m_nProgram(glGetProgram("3d unlit"))
{
}

ModeledScreenTransition::~ModeledScreenTransition()
{
    // The accumulator was built on the skeleton and the controller on the clip, so both go before
    // FreeAnimation destroys those. The light is detached from each model before it is deleted,
    // because the models are not freed here and would otherwise keep referring to it. Only the
    // array of effect pointers is deleted, not the effects.
    delete m_pPoseAccumulator;
    if (m_pLight != nullptr)
        for (u32 i = 0; i < m_nModels; ++i)
            m_pLight->DetachFromModel(&m_pModels[i]);
    delete m_pLight;
    delete m_pPoseTree;
    FreeAnimation();
    delete[] m_pModelMap;
    delete[] m_Effects;
}

void ModeledScreenTransition::FreeAnimation()
{
    // Skeleton and clip were bound to chunks inside the file blocks, so they are destroyed first
    // and the blocks freed after. Clearing the four pointers leaves the object as if nothing had
    // been loaded.
    if (m_pSkeleton != nullptr)
        m_pSkeleton->Destroy();
    if (m_pAnim != nullptr)
        m_pAnim->Destroy();
    zkFree(m_pSkelFile);
    zkFree(m_pAnimFile);
    m_pSkeleton = nullptr;
    m_pAnim = nullptr;
    m_pSkelFile = nullptr;
    m_pAnimFile = nullptr;
}

void ModeledScreenTransition::ForgetModels()
{
    // Only the lookup is emptied. Transitions that already hold a model array keep using it, while
    // the next LoadModel of the same name goes back to the file.
    g_ModelInventory.Clear();
}

bool ModeledScreenTransition::LoadModel(TransitionScript& script, const char* name)
{
    char path[128];
    TransitionModelStore* stored = nullptr;
    glModel* models = nullptr;
    u32 count = 0;
    // A name seen before yields a duplicate, so that this transition can set its own matrices,
    // textures and states without touching those of the transition that loaded it. The duplicate's
    // user data tables are zeroed and start empty; PreparePackets attaches this transition's own
    // light afterwards.
    if (g_ModelInventory.Find(glHash(name), &stored)) {
        count = stored->nModels;
        models = glModelDupArrayNoStreams(stored->pModels, count, true, true);
        for (u32 i = 0; models != nullptr && i < count; ++i)
            for (u32 p = 0; p < models[i].numPackets; ++p)
                if (GLUserDataTable* table = models[i].packets[p].userData)
                    std::memset(table, 0, sizeof(*table));
    } else {
        // For the name "wipe" the three files are transitions/wipe.glg, art/transitions/wipe.sanim
        // and art/transitions/wipe.shier. The duplicate-model setting is switched on for this one
        // load and off again straight after, so other loads do not see it.
        std::snprintf(path, sizeof(path), "transitions/%s.glg", name);
        glSetIgnoreDuplicateModels(true);
        models = glplatLoadModel(path, &count);
        glSetIgnoreDuplicateModels(false);
        if (models != nullptr)
            g_ModelInventory.Add(glHash(name), TransitionModelStore{models, count});
    }
    u32 size = 0;
    std::snprintf(path, sizeof(path), "art/transitions/%s.sanim", name);
    void* animFile = zkLoadEntireFile(path, &size, 32, AllocateStart);
    cSAnim* anim = animFile != nullptr ? BindFile<cSAnim>(animFile, size, path) : nullptr;
    std::snprintf(path, sizeof(path), "art/transitions/%s.shier", name);
    size = 0;
    void* skelFile = zkLoadEntireFile(path, &size, 32, AllocateStart);
    cSHierarchy* skeleton = skelFile != nullptr ? BindFile<cSHierarchy>(skelFile, size, path) : nullptr;
    // All three parts or none: the members are assigned only past this point, so the other methods
    // can take a non-null m_pModels to mean that clip and skeleton exist too. One report is made,
    // for the first part missing in the order model, clip, skeleton. A model just loaded stays in
    // the inventory for later use.
    if (models == nullptr || count == 0 || anim == nullptr || skeleton == nullptr) {
        script.Report("name", models == nullptr || count == 0 ? "the model could not be loaded; nothing is drawn"
                              : anim == nullptr             ? "the clip could not be loaded; nothing is drawn"
                                                            : "the skeleton could not be loaded; nothing is drawn");
        if (anim != nullptr)
            anim->Destroy();
        if (skeleton != nullptr)
            skeleton->Destroy();
        zkFree(animFile);
        zkFree(skelFile);
        return false;
    }
    m_pModels = models;
    m_nModels = count;
    m_pAnim = anim;
    m_pAnimFile = animFile;
    m_pSkeleton = skeleton;
    m_pSkelFile = skelFile;
    // Maps each model to the skeleton node with the same id. A negative entry is kept as the mark
    // for "no node", which ModelMatrix turns into the identity matrix.
    m_pModelMap = new s32[count];
    for (u32 i = 0; i < count; ++i) {
        m_pModelMap[i] = skeleton->GetNodeIndexByID(models[i].id);
        if (m_pModelMap[i] < 0)
            script.Report("name", "a model part has no skeleton node; it is drawn unmoved");
    }
    return true;
}

void ModeledScreenTransition::LoadFromParser(TransitionScript& script)
{
    // Reading stops at "end" or when the script has no more keywords. The options may stand in any
    // order around "name", because they are only stored here and applied to the packets by
    // PreparePackets after the loop. A keyword not listed is passed over without a report.
    while (const char* keyword = script.NextKeyword()) {
        if (std::strcmp(keyword, "end") == 0)
            break;
        if (std::strcmp(keyword, "name") == 0) {
            const char* value = script.NextValue();
            if (value == nullptr) {
                script.Report(keyword, "no model name");
                continue;
            }
            // Tests for a loaded model, not for an earlier "name" line: if the first name failed
            // to load, a second one is still tried.
            if (m_pModels != nullptr) {
                script.Report(keyword, "a second model; the line is dropped");
                continue;
            }
            char name[kTransitionNameLength + 1];
            script.CopyCut(keyword, value, name, sizeof(name));
            LoadModel(script, name);
        } else if (std::strcmp(keyword, "texture") == 0) {
            if (const char* value = script.NextValue())
                m_nTexture = glHash(value);
        } else if (std::strcmp(keyword, "screengrab") == 0) {
            m_bScreenGrab = true;
        } else if (std::strcmp(keyword, "effect") == 0) {
            if (const char* value = script.NextValue())
                script.CopyCut(keyword, value, m_EffectName, sizeof(m_EffectName));
        } else if (std::strcmp(keyword, "outline") == 0) {
            m_RenderOutline = true;
        } else if (std::strcmp(keyword, "outline_colour") == 0) {
            s32 v[4] = {255, 255, 255, 255};
            script.Ints(v, 4);
            // Each channel starts at 255 and is clamped before the cast, which would otherwise
            // wrap: 300 becomes 255 and -5 becomes 0.
            for (int i = 0; i < 4; ++i)
                m_OutlineColour.c[i] = static_cast<u8>(v[i] < 0 ? 0 : v[i] > 255 ? 255 : v[i]);
        } else if (std::strcmp(keyword, "program") == 0) {
            if (const char* value = script.NextValue()) {
                char program[128];
                script.CopyCut(keyword, value, program, sizeof(program));
                // Program names contain spaces, which the script writes as underscores: "3d_unlit"
                // is looked up as "3d unlit".
                for (char* c = program; *c != 0; ++c)
                    if (*c == '_')
                        *c = ' ';
                m_nProgram = glGetProgram(program);
            }
        } else if (std::strcmp(keyword, "light") == 0) {
            // A later "light" block replaces an earlier one. Deleting the old light needs no
            // detaching here, since lights are attached to models only in PreparePackets, after
            // the whole block is read.
            delete m_pLight;
            m_pLight = new TransitionLight();
            m_pLight->LoadFromParser(script);
        }
    }
    PreparePackets();
}

void ModeledScreenTransition::PreparePackets()
{
    // The accumulator is made once and kept across runs, unlike the controller, which Cancel
    // deletes and Reset makes again.
    if (m_pSkeleton != nullptr)
        m_pPoseAccumulator = new cPoseAccumulator(m_pSkeleton, false, true);
    for (u32 i = 0; i < m_nModels; ++i) {
        glModel& model = m_pModels[i];
        if (m_pLight != nullptr)
            m_pLight->AttachToModel(&model);
        for (u32 p = 0; p < model.numPackets; ++p) {
            glStateBundle& state = model.packets[p].state;
            glSetTextureState(state.texturestate, GLTS_DiffuseWrap, GLTM_ClampClamp);
            glSetRasterState(state.raster, GLS_AlphaBlend, GLB_None);
            glSetRasterState(state.raster, GLS_Culling, GLC_None);
            glSetRasterState(state.raster, GLS_DepthTest, 1);
            glSetRasterState(state.raster, GLS_DepthWrite, 1);
            // 0xFFFFFFFF means that the script named no texture; the packet then keeps its own.
            // Otherwise the diffuse slot and its bit in texconfig are set together.
            if (m_nTexture != 0xFFFFFFFFu) {
                state.texture[GLTT_Diffuse] = m_nTexture;
                state.texconfig |= GLTT_Diffuse_bit;
            }
            state.program = m_nProgram;
        }
    }
}

f32 ModeledScreenTransition::GetTransitionLength()
{
    // A clip of 45 keys lasts 1.5 seconds; without a clip the length is 0.
    return m_pAnim != nullptr ? static_cast<f32>(m_pAnim->GetNumKeys()) / 30.0f : 0.0f;
}

void ModeledScreenTransition::Reset()
{
    // The controller is missing on the first run and after Cancel; otherwise the old one is just
    // rewound. PM_HOLD matters to IsFinished, which accepts the end of the clip only in that mode.
    if (m_pPoseTree == nullptr && m_pAnim != nullptr)
        m_pPoseTree = new cPN_SAnimController(m_pAnim, nullptr, PM_HOLD, nullptr, 0, false);
    if (m_pPoseTree != nullptr)
        m_pPoseTree->SetTime(0.0f);
    m_bEnableGrab = m_bScreenGrab;
    if (m_EffectName[0] == 0 || m_pSkeleton == nullptr)
        return;
    // One slot for each leaf, counted from node 0. UpdateEffectsFromLeafNodes walks the skeleton
    // in the same order from the same node, so its effect numbers stay within this array.
    const s32 leaves = GetNumLeafNodesInHierarchy(m_pSkeleton, 0, 0);
    if (m_Effects == nullptr) {
        m_Effects = new EmissionController*[leaves];
        m_nEffects = leaves;
    }
    const EffectsGroup* group = fxGetGroup(m_EffectName);
    // Reset runs for every play, so the flag limits the message to one for each transition. With
    // no group every slot is set to null, and the updates then pass over them.
    if (group == nullptr && !m_bReportedEffect) {
        zkPrintf("Error: transition effect group \"%s\" is not loaded; no effect is played\n", m_EffectName);
        m_bReportedEffect = true;
    }
    for (s32 k = 0; k < m_nEffects; ++k) {
        m_Effects[k] = group != nullptr ? EmissionManager::Create(group, 0) : nullptr;
        if (m_Effects[k] != nullptr)
            m_Effects[k]->m_GlView = GLV_Transitions3D;
    }
}

bool ModeledScreenTransition::IsFinished()
{
    // Without a controller, so before the first Reset, after Cancel or when loading failed, the
    // transition counts as finished. The time is normalised, and the exact comparison relies on
    // the held controller stopping at 1.
    return m_pPoseTree == nullptr || (m_pPoseTree->m_ePlayMode == PM_HOLD && m_pPoseTree->GetTime() == 1.0f);
}

f32 ModeledScreenTransition::Time() const
{
    return m_pPoseTree != nullptr ? m_pPoseTree->GetTime() : 0.0f;
}

void ModeledScreenTransition::Update(f32 dt)
{
    // The finished test comes before the step, so the update that reaches the end is still posed
    // and the last pose stays in the accumulator. Effects go on being moved after that, which also
    // clears the slots of those that have died.
    if (m_pPoseTree != nullptr && !IsFinished()) {
        m_pPoseTree->Update(dt);
        m_pPoseAccumulator->Pose(*m_pPoseTree, m_mWorldMatrix);
    }
    if (m_EffectName[0] != 0 && m_Effects != nullptr && m_pPoseAccumulator != nullptr)
        UpdateEffectsFromLeafNodes(m_pPoseAccumulator, m_Effects, m_pSkeleton, 0, 0);
}

void ModeledScreenTransition::Cancel()
{
    // With the controller gone, IsFinished returns true and Time returns 0 until the next Reset.
    // Dropping the effect array only ends the following of the nodes; the emitters stay with
    // EmissionManager.
    delete m_pPoseTree;
    m_pPoseTree = nullptr;
    delete[] m_Effects;
    m_Effects = nullptr;
    m_nEffects = 0;
}

const zkMatrix4& ModeledScreenTransition::ModelMatrix(u32 model) const
{
    static const zkMatrix4 identity = Identity();
    const s32 node = m_pModelMap[model];
    // The matrix belongs to the accumulator and holds what the last Pose built, so Update decides
    // what Render and RenderOutline see.
    return node >= 0 ? *m_pPoseAccumulator->GetNodeMatrix(node) : identity;
}

void ModeledScreenTransition::Render(eGLView)
{
    if (m_pLight != nullptr && m_pPoseTree != nullptr)
        m_pLight->ApplyLight(m_pPoseTree->GetTime());
    for (u32 i = 0; i < m_nModels; ++i) {
        glModel& model = m_pModels[i];
        const zkMatrix4& m = ModelMatrix(i);
        for (u32 p = 0; p < model.numPackets; ++p) {
            // Each packet gets a matrix handle of its own, even though all packets of a model
            // share one transform. When no handle is left, the matrix is not written and the
            // packet is given the invalid handle.
            const u32 handle = glAllocMatrix();
            if (handle != 0xFFFFFFFFu)
                glSetMatrix(handle, m);
            model.packets[p].state.matrix = handle;
        }
        glViewAttachModel(s_3DView, &model);
    }
    // The grab lasts for one Render: the first after Reset sets the copy from the main target, and
    // the next one switches the filter off again.
    if (m_bEnableGrab) {
        glViewSetFilter(GLV_ScreenGrab, GLFilter_Blt);
        glViewSetFilterSource(GLV_ScreenGrab, GLTG_Main);
        m_bEnableGrab = false;
    } else {
        glViewSetFilter(GLV_ScreenGrab, GLFilter_None);
    }
    if (m_RenderOutline)
        RenderOutline();
}

void ModeledScreenTransition::RenderOutline() const
{
    std::vector<zkVector3> points;
    for (u32 i = 0; i < m_nModels; ++i) {
        const glModel& model = m_pModels[i];
        const zkMatrix4& m = ModelMatrix(i);
        for (u32 p = 0; p < model.numPackets; ++p) {
            const glModelPacket& packet = model.packets[p];
            const glModelStream* positions = nullptr;
            for (u32 s = 0; s < packet.numStreams; ++s)
                if (packet.streams[s].id == GLStream_Position)
                    positions = &packet.streams[s];
            if (positions == nullptr || positions->address == nullptr)
                continue;
            const u16* indices = dlGetIndices(packet.indexBuffer);
            const u8* base = static_cast<const u8*>(positions->address);
            // With an index buffer, numVertices counts indices, and each is looked up to find its
            // vertex; without one, the vertices are taken in order. A point used by several
            // indices is therefore collected several times.
            for (u32 v = 0; v < packet.numVertices; ++v) {
                const u32 index = indices != nullptr ? indices[v] : v;
                const u8* at = base + static_cast<size_t>(positions->stride) * index;
                zkVector3 point;
                // A stride of 12 means three floats. Any other stride is read as three signed
                // 16-bit values in steps of 1/128, so 256 becomes 2.0.
                if (positions->stride == 12) {
                    std::memcpy(point.e, at, sizeof(point.e));
                } else {
                    s16 q[3];
                    std::memcpy(q, at, sizeof(q));
                    point.Set(q[0] / 128.0f, q[1] / 128.0f, q[2] / 128.0f);
                }
                // The points are moved by the node matrix here, which is why the strip is drawn
                // with the identity matrix below.
                zkMultPosVectorMatrix(point, point, m);
                points.push_back(point);
            }
            ShuffleIntoOutline(points);
            glSetDefaultState(true);
            glSetCurrentMatrix(glGetIdentityMatrix());
            glSetCurrentTexture(glHash("global/white"), GLTT_Diffuse);
            glSetCurrentProgram(glGetProgram("3d unlit"));
            glSetRasterState(GLS_AlphaBlend, GLB_Standard);
            glSetCurrentRasterState(glHandleizeRasterState());
            const eGLStream streams[3] = {GLStream_Position, GLStream_Colour, GLStream_Diffuse};
            GLMeshWriter writer;
            if (!points.empty() && writer.Begin(static_cast<int>(points.size()) + 1, GLP_LineStrip, 3, streams,
                                                false)) {
                const zkVector2 uv = {{{0.0f, 0.0f}}};
                // One vertex more than there are points closes the loop: with 4 points, k = 4
                // wraps to point 0. The count given to Begin includes this extra vertex.
                for (size_t k = 0; k <= points.size(); ++k) {
                    writer.Colour(m_OutlineColour);
                    writer.Texcoord(uv);
                    writer.Vertex(points[k % points.size()]);
                }
                if (writer.End())
                    glViewAttachModel(GLV_Transitions3D, 2, writer.GetModel());
            }
            // Emptied for each packet, so every packet gets a separate outline.
            points.clear();
        }
    }
}

s32 GetNumLeafNodesInHierarchy(const cSHierarchy* skeleton, s32 node, s32 count)
{
    const s32 children = skeleton->GetNumChildren(node);
    if (children == 0)
        return count + 1;
    // The running count is handed through the recursion, so each child continues from its
    // sibling's total. A node without children counts itself, so a skeleton of one node gives 1.
    for (s32 i = 0; i < children; ++i)
        count = GetNumLeafNodesInHierarchy(skeleton, skeleton->GetChild(node, i), count);
    return count;
}

s32 UpdateEffectsFromLeafNodes(cPoseAccumulator* accumulator, EmissionController** effects,
                               const cSHierarchy* skeleton, s32 effect, s32 node)
{
    const s32 children = skeleton->GetNumChildren(node);
    if (children == 0) {
        // A controller may have ended on its own, so it is checked with IsStillAlive before it is
        // touched. The leaf uses up its number even when its slot is null, which keeps the later
        // leaves matched to their slots.
        if (effects[effect] != nullptr) {
            if (EmissionManager::IsStillAlive(effects[effect]))
                effects[effect]->SetPosition(accumulator->GetNodeMatrix(node)->GetTranslation());
            else
                effects[effect] = nullptr;
        }
        return effect + 1;
    }
    for (s32 i = 0; i < children; ++i)
        effect = UpdateEffectsFromLeafNodes(accumulator, effects, skeleton, effect, skeleton->GetChild(node, i));
    return effect;
}

void ShuffleIntoOutline(std::vector<zkVector3>& points)
{
    const size_t n = points.size();
    if (n < 2)
        return;
    auto sub = [](const zkVector3& a, const zkVector3& b) {
        zkVector3 d;
        d.Set(a.x - b.x, a.y - b.y, a.z - b.z);
        return d;
    };
    auto dot = [](const zkVector3& a, const zkVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    f32 best = 9999.0f;
    // Leaves the point nearest to points[0] in slot 1; whatever a swap moves out to slot k has
    // already been compared. Distances are squared, so a point at 9999 or more, about 100 units
    // away, is not chosen.
    for (size_t k = 1; k < n; ++k) {
        const zkVector3 d = sub(points[k], points[0]);
        const f32 distSq = dot(d, d);
        if (distSq < best) {
            best = distSq;
            std::swap(points[k], points[1]);
        }
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        const zkVector3 step = sub(points[i], points[i - 1]);
        best = 1.0f;
        for (size_t j = i + 1; j < n; ++j) {
            // v points from the candidate back to the current point, so the smallest product marks
            // the candidate most nearly straight ahead. After a step of (1,0) from (0,0) to (1,0),
            // the candidate (2,0) gives -1 and (1,1) gives 0, so (2,0) is taken. The step is not
            // normalised, but it is the same for all candidates of one round.
            zkVector3 v = sub(points[i], points[j]);
            const f32 r = zkRecipSqrt(dot(v, v));
            v.Set(v.x * r, v.y * r, v.z * r);
            const f32 along = dot(step, v);
            if (along <= best) {
                best = along;
                std::swap(points[j], points[i + 1]);
            }
        }
    }
}
