// The texture cache: names, serials, lookups after deletes, binding, statistics.
#include "engine/gfx/CTextures.h"
#include "tests/engine/gfx/GfxTestSupport.h"

using platform::DeviceOp;

namespace {

// CTextures is a shared singleton, so the exact counts in these tests rely on the base TearDown
// calling DeleteAll after each one. The picture files differ in size, a being 2 x 2, b 4 x 2 and c
// 2 x 8, so a lookup that lands on the wrong record shows up in its width or height.
class TexturesTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        // Must run first: WriteFile writes below the scratch folder path that the base SetUp fills
        // in.
        GfxFixture::SetUp();
        WriteFile("a.tga", gfxtest::SolidTga24(2, 2, 1, 2, 3));
        WriteFile("b.tga", gfxtest::SolidTga24(4, 2, 1, 2, 3));
        WriteFile("c.tga", gfxtest::SolidTga24(2, 8, 1, 2, 3));
        WriteFile("font.tga", gfxtest::SolidTga24(8, 8, 1, 2, 3));
        // Differs from font.tga only in case, which needs a file system that tells the two apart.
        // The width of 16 against 8 shows which file was read.
        WriteFile("Font.tga", gfxtest::SolidTga24(16, 16, 1, 2, 3));
    }
};

TEST_F(TexturesTest, SameNameGivesTheSameTextureWithoutAnotherLoad)
{
    TextureHandle first = textures()->LoadTexture("font", 0);
    ASSERT_NE(first.serial, 0u);
    RemoveFile("font.tga");  // a second decode would fail now
    // Emptied after the first load, so the count of zero below covers the repeated load alone.
    device()->ClearRecord();
    TextureHandle second = textures()->LoadTexture("font", 0);
    EXPECT_EQ(second.serial, first.serial);
    EXPECT_EQ(second.index, first.index);
    EXPECT_EQ(device()->vCalls.size(), 0u);

    // Names are compared with case.
    TextureHandle other = textures()->LoadTexture("Font", 0);
    ASSERT_NE(other.serial, 0u);
    EXPECT_NE(other.serial, first.serial);
    EXPECT_EQ(textures()->Lookup(other)->iWidth, 16);
    EXPECT_EQ(textures()->GetCount(), 2);
}

TEST_F(TexturesTest, FailedLoadUsesUpASerial)
{
    TextureHandle a = textures()->LoadTexture("a", 0);
    std::string log = LogOf([&] { EXPECT_EQ(textures()->LoadTexture("missing", 0).serial, 0u); });
    EXPECT_NE(log.find("CImageLoader::LoadImage FAILED File not found: missing"), std::string::npos);
    TextureHandle b = textures()->LoadTexture("b", 0);
    // If a has serial n, the failed load takes n + 1 and b gets n + 2. The failure itself returns
    // serial 0 and adds nothing to the count.
    EXPECT_EQ(b.serial, a.serial + 2);
    EXPECT_EQ(textures()->GetCount(), 2);
}

TEST_F(TexturesTest, LookupsSurviveDeletingAnEarlierTexture)
{
    TextureHandle a = textures()->LoadTexture("a", 0);
    TextureHandle b = textures()->LoadTexture("b", 0);
    TextureHandle c = textures()->LoadTexture("c", 0);
    // Read before the delete, so that the bind below can be checked against the device texture b
    // had from the start.
    platform::TextureId idB = textures()->Lookup(b)->texture;
    textures()->DeleteTexture(a);
    // DeleteTexture also clears the caller's own handle, so a cannot be used by mistake
    // afterwards.
    EXPECT_EQ(a.serial, 0u);
    EXPECT_EQ(textures()->Lookup(b)->iWidth, 4);
    EXPECT_EQ(textures()->Lookup(c)->iHeight, 8);
    device()->ClearRecord();
    textures()->Bind(b);
    ASSERT_EQ(device()->Count(DeviceOp::SetTexture), 1);
    EXPECT_EQ(device()->boundTexture, idB);
}

TEST_F(TexturesTest, DeletingNothingChangesNothing)
{
    TextureHandle a = textures()->LoadTexture("a", 0);
    TextureHandle none{0, 0};
    // A serial that was never handed out, while a is still loaded: a plausible index must not be
    // enough to reach a record.
    TextureHandle unknown{0, a.serial + 1000};
    textures()->DeleteTexture(none);
    textures()->DeleteTexture(unknown);
    // Only a delete that finds its record clears the handle; this one comes back as it was.
    EXPECT_EQ(unknown.serial, a.serial + 1000);
    EXPECT_EQ(textures()->GetCount(), 1);

    // A stale handle finds the default record: no texture, size 0 x 0.
    for (const TextureHandle& h : {none, unknown}) {
        const TextureRecord* r = textures()->Lookup(h);
        EXPECT_EQ(r->iWidth, 0);
        EXPECT_EQ(r->iHeight, 0);
        EXPECT_EQ(r->texture, 0u);
    }
}

TEST_F(TexturesTest, BindSkipsTheSameTexture)
{
    TextureHandle a = textures()->LoadTexture("a", 0);
    TextureHandle b = textures()->LoadTexture("b", 0);
    device()->ClearRecord();
    textures()->Bind(a);
    textures()->Bind(a);
    textures()->Bind(b);
    textures()->Bind(TextureHandle{0, 0});  // untextured
    // Four binds make three device calls: a, b and the change to no texture. The second bind of a
    // is dropped.
    EXPECT_EQ(device()->Count(DeviceOp::SetTexture), 3);
    EXPECT_EQ(device()->boundTexture, 0u);
}

