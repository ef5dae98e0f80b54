/*
 * Stands in for a real device by keeping its state in plain arrays, a byte buffer and a texture
 * map, and by logging each device call before its arguments are checked, so failed calls show up
 * too. Vertices written through the locked buffer stay there until a draw copies them out together
 * with the transforms, blend state and bound texture of that moment. Results such as a failed
 * creation or a lost device come from public fields that a test sets beforehand. The scoped helper
 * installs a factory that hands out these devices and ties them all to one shared journal.
 */
#include "platform/render/RecordingRenderDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RenderDeviceFactory.h"

namespace platform {

// Writes the arrays directly instead of going through the setters, so a new device starts with an
// empty call log.
RecordingRenderDevice::RecordingRenderDevice()
{
    // The states a fresh device starts with.
    aiRenderState[static_cast<int>(RenderState::ZEnable)] = 1;
    aiRenderState[static_cast<int>(RenderState::CullMode)] = 3;
    aiRenderState[static_cast<int>(RenderState::Lighting)] = 1;
    aiRenderState[static_cast<int>(RenderState::AlphaBlendEnable)] = 0;
    aiRenderState[static_cast<int>(RenderState::SrcBlend)] = kBlendOne;
    aiRenderState[static_cast<int>(RenderState::DestBlend)] = kBlendZero;
    aiStageState[static_cast<int>(StageState::AlphaOp)] = kOpSelectArg1;
    aiStageState[static_cast<int>(StageState::AlphaArg1)] = kArgTexture;
    aiStageState[static_cast<int>(StageState::AlphaArg2)] = 1;
    aiStageState[static_cast<int>(StageState::MinFilter)] = kFilterPoint;
    aiStageState[static_cast<int>(StageState::MagFilter)] = kFilterPoint;
    aiStageState[static_cast<int>(StageState::AddressU)] = kAddressWrap;
    aiStageState[static_cast<int>(StageState::AddressV)] = kAddressWrap;
    for (Matrix4& m : amTransform)
        m = MatrixIdentity();
}

// The two logs are independent: bRecordCalls silences only vCalls, and ClearRecord leaves the
// journal untouched.
void RecordingRenderDevice::Record(DeviceOp op, int a, int b)
{
    if (bRecordCalls)
        vCalls.push_back({op, a, b});
    if (pJournal)
        pJournal->push_back({op, a, b});
}

// Drops the resources but keeps the recorded calls, draws and vertices, so they can still be
// inspected afterwards.
void RecordingRenderDevice::Shutdown()
{
    Record(DeviceOp::Shutdown);
    mTextures.clear();
    vBuffer.clear();
    bHasVertexBuffer = false;
    bShutDown = true;
}

void RecordingRenderDevice::SetRenderState(RenderState state, int value)
{
    Record(DeviceOp::SetRenderState, static_cast<int>(state), value);
    aiRenderState[static_cast<int>(state)] = value;
}

void RecordingRenderDevice::SetTextureStageState(int stage, StageState state, int value)
{
    Record(DeviceOp::SetTextureStageState, static_cast<int>(state), value);
    // Only stage 0 is tracked. The log entry has no room for the stage, so calls for other stages
    // look the same there.
    if (stage == 0)
        aiStageState[static_cast<int>(state)] = value;
}

void RecordingRenderDevice::SetTransform(TransformKind kind, const Matrix4& matrix)
{
    Record(DeviceOp::SetTransform, static_cast<int>(kind));
    amTransform[static_cast<int>(kind)] = matrix;
}

bool RecordingRenderDevice::CreateVertexBuffer(int bytes)
{
    Record(DeviceOp::CreateVertexBuffer, bytes);
    // A failure returns before the assignment, leaving an earlier buffer and its contents in
    // place.
    if (bFailCreateVertexBuffer || bytes <= 0)
        return false;
    vBuffer.assign(static_cast<size_t>(bytes), 0);
    bHasVertexBuffer = true;
    return true;
}

void RecordingRenderDevice::ReleaseVertexBuffer()
{
    Record(DeviceOp::ReleaseVertexBuffer);
    vBuffer.clear();
    bHasVertexBuffer = false;
}

void* RecordingRenderDevice::LockVertexBuffer()
{
    Record(DeviceOp::LockVertexBuffer);
    // The pointer goes straight into vBuffer, so writes are visible to the next draw without any
    // copy at unlock. Creating or releasing the buffer invalidates it.
    return bHasVertexBuffer ? vBuffer.data() : nullptr;
}

void RecordingRenderDevice::UnlockVertexBuffer()
{
    Record(DeviceOp::UnlockVertexBuffer);
}

void RecordingRenderDevice::SetStreamSource(int stride)
{
    Record(DeviceOp::SetStreamSource, stride);
}

void RecordingRenderDevice::SetVertexShader(uint32_t vertexFormat)
{
    Record(DeviceOp::SetVertexShader, static_cast<int>(vertexFormat));
}

void RecordingRenderDevice::DrawPrimitive(int type, int startVertex, int primitiveCount)
{
    Record(DeviceOp::DrawPrimitive, type, primitiveCount);
    RecordedDraw draw;
    draw.type = type;
    draw.startVertex = startVertex;
    draw.primitiveCount = primitiveCount;
    draw.world = Transform(TransformKind::World);
    draw.view = Transform(TransformKind::View);
    draw.projection = Transform(TransformKind::Projection);
    draw.bAlphaBlend = RenderStateValue(RenderState::AlphaBlendEnable) != 0;
    draw.iSrcBlend = RenderStateValue(RenderState::SrcBlend);
    draw.iDestBlend = RenderStateValue(RenderState::DestBlend);
    draw.iAlphaOp = StageStateValue(StageState::AlphaOp);
    draw.texture = boundTexture;
    // A strip shares vertices between neighbours, a list does not: 2 triangles use 4 vertices as a
    // strip and 6 as a list.
    int used = type == kPrimitiveTriangleStrip ? primitiveCount + 2 : primitiveCount * 3;
    int capacity = static_cast<int>(vBuffer.size() / sizeof(RenderVertex)) - startVertex;
    // Limits the copy to what the buffer holds: with room for 4 vertices and startVertex 2, a
    // request for 6 becomes 2. The inner max matters when startVertex lies past the end, because
    // clamp needs an upper bound that is not below the lower one.
    used = std::clamp(used, 0, std::max(capacity, 0));
    // Must be read before vVertices grows, since the old size is the index where this draw's
    // vertices begin.
    draw.firstVertex = static_cast<int>(vVertices.size());
    draw.vertexCount = bRecordVertices ? used : 0;
    if (bRecordVertices && used > 0) {
        const uint8_t* from = vBuffer.data() + static_cast<size_t>(startVertex) * sizeof(RenderVertex);
        size_t old = vVertices.size();
        vVertices.resize(old + static_cast<size_t>(used));
        std::memcpy(&vVertices[old], from, static_cast<size_t>(used) * sizeof(RenderVertex));
    }
    vDraws.push_back(draw);
}

TextureId RecordingRenderDevice::CreateTexture(int width, int height)
{
    Record(DeviceOp::CreateTexture, width, height);
    if (bFailCreateTexture || width <= 0 || height <= 0)
        return 0;
    // Ids start at 1 and are not reused after a release, which keeps 0 free to mean failure.
    TextureId id = nextTexture++;
    RecordedTexture& t = mTextures[id];
    t.width = width;
    t.height = height;
    t.bgra.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return id;
}

bool RecordingRenderDevice::LoadTextureFromMemory(TextureId texture, const uint8_t* pixels, int bytesPerPixel,
                                                  int pitch, int width, int height)
{
    Record(DeviceOp::LoadTexture, static_cast<int>(texture), bytesPerPixel);
    auto it = mTextures.find(texture);
    if (bFailLoadTexture || it == mTextures.end() || !pixels || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    RecordedTexture& t = it->second;
    // The upload is clipped, not scaled; texels outside the given area keep their former contents.
    int w = std::min(width, t.width), h = std::min(height, t.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are pitch bytes apart, which allows padding: with 3 bytes per pixel and a pitch
            // of 8, pixel x 1, y 2 starts at byte 19.
            const uint8_t* s = pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytesPerPixel;
            uint8_t* d = &t.bgra[(static_cast<size_t>(y) * t.width + x) * 4];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            // Three-byte sources carry no alpha, so their texels become opaque.
            d[3] = bytesPerPixel == 4 ? s[3] : 255;
        }
    return true;
}

void RecordingRenderDevice::ReleaseTexture(TextureId texture)
{
    Record(DeviceOp::ReleaseTexture, static_cast<int>(texture));
    mTextures.erase(texture);
}

void RecordingRenderDevice::SetTexture(int stage, TextureId texture)
{
    Record(DeviceOp::SetTexture, static_cast<int>(texture));
    if (stage == 0)
        boundTexture = texture;
}

void RecordingRenderDevice::Clear(uint32_t flags, uint32_t colour, float z, int stencil)
{
    Record(DeviceOp::Clear, static_cast<int>(flags), static_cast<int>(colour));
    // A clear of other planes alone must not change the colour ReadPixels falls back on.
    if (flags & kClearTarget)
        uLastClearColour = colour;
}

void RecordingRenderDevice::BeginScene()
{
    Record(DeviceOp::BeginScene);
    bInScene = true;
}

void RecordingRenderDevice::EndScene()
{
    Record(DeviceOp::EndScene);
    bInScene = false;
}

PresentResult RecordingRenderDevice::Present()
{
    Record(DeviceOp::Present);
    return presentResult;
}

CooperativeLevel RecordingRenderDevice::TestCooperativeLevel()
{
    Record(DeviceOp::TestCooperativeLevel);
    return cooperativeLevel;
}

bool RecordingRenderDevice::Reset()
{
    Record(DeviceOp::Reset);
    // Ends a staged loss: Present and TestCooperativeLevel report Ok again until a test sets the
    // fields anew. Textures and the vertex buffer survive.
    presentResult = PresentResult::Ok;
    cooperativeLevel = CooperativeLevel::Ok;
    return true;
}

void RecordingRenderDevice::ReadPixels(uint8_t* rgb, int width, int height)
{
    Record(DeviceOp::ReadPixels, width, height);
    if (!rgb || width <= 0 || height <= 0)
        return;
    size_t need = static_cast<size_t>(iFrameWidth) * iFrameHeight * 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* d = rgb + (static_cast<size_t>(y) * width + x) * 3;
            // A vFrame smaller than a whole frame counts as absent, which keeps the reads below in
            // bounds.
            if (vFrame.size() >= need) {
                // Nearest-pixel scaling to the requested size: reading a 640 wide frame at width
                // 320 takes column 200 for x 100.
                int sx = x * iFrameWidth / width, sy = y * iFrameHeight / height;
                const uint8_t* s = &vFrame[(static_cast<size_t>(sy) * iFrameWidth + sx) * 3];
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            } else {
                // The clear colour holds red in bits 16 to 23, so 0x00FF8040 comes out as 255,
                // 128, 64.
                d[0] = static_cast<uint8_t>(uLastClearColour >> 16);
                d[1] = static_cast<uint8_t>(uLastClearColour >> 8);
                d[2] = static_cast<uint8_t>(uLastClearColour);
            }
        }
}

void RecordingRenderDevice::ClearRecord()
{
    vCalls.clear();
    vDraws.clear();
    vVertices.clear();
}

int RecordingRenderDevice::Count(DeviceOp op) const
{
    return static_cast<int>(std::count_if(vCalls.begin(), vCalls.end(), [op](const DeviceCall& c) { return c.op == op; }));
}

int RecordingRenderDevice::Count(DeviceOp op, int a) const
{
    return static_cast<int>(std::count_if(vCalls.begin(), vCalls.end(),
                                          [op, a](const DeviceCall& c) { return c.op == op && c.a == a; }));
}

const RecordedTexture* RecordingRenderDevice::FindTexture(TextureId texture) const
{
    auto it = mTextures.find(texture);
    // Map entries do not move, so the pointer stays good until this texture is released or the
    // device shuts down.
    return it == mTextures.end() ? nullptr : &it->second;
}

ScopedRecordingDevice::ScopedRecordingDevice()
{
    // The lambda captures this, so the object has to stay at one address while the factory is
    // installed.
    SetRenderDeviceFactory([this](WindowHandle, int width, int height, bool) -> std::unique_ptr<IRenderDevice> {
        if (bFailNext) {
            // The failure applies once; the next request succeeds again, and pLast still names the
            // earlier device.
            bFailNext = false;
            return nullptr;
        }
        auto device = std::make_unique<RecordingRenderDevice>();
        device->iFrameWidth = width > 0 ? width : 640;
        device->iFrameHeight = height > 0 ? height : 480;
        device->pJournal = &vJournal;
        // Only observes the device, as ownership passes to the caller on return.
        pLast = device.get();
        return device;
    });
}

ScopedRecordingDevice::~ScopedRecordingDevice()
{
    // Replaces the lambda before the members it refers to are destroyed.
    SetRenderDeviceFactory({});
}

}  // namespace platform
