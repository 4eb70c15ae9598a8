// Asynchronous images: one picture at a time from a bundle into a layout image's texture.
#include "global/src/fe/AsyncImage.h"

#include "engine/global/src/core/zkDebug.h"
#include "engine/global/src/core/zkFile.h"
#include "engine/global/src/core/zkMath.h"
#include "engine/global/src/core/zkMemory.h"
#include "engine/global/src/core/zkString.h"
#include "engine/global/src/fe/FEPresentation.h"
#include "engine/global/src/gl/glStartup.h"
#include "engine/global/src/gl/glTexture.h"
#include "engine/global/src/loader/zkBundleFile.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Service steps the destructor waits for a read in flight before it gives up on it.
constexpr int kMaxWaitSteps = 100000;

} // namespace

AsyncImage::AsyncImage(const char* bundlePath, const char* textureName)
{
    mBundleFile = new (zkMalloc(sizeof(BundleFile), 32, true)) BundleFile();
    if (bundlePath == nullptr || !mBundleFile->Open(bundlePath))
        zkPrintf("Error: picture bundle %s cannot be opened\n", bundlePath != nullptr ? bundlePath : "(none)");
    if (textureName != nullptr) {
        mTextureHandle = zkStringHash(textureName);
    } else {
        // A private texture name; 0 would read as "no texture" to the renderer.
        do
            mTextureHandle = zkRandom(0xFFFFFFFFu, &zkDefaultSeed);
        while (mTextureHandle == 0);
    }
}

AsyncImage::~AsyncImage()
{
    mbPending = false;
    for (int i = 0; i < kMaxWaitSteps && mLoadState == LS_ISSUED_LOAD && mBundleFile->IsReadPending(); ++i)
        zkServiceFileSystem();
    mBundleFile->~BundleFile(); // waits for a read still in flight
    zkFree(mBundleFile);
    FreeLoadBuffer();
}

FETextureResource* AsyncImage::Resource() const
{
    const FELibObject* lib = mImageInstance != nullptr ? mImageInstance->GetLibRefObject() : nullptr;
    if (lib != nullptr && lib->m_type == FEOT_IMAGE)
        return static_cast<const FEImage*>(lib)->m_pFeTextureResource;
    return mImageInstance != nullptr ? mImageInstance->m_pTextureResource : nullptr;
}

void AsyncImage::QueueLoad(const char* pictureName, bool blocking)
{
    if (pictureName == nullptr)
        return;
    if (mLoadState == LS_ISSUED_LOAD) {
        // Dropping it would leave the screen showing the previous choice's picture: the latest request waits.
        std::snprintf(mPendingPicture, sizeof(mPendingPicture), "%s", pictureName);
        mbPending = true;
        return;
    }
    StartRead(pictureName, blocking);
}

void AsyncImage::StartRead(const char* pictureName, bool blocking)
{
    BundleFileDirectoryEntry entry;
    if (!mBundleFile->GetFileInfo(pictureName, &entry, false)) {
        zkPrintf("Error: picture %s is not in its bundle\n", pictureName);
        return;
    }
    if (!mBundleFile->IsEntryInFile(entry))
        return; // reported; a damaged directory's size is not allocated

    if (mTextureMemory == nullptr) {
        mTextureSize = entry.nSize;
        mTextureMemory = zkMalloc(entry.nSize != 0 ? entry.nSize : 32, 32, true);
    } else if (entry.nSize != mTextureSize) {
        // The buffer was made for the first picture: another size would overrun or under-fill it.
        zkPrintf("Error: picture %s has %u bytes where this image's pictures have %u; not shown\n", pictureName,
                 entry.nSize, mTextureSize);
        return;
    }
    mLoadState = LS_ISSUED_LOAD;
    if (blocking) {
        mBundleFile->LoadFile(pictureName, mTextureMemory);
        mLoadState = LS_LOAD_COMPLETE;
    } else if (!mBundleFile->ReadFileAsync(pictureName, mTextureMemory, mTextureSize, &TextureLoadComplete,
                                           reinterpret_cast<uintptr_t>(this))) {
        mLoadState = LS_IDLE; // reported by the bundle
    }
}

void AsyncImage::TextureLoadComplete(void*, u32, uintptr_t param)
{
    AsyncImage* self = reinterpret_cast<AsyncImage*>(param);
    self->mLoadState = LS_LOAD_COMPLETE;
    if (self->mbPending) {
        // The picture just read is already out of date: the latest choice is read over it. Should that choice be
        // refused, the outdated picture is not shown either: the image keeps what it showed.
        self->mbPending = false;
        self->StartRead(self->mPendingPicture, false);
        if (self->mLoadState == LS_LOAD_COMPLETE)
            self->mLoadState = LS_IDLE;
    }
}

bool AsyncImage::Update(bool swap)
{
    if (mImageInstance == nullptr)
        return false;
    if (mLoadState == LS_ISSUED_LOAD && !mBundleFile->IsReadPending()) {
        // The file system drops a failed read without its completion.
        zkPrintf("Error: a picture read of this image failed; the picture is not shown\n");
        mLoadState = LS_IDLE;
        mbPending = false;
        return false;
    }
    if (mLoadState != LS_LOAD_COMPLETE)
        return false;
    FETextureResource* resource = Resource();
    if (resource != nullptr && resource->m_glTextureHandle != mTextureHandle) {
        if (!glTextureLoad(mTextureHandle) && !glTextureAdd(mTextureHandle, mTextureMemory, mTextureSize)) {
            mLoadState = LS_IDLE; // a damaged record, reported by the graphics library
            return false;
        }
        resource->m_glTextureHandle = mTextureHandle; // the library image's: every instance of it shows it
    }
    if (swap && CanSwapTextures()) {
        SwapTextures();
        mLoadState = LS_IDLE;
        return true;
    }
    return false;
}

bool AsyncImage::CanSwapTextures() const
{
    const FETextureResource* resource = Resource();
    return mLoadState == LS_LOAD_COMPLETE && resource != nullptr && resource->m_bValid &&
           glTextureLoad(mTextureHandle);
}

void AsyncImage::SwapTextures()
{
    const FETextureResource* resource = Resource();
    if (resource == nullptr || mTextureMemory == nullptr)
        return;
    glFinish();
    glTextureReplace(resource->m_glTextureHandle, mTextureMemory, mTextureSize);
    glDiscardFrame(1); // the frame in which the texels changed is not shown
}

void AsyncImage::CopyFrom(const void* buffer, u32 length)
{
    if (mTextureMemory == nullptr || buffer == nullptr || length != mTextureSize) {
        zkPrintf("Error: a picture of %u bytes cannot be copied into an image of %u bytes\n", length, mTextureSize);
        return;
    }
    std::memcpy(mTextureMemory, buffer, length);
}

void AsyncImage::CopyFrom(const AsyncImage& other)
{
    CopyFrom(other.mTextureMemory, other.mTextureSize);
}

void AsyncImage::FreeLoadBuffer()
{
    if (mLoadState == LS_ISSUED_LOAD)
        return; // the read in flight still writes into it
    zkFree(mTextureMemory);
    mTextureMemory = nullptr;
    mTextureSize = 0;
}
