#pragma once
// The engine's immediate-mode drawing layer: OpenGL-style calls (Begin, TexCoord2f,
// Vertex2f, End, Enable, BlendFunc, Color4f, transforms) turned into one draw call
// per batch on the render device. All drawing is 2D in the pixel space of the frame,
// origin top-left, y down.
#include <cstdint>
#include <memory>

#include "platform/PlatformTypes.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderMath.h"

// OpenGL's numbers, the vocabulary of the layer.
constexpr int GL_TRIANGLES = 4;
constexpr int GL_TRIANGLE_STRIP = 5;
constexpr int GL_BLEND = 0x0BE2;
constexpr int GL_CULL_FACE = 0x0B44;
constexpr int GL_DEPTH_TEST = 0x0B71;
constexpr int GL_TEXTURE_2D = 0x0DE1;
constexpr int GL_ONE = 1;
constexpr int GL_SRC_ALPHA = 0x0302;
constexpr int GL_ONE_MINUS_SRC_ALPHA = 0x0303;

class CGfxOGL {
public:
    static constexpr int MAX_VERTICES = 4096;
    static constexpr int VERTEX_BUFFER_BYTES = MAX_VERTICES * 24;

    static CGfxOGL* Instance();

    bool Create(WindowHandle window, int width, int height, int bitsPerPixel, int depthBits, int stencilBits,
                bool fullscreen);
    void Destroy();
    void Activate();
    void Deactivate();
    void SetClientSize(int width, int height);
    int GetWidth() const { return iWidth; }
    int GetHeight() const { return iHeight; }
    // The render device; null before Create and after Destroy.
    platform::IRenderDevice* GetDevice() const { return pDevice.get(); }
    // width x height x 3 bytes of the last presented frame: red, green, blue, bottom row first.
    void ReadPixels(uint8_t* buffer);

    void Clear();
    void BeginScene();
    void EndScene();
    void SwapBuffers();

    void Begin(int mode);
    void TexCoord2f(float u, float v);
    void Vertex2f(float x, float y);
    void End();
    void Enable(int capability);
    void Disable(int capability);
    void BlendFunc(int sourceFactor, int destinationFactor);
    void Color4f(float r, float g, float b, float a);
    void ClearColor(float r, float g, float b, float a);
    void LoadIdentity();
    void ResetTransform();
    void Translatef(float x, float y, float z);
    void Rotatef(float degrees, float x, float y, float z);
    void EnsureTransforms();

    // Read-only views for the engine's own checks.
    bool IsActive() const { return bActive != 0; }
    uint32_t GetCurrentColour() const { return uCurrentColour; }
    uint32_t GetClearColour() const { return uClearColour; }
    int GetMode() const { return iMode; }
    int GetVertexCount() const { return iVertexCount; }
    int GetTexCoordCount() const { return iTexCoordCount; }

    CGfxOGL();
    ~CGfxOGL();
    CGfxOGL(const CGfxOGL&) = delete;
    CGfxOGL& operator=(const CGfxOGL&) = delete;

private:
    bool CreateVertexBuffer();
    void SetDefaultStates();
    void SetProjection2D();
    void SetTransforms();
    static int MapBlendFactor(int glFactor);

    std::unique_ptr<platform::IRenderDevice> pDevice;
    bool bVertexBuffer = false;
    uint8_t bFullscreen = 0;
    WindowHandle hWindow = nullptr;
    uint8_t bActive = 0;
    int iBitsPerPixel = 0;
    int iDepthBits = 0;
    int iStencilBits = 0;
    int iHeight = 0;
    int iWidth = 0;
    int iFrameWidth = 0;   // the size the projection was built for
    int iFrameHeight = 0;
    uint8_t bBlend = 0;
    uint8_t bCullFace = 0;
    uint8_t bDepthTest = 0;
    uint8_t bTransformsSet = 0;
    uint8_t bTexture = 0;
    int iSrcBlend = 0;
    int iDestBlend = 0;
    platform::RenderVertex aVertices[MAX_VERTICES] = {};
    int iVertexCount = 0;
    int iTexCoordCount = 0;
    int iMode = 0;
    platform::Matrix4 mProjection{};
    platform::Matrix4 mIdentity{};
    uint32_t uCurrentColour = 0;
    uint32_t uClearColour = 0;
    uint32_t uOpaqueWhite = 0;
    platform::Matrix4 mWorld{};
    platform::Matrix4 mRotation{};
    platform::Matrix4 mTranslation{};
    uint8_t bRotationPending = 0;
    uint8_t bTranslationPending = 0;
};
