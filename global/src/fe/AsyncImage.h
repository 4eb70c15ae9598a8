// Background loading of one picture at a time from a bundle of texture records into an image of a screen's
// layout: the picture read is put on screen by replacing the texels of a texture in place, with no reload of the
// layout. One AsyncImage serves one image instance; the screen calls QueueLoad when the choice changes and Update
// every frame. Every picture read through one object must have the size of the first.
#pragma once

#include "engine/global/src/core/zkTypes.h"

#include <cstdint>

class BundleFile;
struct FETextureResource;
struct TLImageInstance;

class AsyncImage {
public:
    enum LoadState { LS_ISSUED_LOAD = 0, LS_LOAD_COMPLETE = 1, LS_IDLE = 2 };

    // Opens the bundle of pictures. The texture the pictures are shown through is named `textureName`
    // (zkStringHash), or, when null, a private random name drawn from zkDefaultSeed.
    AsyncImage(const char* bundlePath, const char* textureName);
    // Waits for a read in flight (servicing the file system), then closes the bundle and frees the buffer.
    virtual ~AsyncImage();
    AsyncImage(const AsyncImage&) = delete;
    AsyncImage& operator=(const AsyncImage&) = delete;

    // Starts reading a picture (blocking: read at once). A request made while a read is in flight is kept (only
    // the latest) and started when that read completes. A picture missing from the bundle, or of another size
    // than the first, is refused with an "Error: " line and changes nothing.
    void QueueLoad(const char* pictureName, bool blocking);
    // Puts a completed picture on screen: the first completion adds the texture and points the image (every
    // instance of the library image) at it; with `swap`, its texels are replaced and the frame discarded.
    // Returns true when the picture was put on screen in this call.
    bool Update(bool swap);
    bool CanSwapTextures() const;
    void SwapTextures();
    // Copies into the read buffer; a length or other buffer of another size than ours is refused ("Error: ").
    void CopyFrom(const void* buffer, u32 length);
    void CopyFrom(const AsyncImage& other);
    void FreeLoadBuffer();

    LoadState GetLoadState() const { return mLoadState; }
    // Nothing read or waiting: the latest request is on screen (or was refused).
    bool IsIdle() const { return mLoadState == LS_IDLE; }
    // The read buffer (null before the first load) and its size.
    const void* GetLoadBuffer() const { return mTextureMemory; }
    u32 GetLoadBufferSize() const { return mTextureSize; }
    u32 GetTextureHandle() const { return mTextureHandle; }

    TLImageInstance* mImageInstance = nullptr; // set by the screen after construction

private:
    // The handle the image is drawn with (the library image's), or null.
    FETextureResource* Resource() const;
    void StartRead(const char* pictureName, bool blocking);
    static void TextureLoadComplete(void* pBufferEnd, u32 size, uintptr_t param);

    BundleFile* mBundleFile = nullptr; // owned
    void* mTextureMemory = nullptr;    // the read buffer, allocated at the first load and reused
    u32 mTextureHandle = 0;
    u32 mTextureSize = 0;
    LoadState mLoadState = LS_IDLE;
    // The latest request made while a read was in flight.
    char mPendingPicture[64] = {};
    bool mbPending = false;
};
