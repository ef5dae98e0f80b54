/*
 * Collects vertices in memory between Begin and End, and End copies them to the vertex buffer and
 * issues one draw call. The blend flag, colour and pending transforms are kept here as shared
 * state and take part in that call. Create makes the device, sends the default states, then builds
 * and sends the projection; SwapBuffers repeats most of this after a lost device. Much of the
 * drawing code does nothing without a device, while colours, vertices and matrices are still
 * recorded.
 */
#include "engine/gfx/CGfxOGL.h"

#include <cmath>
#include <cstring>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/gfx/CTextures.h"
#include "platform/render/RenderDeviceFactory.h"

using platform::RenderState;
using platform::StageState;
using platform::TransformKind;

namespace {

// component x 255 truncated towards zero, low 8 bits; values no int can hold give 0.
uint32_t ColourByte(float component)
{
    // 0.5 gives 127. Values outside 0 to 1 wrap instead of clamping: 1.5 gives 382, whose low byte
    // is 126. The range test is written so that NaN fails it too, since converting such values to
    // int is undefined.
    float scaled = component * 255.0f;
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    return static_cast<uint32_t>(static_cast<int>(scaled)) & 0xFFu;
}

}  // namespace

CGfxOGL* CGfxOGL::Instance()
{
    static CGfxOGL gfx;
    return &gfx;
}

CGfxOGL::CGfxOGL()
{
    mProjection = mIdentity = mWorld = mRotation = mTranslation = platform::MatrixIdentity();
}

// Nothing is done at exit: Destroy is the layer's real end. The device, if still
// there, is dropped without touching the graphics API.
CGfxOGL::~CGfxOGL() = default;

bool CGfxOGL::Create(WindowHandle window, int width, int height, int bitsPerPixel, int depthBits, int stencilBits,
                     bool fullscreen)
{
    g_pLog->Printf("CGfxOGL::Create - width=%d, height=%d, bpp=%d, depth=%d. stencil=%d", width, height,
                             bitsPerPixel, depthBits, stencilBits);
    // A second Create replaces the device, releasing the old one's buffer and textures first.
    if (pDevice)
        Destroy();
    bFullscreen = fullscreen ? 1 : 0;
    hWindow = window;
    iBitsPerPixel = bitsPerPixel;
    iDepthBits = depthBits;
    iStencilBits = stencilBits;
    iHeight = height;
    iWidth = width;
    iFrameWidth = width;
    iFrameHeight = height;

    pDevice = platform::CreateRenderDevice(window, width, height, fullscreen);
    if (!pDevice) {
        g_pLog->Printf("CGfxOGL::Create - CreateDevice FAILED");
        return false;
    }
    CreateVertexBuffer();
    ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // End compares the current colour with this to decide about blending; Color4f with four ones
    // yields the same value.
    uOpaqueWhite = 0xFFFFFFFFu;
    // The order matters: SetDefaultStates clears bTransformsSet, and SetTransforms sends the
    // projection that SetProjection2D builds.
    SetDefaultStates();
    SetProjection2D();
    SetTransforms();
    Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    bActive = 1;
    return true;
}

void CGfxOGL::Destroy()
{
    if (!pDevice)
        return;
    if (bVertexBuffer) {
        pDevice->ReleaseVertexBuffer();
        bVertexBuffer = false;
    }
    // Textures are device objects: they go while the device still lives.
    g_pTextures->ReleaseDeviceTextures();
    pDevice->Shutdown();
    pDevice.reset();
    // A new device knows none of the matrices, so they count as not sent.
    bTransformsSet = 0;
}

void CGfxOGL::Activate()
{
    if (!bActive) {
        g_pLog->Printf("CGfxOGL::Activate");
        bActive = 1;
    }
}

void CGfxOGL::Deactivate()
{
    if (bActive) {
        g_pLog->Printf("CGfxOGL::Deactivate");
        bActive = 0;
    }
}

void CGfxOGL::SetClientSize(int width, int height)
{
    // Changes the size ReadPixels asks for; the projection keeps the frame size given to Create.
    iWidth = width;
    iHeight = height;
}

void CGfxOGL::ReadPixels(uint8_t* buffer)
{
    if (pDevice && buffer)
        pDevice->ReadPixels(buffer, iWidth, iHeight);
}

bool CGfxOGL::CreateVertexBuffer()
{
    bVertexBuffer = pDevice && pDevice->CreateVertexBuffer(VERTEX_BUFFER_BYTES);
    return bVertexBuffer;
}

