/*
 * Renders one posed character without a window and reduces the frame to a small RGBA picture. Open
 * has to succeed before Draw: it writes the class set into a temporary folder, points the disc
 * root there and starts the graphics. Draw then loads the class's textures and model from that
 * disc, binds a skeleton and a one-key clip built in memory, renders the posed skin, reads the
 * frame buffer back and averages it down. The destructor stops the graphics and removes the
 * folder.
 */
#include "tools/portrait/Portraits.h"

#include "engine/global/src/core/zkConfig.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/gl/GLInventory.h"
#include "engine/global/src/gl/ShaderSkinMesh.h"
#include "engine/global/src/gl/glConstant.h"
#include "engine/global/src/gl/glMatrix.h"
#include "engine/global/src/gl/glModel.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glView.h"
#include "engine/global/src/loader/inventory.h"
#include "engine/global/src/sanim/PoseAccumulator.h"
#include "engine/global/src/sanim/SAnim.h"
#include "engine/global/src/sanim/SAnimController.h"
#include "engine/global/src/sanim/SHierarchy.h"
#include "engine/qorra/src/glPlat/glplat.h"
#include "engine/qorra/src/glPlat/glplatMatrix.h"
#include "engine/qorra/src/glPlat/glx.h"
#include "engine/qorra/src/glPlat/glxModel.h"
#include "engine/qorra/src/glPlat/glxSwap.h"
#include "engine/qorra/src/glPlat/glxUserData.h"
#include "platform/dvd/DVD.h"
#include "platform/gx/gxHost.h"
#include "platform/vi/VI.h"
#include "tools/gl/GltWriter.h"
#include "tools/pose/PoseRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr u32 kScreenWidth = 640;
constexpr u32 kScreenHeight = 448;
constexpr f32 kFieldOfView = 0.5f; // radians, top to bottom

// Hands the inventory its own copy of the bytes, which is not freed here. The item count tells
// whether anything was bound; the callers pass a new inventory, so the list's head is then the
// item wanted. Null when nothing was added.
template <typename T>
T* BindBytes(cInventory<T>& inv, const std::vector<u8>& bytes)
{
    void* block = zkMalloc(bytes.size(), 32, false);
    std::memcpy(block, bytes.data(), bytes.size());
    const s32 before = inv.m_nItemCount;
    inv.AddBlock(block, static_cast<u32>(bytes.size()), "portrait");
    return inv.m_nItemCount > before ? inv.m_lItemList.m_Head->entry : nullptr;
}

// Goes from class to body to team to shirt colour; a missing body or team gives mid grey.
BodyColour TeamColour(const ClassSetSources& src, const std::string& cls)
{
    const BodyDesc* body = FindBody(src.mBodies, cls);
    const TeamKit* kit = body != nullptr ? FindTeam(src.mBodies, body->mTeam) : nullptr;
    return kit != nullptr ? kit->mShirt : BodyColour{128, 128, 128};
}

} // namespace

