#pragma once
// A render device that draws nothing and records what it is asked, for tests:
// every call in order, every draw with its vertices and the state it was made in,
// and the textures with their pixels. Lost devices and failures can be staged.
#include <map>
#include <memory>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace platform {

enum class DeviceOp {
    Shutdown,
    SetRenderState,
    SetTextureStageState,
    SetTransform,
    CreateVertexBuffer,
    ReleaseVertexBuffer,
    LockVertexBuffer,
    UnlockVertexBuffer,
    SetStreamSource,
    SetVertexShader,
    DrawPrimitive,
    CreateTexture,
    LoadTexture,
    ReleaseTexture,
    SetTexture,
    Clear,
    BeginScene,
    EndScene,
    Present,
    TestCooperativeLevel,
    Reset,
    ReadPixels,
};

struct DeviceCall {
    DeviceOp op;
    int a = 0;  // the state, transform kind, texture, primitive type, ... of the call
    int b = 0;  // its value, primitive count, ...
};

struct RecordedDraw {
    int type = 0;
    int startVertex = 0;
    int primitiveCount = 0;
    int firstVertex = 0;  // into RecordingRenderDevice::vVertices
    int vertexCount = 0;  // vertices the primitives use
    Matrix4 world{};
    Matrix4 view{};
    Matrix4 projection{};
    bool bAlphaBlend = false;
    int iSrcBlend = 0;
    int iDestBlend = 0;
    int iAlphaOp = 0;
    TextureId texture = 0;
};

struct RecordedTexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;  // width x height x 4: blue, green, red, alpha
};

class RecordingRenderDevice : public IRenderDevice {
public:
    RecordingRenderDevice();

    void Shutdown() override;
    void SetRenderState(RenderState state, int value) override;
    void SetTextureStageState(int stage, StageState state, int value) override;
    void SetTransform(TransformKind kind, const Matrix4& matrix) override;
    bool CreateVertexBuffer(int bytes) override;
    void ReleaseVertexBuffer() override;
    void* LockVertexBuffer() override;
    void UnlockVertexBuffer() override;
    void SetStreamSource(int stride) override;
    void SetVertexShader(uint32_t vertexFormat) override;
    void DrawPrimitive(int type, int startVertex, int primitiveCount) override;
    TextureId CreateTexture(int width, int height) override;
    bool LoadTextureFromMemory(TextureId texture, const uint8_t* pixels, int bytesPerPixel, int pitch,
                               int width, int height) override;
    void ReleaseTexture(TextureId texture) override;
    void SetTexture(int stage, TextureId texture) override;
    void Clear(uint32_t flags, uint32_t colour, float z, int stencil) override;
    void BeginScene() override;
    void EndScene() override;
    PresentResult Present() override;
    CooperativeLevel TestCooperativeLevel() override;
    bool Reset() override;
    void ReadPixels(uint8_t* rgb, int width, int height) override;

    // Forgets the recorded calls, draws and vertices (state and textures stay).
    void ClearRecord();
    // How many recorded calls have this op (and, when given, this first argument).
    int Count(DeviceOp op) const;
    int Count(DeviceOp op, int a) const;
    int CountStateSets(RenderState state) const { return Count(DeviceOp::SetRenderState, static_cast<int>(state)); }
    const RenderVertex* DrawVertices(const RecordedDraw& draw) const { return vVertices.data() + draw.firstVertex; }
    const RecordedTexture* FindTexture(TextureId texture) const;
    int LiveTextureCount() const { return static_cast<int>(mTextures.size()); }
    int RenderStateValue(RenderState state) const { return aiRenderState[static_cast<int>(state)]; }
    int StageStateValue(StageState state) const { return aiStageState[static_cast<int>(state)]; }
    const Matrix4& Transform(TransformKind kind) const { return amTransform[static_cast<int>(kind)]; }

    // Recording.
    bool bRecordCalls = true;
    bool bRecordVertices = true;
    std::vector<DeviceCall> vCalls;
    std::vector<RecordedDraw> vDraws;
    std::vector<RenderVertex> vVertices;
    // Also receives every call when set; it may outlive the device.
    std::vector<DeviceCall>* pJournal = nullptr;

    // Staged outcomes.
    PresentResult presentResult = PresentResult::Ok;
    CooperativeLevel cooperativeLevel = CooperativeLevel::Ok;
    bool bFailCreateVertexBuffer = false;
    bool bFailCreateTexture = false;
    bool bFailLoadTexture = false;

    // What the device holds now.
    bool bShutDown = false;
    bool bHasVertexBuffer = false;
    bool bInScene = false;
    TextureId boundTexture = 0;
    uint32_t uLastClearColour = 0;
    int iFrameWidth = 640;
    int iFrameHeight = 480;
    // The frame ReadPixels hands back (RGB, bottom row first); filled with the last
    // clear colour when empty.
    std::vector<uint8_t> vFrame;

private:
    void Record(DeviceOp op, int a = 0, int b = 0);

    int aiRenderState[6] = {};
    int aiStageState[7] = {};
    Matrix4 amTransform[3];
    std::vector<uint8_t> vBuffer;
    std::map<TextureId, RecordedTexture> mTextures;
    TextureId nextTexture = 1;
};

// Makes CreateRenderDevice hand out recording devices while it lives and restores
// the game's factory afterwards; Last() is the newest device it handed out (owned
// by whoever took it, normally CGfxOGL until its Destroy).
class ScopedRecordingDevice {
public:
    ScopedRecordingDevice();
    ~ScopedRecordingDevice();
    ScopedRecordingDevice(const ScopedRecordingDevice&) = delete;
    ScopedRecordingDevice& operator=(const ScopedRecordingDevice&) = delete;

    RecordingRenderDevice* Last() const { return pLast; }
    // Every call of every device handed out, kept after the devices are gone.
    std::vector<DeviceCall> vJournal;
    // Makes the next created device fail (the factory hands out nothing).
    bool bFailNext = false;

private:
    RecordingRenderDevice* pLast = nullptr;
};

}  // namespace platform