void CGfxOGL::SetDefaultStates()
{
    if (!pDevice)
        return;
    pDevice->SetRenderState(RenderState::ZEnable, 0);
    pDevice->SetRenderState(RenderState::CullMode, platform::kCullNone);
    pDevice->SetRenderState(RenderState::Lighting, 0);
    pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
    // The flags mirror the states just sent, so Enable and Disable compare against the device's
    // real blending state.
    bBlend = bCullFace = bDepthTest = bTransformsSet = bTexture = 0;
    iSrcBlend = iDestBlend = 0;
    // With blending off, alpha comes from the vertex colour alone; Enable switches this to the
    // product of both arguments.
    pDevice->SetTextureStageState(0, StageState::AlphaArg1, platform::kArgDiffuse);
    pDevice->SetTextureStageState(0, StageState::AlphaArg2, platform::kArgTexture);
    pDevice->SetTextureStageState(0, StageState::AlphaOp, platform::kOpSelectArg1);
    pDevice->SetTextureStageState(0, StageState::MinFilter, platform::kFilterLinear);
    pDevice->SetTextureStageState(0, StageState::MagFilter, platform::kFilterLinear);
    pDevice->SetTextureStageState(0, StageState::AddressU, platform::kAddressClamp);
    pDevice->SetTextureStageState(0, StageState::AddressV, platform::kAddressClamp);
}

void CGfxOGL::SetProjection2D()
{
    using namespace platform;
    // Maps pixels to the -1 to 1 range, then flips y. In a 640 x 480 frame, (0, 0) becomes (-1, 1)
    // and (640, 480) becomes (1, -1).
    mProjection = MatrixOrthoLH(static_cast<float>(iFrameWidth), static_cast<float>(iFrameHeight), 0.0f, 1.0f);
    mProjection = MatrixMultiply(mProjection,
                                 MatrixMultiply(MatrixTranslation(-1.0f, -1.0f, 0.0f), MatrixScaling(1.0f, -1.0f, 1.0f)));
    mIdentity = MatrixIdentity();
}

void CGfxOGL::SetTransforms()
{
    if (!pDevice)
        return;
    bTransformsSet = 1;
    pDevice->SetTransform(TransformKind::Projection, mProjection);
    pDevice->SetTransform(TransformKind::World, mIdentity);
    pDevice->SetTransform(TransformKind::View, mIdentity);
}

void CGfxOGL::EnsureTransforms()
{
    if (!bTransformsSet)
        SetTransforms();
}

int CGfxOGL::MapBlendFactor(int glFactor)
{
    switch (glFactor) {
    case GL_SRC_ALPHA: return platform::kBlendSrcAlpha;
    case GL_ONE_MINUS_SRC_ALPHA: return platform::kBlendInvSrcAlpha;
    // GL_ONE lands here, together with factors the layer does not know.
    default: return platform::kBlendOne;
    }
}

void CGfxOGL::Clear()
{
    if (pDevice)
        pDevice->Clear(platform::kClearTarget | platform::kClearZBuffer, uClearColour, 1.0f, 0);
}

void CGfxOGL::BeginScene()
{
    if (pDevice)
        pDevice->BeginScene();
}

void CGfxOGL::EndScene()
{
    if (pDevice)
        pDevice->EndScene();
}

void CGfxOGL::SwapBuffers()
{
    if (!pDevice)
        return;
    // Only a lost device needs the work below; other results end the frame here.
    if (pDevice->Present() != platform::PresentResult::DeviceLost)
        return;
    if (pDevice->TestCooperativeLevel() != platform::CooperativeLevel::DeviceNotReset)
        return;  // not resettable yet: the next Present tries again
    // The vertex buffer and textures are given up before Reset and made again after it. The states
    // and matrices are then sent anew; mProjection itself survives in memory and need not be
    // rebuilt.
    if (bVertexBuffer) {
        pDevice->ReleaseVertexBuffer();
        bVertexBuffer = false;
    }
    g_pTextures->ReleaseAll();
    pDevice->Reset();
    g_pTextures->ReloadAll();
    CreateVertexBuffer();
    SetDefaultStates();
    SetTransforms();
}

void CGfxOGL::Begin(int mode)
{
    // Modes other than the strip are taken as separate triangles.
    iMode = mode == GL_TRIANGLE_STRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES;
    iVertexCount = 0;
    iTexCoordCount = 0;
}

void CGfxOGL::TexCoord2f(float u, float v)
{
    // Coordinates and vertices have separate counters, and the nth of each share a slot. A vertex
    // given no coordinate keeps the one left in its slot by an earlier batch.
    if (iTexCoordCount >= MAX_VERTICES)
        return;
    aVertices[iTexCoordCount].u = u;
    aVertices[iTexCoordCount].v = v;
    ++iTexCoordCount;
}

void CGfxOGL::Vertex2f(float x, float y)
{
    // Vertices past 4096 are dropped. At six per glyph that is 682 whole glyphs and one triangle
    // of the next.
    if (iVertexCount >= MAX_VERTICES)
        return;
    platform::RenderVertex& vertex = aVertices[iVertexCount];
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    // The colour is fixed per vertex here, so Color4f affects only vertices that follow it.
    vertex.colour = uCurrentColour;
    ++iVertexCount;
}