bool PortraitStudio::Open(const ClassSetSources& sources, std::string* pError)
{
    // Only the address is kept, and Draw reads through it, so the sources must outlive the
    // studio's last Draw.
    mpSources = &sources;
    std::string pattern = (std::filesystem::temp_directory_path() / "zkportraitXXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string and holds the
    // folder's real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        return *pError = "no temporary folder for the portraits' disc", false;
    // Set as soon as the folder exists, so that the destructor removes it even when a later step
    // of Open fails.
    mRoot = pattern;
    if (!WriteClassSet(mRoot, pError, &sources))
        return false;
    {
        // The enclosing block closes the stream, so the file is complete on disk before the
        // graphics start.
        std::ofstream global(mRoot + "/art/global.glt", std::ios::binary);
        const std::vector<u8> empty = GltWriter().Build();
        global.write(reinterpret_cast<const char*>(empty.data()), static_cast<std::streamsize>(empty.size()));
    }
    Config::Global().Clear();
    VISetHeadless(true);
    DVDSetRoot(mRoot.c_str());
    zkInitFileSystem();
    if (!glStartup() || gxHostGetBackend() != gxBackendKind::Executor)
        return *pError = "the graphics do not start headless (no OpenGL 3.3 context)", false;
    // Set only after the start-up check has passed; the destructor shuts the graphics down on this
    // flag alone.
    mbOpen = true;
    GLInventory::Create(); // where the models' skins are kept
    return true;
}

PortraitStudio::~PortraitStudio()
{
    if (mbOpen) {
        glxShutdownSwap();
        gxHostShutdown();
    }
    if (!mRoot.empty()) {
        // The disc root is moved off the temporary folder before the folder goes. The error_code
        // form of remove_all reports a failed removal through ec instead of throwing out of a
        // destructor.
        DVDSetRoot("data");
        std::error_code ec;
        std::filesystem::remove_all(mRoot, ec);
    }
}

bool PortraitStudio::Draw(const PortraitRequest& r, std::vector<u8>* pRgba, std::string* pError)
{
    const std::string look = "characters/" + r.mClass + "/" + r.mClass + ".glt";
    const std::string file = "characters/" + r.mClass + "/" + r.mClass + ".glg";
    if (!glLoadTextureBundle(look.c_str()))
        return *pError = "no look " + look, false;
    u32 count = 0;
    glModel* models = glplatLoadModel(file.c_str(), &count);
    if (models == nullptr || count == 0)
        return *pError = "no model " + file, false;
    GLSkinMesh* mesh = glInventory->MakeSkinMesh(models[0].id);
    if (mesh == nullptr)
        return *pError = "no skin in " + file, false;

    // The pose: the motion's first pose on the class's skeleton, the body turned to face the viewer (at +x).
    const BodyDesc* body = FindBody(mpSources->mBodies, r.mClass);
    // The same stretch shapes the skeleton here and raises the camera below; a class without a
    // body description uses 1.
    const f32 stretch = body != nullptr ? body->mHeight : 1.0f;
    cInventory<cSHierarchy> skeletons;
    cInventory<cSAnim> clips;
    ChunkWriter sw;
    WriteSkeleton(sw, RigSkeleton("portrait", stretch));
    const cSHierarchy* skeleton = BindBytes(skeletons, sw.Data());
    ClipDesc clip;
    clip.mName = r.mMotion;
    // With a single key ExpandMotion samples the motion at fraction 0 only, which is its first
    // pose.
    clip.mNumKeys = 1;
    clip.mNodes.resize(RIG_BONES);
    // Fills the nodes with a standing pose first, so a motion name that the source does not have
    // still gives a clip that can be bound.
    StandStill(&clip);
    for (const RigMotion& m : mpSources->mMotions.mMotions)
        if (m.mName == r.mMotion)
            ExpandMotion(mpSources->mMotions, m, false, &clip);
    ChunkWriter cw;
    WriteClip(cw, clip);
    const cSAnim* anim = BindBytes(clips, cw.Data());
    if (skeleton == nullptr || anim == nullptr)
        return *pError = "the portrait's pose does not bind", false;
    cPoseAccumulator pose(skeleton, false, true);
    cPN_SAnimController ctl(anim, nullptr, PM_CYCLIC, nullptr, 0, false);
    zkMatrix4 root;
    // Degrees to radians: a turn of 35 becomes about 0.611.
    zkMakeRotationMatrixZ(root, r.mfTurn * 3.14159265f / 180.0f);
    pose.Pose(ctl, root);
    mesh->Pose(pose);

    // The camera in front (+x), level with the framed part (the head and the chest rise with a taller upper body),
    // far enough to fit it in the picture's height.
    const f32 rise = RigRestPosition(RIG_HEAD, stretch)[2] - RigRestPosition(RIG_HEAD)[2];
    // The head flag wins when both flags are set. The whole figure's centre is fixed, while the
    // other two move up with the stretch.
    const f32 centre = r.mbHead ? 1.66f + rise : r.mbWhole ? 1.05f : 1.3f + 0.5f * rise;
    const f32 span = r.mbHead ? 0.48f : r.mbWhole ? 3.4f : 1.0f;
    // Half the span over the tangent of half the angle: a span of 1.0 gives 0.5 / tan(0.25), about
    // 1.96, and the whole figure's 3.4 gives about 6.66. Both lie between the projection's near
    // and far planes, 0.1 and 20.
    const f32 distance = 0.5f * span / std::tan(0.5f * kFieldOfView);
    zkMatrix4 view;
    view.SetIdentity();
    // Rows: the world's axes in the view's (x right = the body's left, y up, z towards the viewer).
    view.m11 = 0; view.m12 = 0; view.m13 = 1;
    view.m21 = 1; view.m22 = 0; view.m23 = 0;
    view.m31 = 0; view.m32 = 1; view.m33 = 0;
    // Together with the rows above, a world point (x, y, z) lands at (y, z - centre, x - distance)
    // in the view.
    view.SetTranslation(zkVector3{{{0.0f, -centre, -distance}}});
    zkMatrix4 projection;
    glMatrixPerspective(projection, kFieldOfView, static_cast<f32>(kScreenWidth) / kScreenHeight, 0.1f, 20.0f);

    // Drawn twice, so that both frame buffers hold the picture.
    for (int pass = 0; pass < 2; ++pass) {
        glBeginFrame();
        mesh->PrepareToRender(glGetProgram("3d pointlit"), nullptr);
        glModel* drawn = glModelDup(mesh->pModel, true);
        GLUserBlock* light = glUserAlloc(GLUD_Light, sizeof(u32) + sizeof(GLLightUserData), false);
        // Leaving from inside the pass has to close the frame that was begun and delete the mesh,
        // as the normal path does further down.
        if (drawn == nullptr || light == nullptr) {
            glEndFrame();
            glDeleteObject(mesh);
            return *pError = "no frame memory for the portrait", false;
        }
        const u32 lights = 1;
        const GLLightUserData key{{0.75f, 0.35f, 0.55f}, {0.8f, 0.8f, 0.78f, 1}, 1.0f, 0.0f, 0.0f};
        // The block is a count word followed directly by the light's data, hence the second copy's
        // offset of sizeof(lights).
        std::memcpy(glUserGetData(light), &lights, sizeof(lights));
        std::memcpy(static_cast<u8*>(glUserGetData(light)) + sizeof(lights), &key, sizeof(key));
        for (u32 i = 0; i < drawn->numPackets; ++i)
            glUserAttach(light, &drawn->packets[i], false);
        glConstantSet("lighting/ambient_colour", zkVector4{{{0.35f, 0.35f, 0.38f, 1.0f}}});
        const u32 proj = glAllocMatrix();
        glSetMatrix(proj, projection);
        const u32 cam = glAllocMatrix();
        glSetMatrix(cam, view);
        glViewSetViewMatrix(GLV_Characters, cam);
        glViewSetProjectionMatrix(GLV_Characters, proj);
        glViewAttachModel(GLV_Characters, drawn);
        glEndFrame();
        glSendFrame();
        glFinish();
    }
    // Comes after the last pass's glFinish, so no frame that draws the mesh is still pending.
    glDeleteObject(mesh);

    u32 w = 0, h = 0;
    std::vector<u32> picture;
    // Takes the first buffer that yields pixels; either will do, since both hold the same picture.
    for (u32 b = 0; b < 2 && picture.empty(); ++b)
        picture = gxHostReadXfb(glx_GetFrameBuffer(b), &w, &h);
    // Refuses an empty picture too, which the read of picture[0] below relies on.
    if (picture.size() != static_cast<size_t>(kScreenWidth) * kScreenHeight)
        return *pError = "the portrait's frame cannot be read back", false;

    // The middle square of the picture, boxed down to the requested size; what is the clear colour (the corner's)
    // becomes the backdrop, and the outline and the flash are the figure's shape in white and near white.
    const u32 background = picture[0];
    const BodyColour team = TeamColour(*mpSources, r.mClass);
    const u32 side = kScreenHeight;
    // (640 - 448) / 2 = 96 columns are left out on each side.
    const u32 x0 = (kScreenWidth - side) / 2;
    pRgba->assign(static_cast<size_t>(r.mSize) * r.mSize * 4, 0);
    for (u32 y = 0; y < r.mSize; ++y)
        for (u32 x = 0; x < r.mSize; ++x) {
            f32 sum[3] = {0, 0, 0};
            u32 figure = 0, n = 0;
            // The integer bounds split the square without gaps or overlaps: at size 32 each pixel
            // averages 14 x 14 = 196 samples. The size must not exceed 448, or some boxes would
            // hold no sample and n would be 0.
            for (u32 sy = y * side / r.mSize; sy < (y + 1) * side / r.mSize; ++sy)
                for (u32 sx = x * side / r.mSize; sx < (x + 1) * side / r.mSize; ++sx, ++n) {
                    u32 argb = picture[static_cast<size_t>(sy) * kScreenWidth + x0 + sx];
                    if (argb == background) {
                        // A backdrop of the team's colour, darker towards the foot of the picture.
                        const f32 shade = 0.55f - 0.3f * static_cast<f32>(sy) / side;
                        argb = static_cast<u32>(team[0] * shade) << 16 | static_cast<u32>(team[1] * shade) << 8 |
                               static_cast<u32>(team[2] * shade);
                    } else {
                        ++figure;
                    }
                    for (int c = 0; c < 3; ++c)
                        sum[c] += static_cast<f32>((argb >> (16 - 8 * c)) & 0xFFu);
                }
            u8* p = &(*pRgba)[(static_cast<size_t>(y) * r.mSize + x) * 4];
            // Half the samples are enough to count as figure: 98 of 196.
            const bool inside = figure * 2 >= n;
            const u8 flash[3] = {250, 250, 240};
            for (int c = 0; c < 3; ++c)
                p[c] = r.mKind == PortraitRequest::PLAIN     ? static_cast<u8>(sum[c] / static_cast<f32>(n) + 0.5f)
                       : !inside                            ? 0
                       : r.mKind == PortraitRequest::OUTLINE ? r.mOutline[c]
                                                             : flash[c];
            // Opaque everywhere, outside the figure as well.
            p[3] = 255;
        }
    return true;
}

// Expects four bytes per pixel and drops the alpha. A line break follows each row's last pixel: at
// width 2, after pixels 1, 3 and so on.
std::string PortraitToPpm(const std::vector<u8>& rgba, u32 width, u32 height)
{
    std::ostringstream out;
    out << "P3\n" << width << " " << height << "\n255\n";
    for (u32 i = 0; i < width * height; ++i)
        out << static_cast<int>(rgba[4 * i]) << " " << static_cast<int>(rgba[4 * i + 1]) << " "
            << static_cast<int>(rgba[4 * i + 2]) << (i % width == width - 1 ? "\n" : " ");
    return out.str();
}
