#pragma once
// The render device contract the drawing layer is built on: the few fixed-function
// services of an immediate 2D renderer (states, transforms, one vertex buffer,
// textures, clear, present, read-back). Backends: OpenGL for the game, pixman for
// the game where OpenGL is a software rasteriser, and a recording device that tests
// inspect.
#include <cstdint>

#include "platform/render/RenderMath.h"

namespace platform {

// One vertex of the batch and the vertex buffer: 24 bytes, this layout exactly.
struct RenderVertex {
    float x;
    float y;
    float z;
    uint32_t colour;  // alpha in the top byte, then red, green, blue in the lowest
    float u;
    float v;
};
static_assert(sizeof(RenderVertex) == 24, "vertex layout is 24 bytes");

constexpr uint32_t kVertexFormat = 0x142;  // position, diffuse colour, one texture pair
constexpr int kPrimitiveTriangleList = 4;
constexpr int kPrimitiveTriangleStrip = 5;

enum class RenderState { ZEnable, CullMode, Lighting, AlphaBlendEnable, SrcBlend, DestBlend };
enum class StageState { AlphaOp, AlphaArg1, AlphaArg2, MinFilter, MagFilter, AddressU, AddressV };
enum class TransformKind { World, View, Projection };

// Blend factors.
constexpr int kBlendZero = 1;
constexpr int kBlendOne = 2;
constexpr int kBlendSrcAlpha = 5;
constexpr int kBlendInvSrcAlpha = 6;
// Cull modes.
constexpr int kCullNone = 1;
// Stage operations and arguments.
constexpr int kOpSelectArg1 = 2;
constexpr int kOpModulate = 4;
constexpr int kArgDiffuse = 0;
constexpr int kArgTexture = 2;
// Filters and addressing.
constexpr int kFilterPoint = 1;
constexpr int kFilterLinear = 2;
constexpr int kAddressWrap = 1;
constexpr int kAddressClamp = 3;
// Clear flags.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;

enum class PresentResult { Ok, DeviceLost };
enum class CooperativeLevel { Ok, DeviceLost, DeviceNotReset };

using TextureId = uint32_t;  // 0 = no texture

class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;

    // Releases every object of the device (textures, buffer, target, context) while
    // it can still be done; the destructor alone touches no graphics API.
    virtual void Shutdown() = 0;

    virtual void SetRenderState(RenderState state, int value) = 0;
    virtual void SetTextureStageState(int stage, StageState state, int value) = 0;
    virtual void SetTransform(TransformKind kind, const Matrix4& matrix) = 0;

    // The one vertex buffer; false when it could not be made.
    virtual bool CreateVertexBuffer(int bytes) = 0;
    virtual void ReleaseVertexBuffer() = 0;
    // Start of the buffer's bytes, or null when there is no buffer.
    virtual void* LockVertexBuffer() = 0;
    virtual void UnlockVertexBuffer() = 0;
    virtual void SetStreamSource(int stride) = 0;
    virtual void SetVertexShader(uint32_t vertexFormat) = 0;
    // Draws primitiveCount primitives of type (4 list, 5 strip) from the buffer.
    virtual void DrawPrimitive(int type, int startVertex, int primitiveCount) = 0;

    // A w x h texture of 8-bit alpha, red, green, blue; 0 when it cannot be made.
    virtual TextureId CreateTexture(int width, int height) = 0;
    // Fills the whole texture from pixels stored blue, green, red (3 bytes) or blue,
    // green, red, alpha (4 bytes); 3-byte pixels become opaque.
    virtual bool LoadTextureFromMemory(TextureId texture, const uint8_t* pixels, int bytesPerPixel,
                                       int pitch, int width, int height) = 0;
    virtual void ReleaseTexture(TextureId texture) = 0;
    virtual void SetTexture(int stage, TextureId texture) = 0;

    virtual void Clear(uint32_t flags, uint32_t colour, float z, int stencil) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual PresentResult Present() = 0;
    virtual CooperativeLevel TestCooperativeLevel() = 0;
    virtual bool Reset() = 0;
    // The frame last presented, scaled to width x height when it has another size:
    // red, green, blue bytes per pixel, rows from the bottom row up.
    virtual void ReadPixels(uint8_t* rgb, int width, int height) = 0;
};

}  // namespace platform