void CGfxOGL::End()
{
    if (!pDevice)
        return;
    void* buffer = bVertexBuffer ? pDevice->LockVertexBuffer() : nullptr;
    if (!buffer)
        return;  // no vertex buffer: nothing can be drawn
    std::memcpy(buffer, aVertices, static_cast<size_t>(iVertexCount) * sizeof(platform::RenderVertex));
    pDevice->UnlockVertexBuffer();
    pDevice->SetStreamSource(static_cast<int>(sizeof(platform::RenderVertex)));
    pDevice->SetVertexShader(platform::kVertexFormat);

    int primitives = 0;
    // Leftover vertices that fill no triangle are not drawn. A strip of n vertices has n - 2
    // triangles, so fewer than three give zero or less and the draw is skipped.
    if (iMode == GL_TRIANGLES)
        primitives = iVertexCount / 3;
    else if (iMode == GL_TRIANGLE_STRIP)
        primitives = iVertexCount - 2;
    else
        return;
    if (primitives <= 0)
        return;

    // Rotation is applied before translation whatever order they were called in: the batch turns
    // about the origin, then moves. Both stay in force for later batches until LoadIdentity.
    platform::Matrix4 matrix = mWorld;
    if (bRotationPending)
        matrix = platform::MatrixMultiply(matrix, mRotation);
    if (bTranslationPending)
        matrix = platform::MatrixMultiply(matrix, mTranslation);
    pDevice->SetTransform(TransformKind::World, matrix);
    // A colour other than opaque white turns blending on even when GL_BLEND is disabled. This
    // looks at the colour current at End, not at the vertices' own.
    pDevice->SetRenderState(RenderState::AlphaBlendEnable, (uCurrentColour != uOpaqueWhite || bBlend) ? 1 : 0);
    pDevice->DrawPrimitive(iMode, 0, primitives);
}

void CGfxOGL::Enable(int capability)
{
    switch (capability) {
    case GL_BLEND:
        // The device is told only when the flag changes. The other capabilities just record their
        // flag.
        if (!bBlend && pDevice) {
            pDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
            pDevice->SetTextureStageState(0, StageState::AlphaOp, platform::kOpModulate);
        }
        bBlend = 1;
        break;
    case GL_CULL_FACE: bCullFace = 1; break;
    case GL_DEPTH_TEST: bDepthTest = 1; break;
    case GL_TEXTURE_2D: bTexture = 1; break;
    default: break;
    }
}

void CGfxOGL::Disable(int capability)
{
    switch (capability) {
    case GL_BLEND:
        if (bBlend && pDevice) {
            pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
            pDevice->SetTextureStageState(0, StageState::AlphaOp, platform::kOpSelectArg1);
        }
        bBlend = 0;
        break;
    case GL_CULL_FACE: bCullFace = 0; break;
    case GL_DEPTH_TEST: bDepthTest = 0; break;
    case GL_TEXTURE_2D: bTexture = 0; break;
    default: break;
    }
}

void CGfxOGL::BlendFunc(int sourceFactor, int destinationFactor)
{
    if (!pDevice)
        return;
    int source = MapBlendFactor(sourceFactor);
    int destination = MapBlendFactor(destinationFactor);
    // Factors already in force are not sent again.
    if (source != iSrcBlend) {
        pDevice->SetRenderState(RenderState::SrcBlend, source);
        iSrcBlend = source;
    }
    if (destination != iDestBlend) {
        pDevice->SetRenderState(RenderState::DestBlend, destination);
        iDestBlend = destination;
    }
}

void CGfxOGL::Color4f(float r, float g, float b, float a)
{
    // Packed as alpha, red, green, blue from the top byte: red at half alpha is 0x7FFF0000.
    uCurrentColour = (ColourByte(a) << 24) | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
}

void CGfxOGL::ClearColor(float r, float g, float b, float)
{
    // The given alpha is ignored; the clear colour is opaque.
    uClearColour = 0xFF000000u | (ColourByte(r) << 16) | (ColourByte(g) << 8) | ColourByte(b);
}

void CGfxOGL::LoadIdentity()
{
    mWorld = mIdentity;
    bRotationPending = 0;
    bTranslationPending = 0;
}

void CGfxOGL::ResetTransform()
{
    LoadIdentity();
}

void CGfxOGL::Translatef(float x, float y, float z)
{
    // Replaces an earlier translation instead of adding to it, unlike OpenGL.
    mTranslation = platform::MatrixTranslation(x, y, z);
    bTranslationPending = 1;
}

void CGfxOGL::Rotatef(float degrees, float x, float y, float z)
{
    // Degrees to radians: 90 becomes about 1.5708.
    float angle = degrees * 0.017453292f;
    bRotationPending = 1;
    // The axes do not combine: when several are set, the last one tested wins, z over y over x.
    if (x > 1e-5f)
        mRotation = platform::MatrixRotationX(angle);
    if (y > 1e-5f)
        mRotation = platform::MatrixRotationY(angle);
    if (z > 1e-5f)
        mRotation = platform::MatrixRotationZ(angle);
}