TEST_F(TexturesTest, PixelsArriveInTheDeviceOrderWithAlphaKeptOrOpaque)
{
    // Red 10, green 20, blue 30 in both; the 32-bit one has alpha 40.
    WriteFile("rgb.tga", gfxtest::SolidTga24(1, 1, 10, 20, 30));
    // Uncompressed TGA pixels are stored as blue, green, red, alpha, hence 30, 20, 10, 40 for the
    // colour named above.
    WriteFile("rgba.tga", gfxtest::MakeTga(2, 1, 1, 32, 0, {30, 20, 10, 40}));
    struct Case {
        const char* name;
        uint8_t alpha;
    } cases[] = {{"rgb", 255}, {"rgba", 40}};
    for (const Case& c : cases) {
        TextureHandle h = textures()->LoadTexture(c.name, 0);
        const platform::RecordedTexture* t = device()->FindTexture(textures()->Lookup(h)->texture);
        ASSERT_NE(t, nullptr);
        // The 24-bit file has no alpha of its own and must arrive as 255; the 32-bit file keeps
        // its 40.
        EXPECT_EQ(t->bgra, (gfxtest::Bytes{30, 20, 10, c.alpha})) << c.name;
    }
}

TEST_F(TexturesTest, StatisticsCountTexturesAndBytes)
{
    gfxtest::Bytes rgba(256 * 256 * 4, 0x80);
    WriteFile("big.tga", gfxtest::MakeTga(2, 256, 256, 32, 0, rgba));
    WriteFile("small.tga", gfxtest::SolidTga24(64, 32, 1, 1, 1));
    textures()->LoadTexture("big", 0);
    textures()->LoadTexture("small", 0);
    std::string log = LogOf([&] { textures()->LogStats(true); });
    // 256 x 256 x 4 = 262144 bytes and 64 x 32 x 3 = 6144 bytes make 268288, so a 24-bit picture
    // is counted with three bytes per pixel. The names follow in load order.
    EXPECT_EQ(log, "Antal texturer 2, gfx mem in use 268288\nbig\nsmall\n");
}

TEST_F(TexturesTest, DeviceFailuresLeaveNoRecord)
{
    struct Case {
        bool failCreate;
        const char* line;
    } cases[] = {{true, "CTextures::GenerateTexture - CreateTexture FAILED\n"},
                 {false, "CTextures::GenerateTexture - LoadSurfaceFromMemory FAILED\n"}};
    for (const Case& c : cases) {
        device()->bFailCreateTexture = c.failCreate;
        // Exactly one of the two device steps fails per round. When filling fails, the texture
        // already created must be released again, which the live count of 0 checks. Both rounds
        // load the same name, so a failed load must not be remembered.
        device()->bFailLoadTexture = !c.failCreate;
        std::string log = LogOf([&] { EXPECT_EQ(textures()->LoadTexture("a", 0).serial, 0u); });
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(textures()->GetCount(), 0);
        EXPECT_EQ(device()->LiveTextureCount(), 0);
        EXPECT_EQ(textures()->GetMemoryInUse(), 0);
    }
}

TEST_F(TexturesTest, ReloadAfterReleaseKeepsHandlesAndAFailedReloadDrawsUntextured)
{
    TextureHandle a = textures()->LoadTexture("a", 0);
    TextureHandle b = textures()->LoadTexture("b", 0);
    // Drops the device textures and the byte count but keeps the records, so the handles a and b
    // stay usable for the reload.
    textures()->ReleaseAll();
    EXPECT_EQ(device()->LiveTextureCount(), 0);
    EXPECT_EQ(textures()->GetMemoryInUse(), 0);
    EXPECT_EQ(textures()->GetBound().serial, 0u);
    RemoveFile("b.tga");
    textures()->ReloadAll();
    EXPECT_NE(textures()->Lookup(a)->texture, 0u);
    EXPECT_EQ(textures()->Lookup(b)->texture, 0u);
    EXPECT_EQ(textures()->GetCount(), 2);
    // Only a came back, with 2 x 2 pixels of 3 bytes = 12. The record of b still counts as a
    // texture but adds no bytes.
    EXPECT_EQ(textures()->GetMemoryInUse(), 2 * 2 * 3);
}

TEST_F(TexturesTest, DestroyingTheDrawingLayerReleasesTexturesWhileTheDeviceLives)
{
    textures()->LoadTexture("a", 0);
    // The journal belongs to the recorder in the fixture, so it can still be read once Destroy has
    // shut the device down.
    recorder.vJournal.clear();
    gfx()->Destroy();
    std::vector<DeviceOp> ops;
    for (const platform::DeviceCall& c : recorder.vJournal)
        ops.push_back(c.op);
    // The order is the point: the texture has to be released before Shutdown, while there is still
    // a device to release it on.
    EXPECT_EQ(ops, (std::vector<DeviceOp>{DeviceOp::ReleaseVertexBuffer, DeviceOp::ReleaseTexture, DeviceOp::Shutdown}));
    // The record stays, with its bytes, for the statistics line at exit.
    EXPECT_EQ(textures()->GetCount(), 1);
    EXPECT_EQ(textures()->GetMemoryInUse(), 12);
    // Loading a known name returns the kept record without creating a new device texture, so its
    // texture id is still 0.
    EXPECT_EQ(textures()->Lookup(TextureHandle{0, textures()->LoadTexture("a", 0).serial})->texture, 0u);
    // Creates the layer again, so that TearDown has a live one to destroy.
    ASSERT_TRUE(gfx()->Create(nullptr, 640, 480, 32, 32, 0, true));
}

}  // namespace
