#pragma once
// What the drawing devices that put pixels on the screen share: a frame's calls are
// collected into a frame record and handed to the backend at the end of the scene,
// and a frame that repeats the last one exactly is not drawn again (the target still
// holds it). Draws made in the same state join into one run of triangles, their
// vertices already moved by the world and view transforms into pixel space.
//
// Also shared: noticing when the window must be shown whole again (a new size, or
// parts of it exposed), pacing presents to the display, and reading the frame back.
#include <cstdint>
#include <vector>

#include "platform/render/PresentPacer.h"
#include "platform/render/RenderDevice.h"

namespace platform {

struct Window;

struct TextureParams {
    int32_t minFilter = -1;
    int32_t magFilter = -1;
    int32_t addressU = -1;
    int32_t addressV = -1;
};

bool operator==(const TextureParams& a, const TextureParams& b);

// Everything besides its vertices that decides how a draw turns into pixels. Only
// 32-bit fields, so that states and whole frames compare byte for byte.
struct DrawState {
    int32_t blend = 0;
    int32_t srcBlend = kBlendOne;
    int32_t destBlend = kBlendZero;
    int32_t depthTest = 0;
    int32_t cullFace = 0;
    int32_t alphaOp = kOpSelectArg1;
    int32_t alphaArg1 = kArgTexture;
    int32_t alphaArg2 = 1;
    TextureParams params{kFilterPoint, kFilterPoint, kAddressWrap, kAddressWrap};
    uint32_t texture = 0;
    Matrix4 projection{};  // as the drawing layer set it
};
static_assert(sizeof(DrawState) == 13 * 4 + sizeof(Matrix4), "draw states compare as bytes");

// One step of a frame: a clear of the target or a run of triangles drawn in one state.
struct FrameCommand {
    int32_t isDraw = 0;
    uint32_t clearColour = 0;
    uint32_t clearFlags = 0;
    float clearZ = 0.0f;
    int32_t state = 0;  // into FrameRecord::states
    int32_t first = 0;  // into FrameRecord::vertices
    int32_t count = 0;
};

// A frame's drawing as collected between two presents: its steps, the states they
// use and every vertex, in pixel space and as triangle lists.
struct FrameRecord {
    std::vector<FrameCommand> commands;
    std::vector<DrawState> states;
    std::vector<RenderVertex> vertices;

    void Clear();
    bool Empty() const { return commands.empty(); }
    bool SameAs(const FrameRecord& other) const;
    // Its result does not depend on what the target held before.
    bool StartsWithClear() const;
};

// The projection moved by half a pixel: pixel centres sit on whole coordinates in the
// drawing layer's model and half-way between them in the devices' (GL's window
// coordinates, pixman's pixel space).
Matrix4 PixelCentreProjection(const Matrix4& projection);

// Whether pixels hold a width x height image that LoadTextureFromMemory reads: 3 or 4
// bytes a pixel, rows pitch bytes apart and no shorter than the width.
bool TexelsReadable(const uint8_t* pixels, int bytesPerPixel, int pitch, int width, int height);

// What a device has done since it was made.
struct RenderDeviceStats {
    long iDrawCalls = 0;            // draws sent to the backend
    long iFramesDrawn = 0;          // frames executed into the target
    long iPresents = 0;             // presents that reached the window
    long long iPresentedPixels = 0; // window pixels those presents sent
};
// All zero for a device that collects no frames (a recording one).
RenderDeviceStats GetRenderDeviceStats(const IRenderDevice* device);

class CollectingRenderDevice : public IRenderDevice {
public:
    void SetRenderState(RenderState state, int value) override;
    void SetTextureStageState(int stage, StageState state, int value) override;
    void SetTransform(TransformKind kind, const Matrix4& matrix) override;
    bool CreateVertexBuffer(int bytes) override;
    void ReleaseVertexBuffer() override;
    void* LockVertexBuffer() override;
    void UnlockVertexBuffer() override {}
    void SetStreamSource(int stride) override { iStride = stride; }
    void SetVertexShader(uint32_t) override {}
    void DrawPrimitive(int type, int startVertex, int primitiveCount) override;
    void SetTexture(int stage, TextureId texture) override;
    void Clear(uint32_t flags, uint32_t colour, float z, int stencil) override;
    void BeginScene() override {}
    void EndScene() override;
    CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
    bool Reset() override { return true; }
    // Another size than the frame's takes the nearest pixel.
    void ReadPixels(uint8_t* rgb, int width, int height) override;

    const RenderDeviceStats& Stats() const { return stats; }
    const PresentPacer& Pacer() const { return pacer; }

protected:
    CollectingRenderDevice(Window* window, int frameWidth, int frameHeight);

    // Draws the frame into the target. previous, when given, is the frame the target
    // holds now, all of it drawn; the backend may then redraw only where they differ.
    virtual void Execute(const FrameRecord& frame, const FrameRecord* previous) = 0;
    virtual bool HasTexture(TextureId texture) const = 0;
    // The target at the frame's size: red, green, blue bytes, rows from the bottom up.
    virtual void ReadFrame(uint8_t* rgb) = 0;

    // What was recorded so far goes to the target now, before a texture it uses changes.
    void ExecuteEarly();
    // The target may no longer show what the last frame record says (a texture changed).
    void ForgetLastFrame() { bLastValid = false; }
    // A texture is gone: draws recorded from now on go without it.
    void TextureGone(TextureId texture);
    // Drops every collected frame and the vertex buffer (at shutdown).
    void DropFrames();
    // Ends a scene the caller presented without ending it.
    void EndOpenScene();
    // Whether the target changed since the last call.
    bool TakeFrameChanged();
    // Whether the window must be shown whole again: true at the first call and after
    // its size changed or parts of it were exposed.
    bool WindowLost(int width, int height);

    Window* pWindow;
    int iFrameWidth;
    int iFrameHeight;
    PresentPacer pacer;
    RenderDeviceStats stats;

private:
    void AddVertex(int index);
    void Run(const FrameRecord& frame, const FrameRecord* previous);

    std::vector<uint8_t> vBuffer;
    bool bHasBuffer = false;
    int iStride = 0;
    Matrix4 amTransform[3];
    Matrix4 mModelView;
    bool bModelViewIdentity = true;
    DrawState current;  // what the next draw is recorded with

    FrameRecord pending;  // collected since the last end of a scene
    FrameRecord last;     // the frame the target holds
    bool bLastValid = false;
    bool bExecutedEarly = false;
    bool bFrameChanged = true;
    int iWindowWidth = -1;
    int iWindowHeight = -1;
    unsigned uSeenExposures = 0;
};

}  // namespace platform
