// The menu module: our XM writer's layout, and the tune as libopenmpt plays it.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tools/databuild/sound/MenuTune.h"
#include "tools/databuild/sound/XmWriter.h"

namespace {

using namespace databuild;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

// Two channels, four rows, two instruments: small enough to check byte by byte.
XmModule TinyModule() {
    XmModule m;
    m.sName = "tiny";
    m.iChannels = 2;
    m.iSpeed = 3;
    m.iBpm = 140;
    m.order = {0, 0};
    m.iRestart = 1;
    XmPattern p;
    p.iRows = 4;
    p.cells.resize(8);
    p.cells[0] = {49, 1, 0x30, 0, 0};        // C-4, instrument 1, volume 32
    p.cells[3] = {61, 2, 0x50, 0x0C, 0x20};  // every field: written unpacked
    m.patterns.push_back(p);
    XmInstrument wide;
    wide.sName = "wide";
    wide.sample.data = {100, -200, 32000};
    wide.sample.uLoopStart = 1;
    wide.sample.uLoopLength = 2;
    XmInstrument narrow;
    narrow.sName = "narrow";
    narrow.sample.b16Bit = false;
    narrow.sample.data = {0, 10, -10, 127, -128};
    m.instruments = {wide, narrow};
    return m;
}

TEST(XmWriter, HeaderPatternPackingAndDeltaSamples) {
    const std::vector<uint8_t> b = WriteXm(TinyModule());
    ASSERT_GT(b.size(), 336u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(b[37], 0x1A);
    EXPECT_EQ(U16(b, 58), 0x0104);
    EXPECT_EQ(U32(b, 60), 276u);
    EXPECT_EQ(U16(b, 64), 2);  // song length
    EXPECT_EQ(U16(b, 66), 1);  // restart position
    EXPECT_EQ(U16(b, 68), 2);  // channels
    EXPECT_EQ(U16(b, 70), 1);  // patterns
    EXPECT_EQ(U16(b, 72), 2);  // instruments
    EXPECT_EQ(U16(b, 74) & 1, 1) << "linear frequencies";

    // Pattern header, then rows: a flagged cell, an empty one, a full unpacked cell.
    const size_t p = 60 + 276;
    EXPECT_EQ(U32(b, p), 9u);
    EXPECT_EQ(U16(b, p + 5), 4);
    const std::vector<uint8_t> expected = {0x87, 49, 1, 0x30, 0x80, 0x80, 61, 2, 0x50, 0x0C, 0x20, 0x80, 0x80, 0x80, 0x80};
    ASSERT_EQ(U16(b, p + 7), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + p + 9, b.begin() + p + 9 + expected.size()), expected);

    // The 8-bit sample is last: deltas wrap around in eight bits.
    const std::vector<uint8_t> tail8 = {0x00, 0x0A, 0xEC, 0x89, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(b.end() - 5, b.end()), tail8);
    // The 16-bit sample ends right before its instrument header of 263 + 40 bytes.
    const size_t uWideEnd = b.size() - 5 - 263 - 40;
    const std::vector<uint8_t> tail16 = {100, 0, 0xD4, 0xFE, 0xC8, 0x7D};  // 100, -300, 32200
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + uWideEnd - 6, b.begin() + uWideEnd), tail16);
}

TEST(XmWriter, TinyModuleReadsBackInLibopenmpt) {
    const std::vector<uint8_t> b = WriteXm(TinyModule());
    openmpt::module mod(b);
    EXPECT_EQ(mod.get_num_channels(), 2);
    EXPECT_EQ(mod.get_num_orders(), 2);
    EXPECT_EQ(mod.get_num_patterns(), 1);
    EXPECT_EQ(mod.get_pattern_num_rows(0), 4);
    ASSERT_EQ(mod.get_num_instruments(), 2);
    EXPECT_EQ(mod.get_instrument_names()[0], "wide");
    EXPECT_EQ(mod.get_instrument_names()[1], "narrow");
    // libopenmpt names the note that plays a sample at 8363 Hz C-5 (FastTracker's C-4).
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 0, 0, openmpt::module::command_note), "C-5");
    EXPECT_EQ(mod.format_pattern_row_channel_command(0, 1, 1, openmpt::module::command_note), "C-6");
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 1, 1, openmpt::module::command_instrument), 2);
    EXPECT_EQ(mod.get_pattern_row_channel_command(0, 0, 1, openmpt::module::command_note), 0);
    EXPECT_EQ(mod.get_current_speed(), 3);
    EXPECT_EQ(mod.get_current_tempo(), 140);
}

constexpr int kRenderRate = 22050;

struct Render {
    std::vector<float> samples;      // interleaved stereo
    std::map<int, double> orderSquares;
    std::map<int, size_t> orderCount;
    float fPeak = 0.0f;
    double Rms() const {
        double s = 0.0;
        for (float v : samples) s += static_cast<double>(v) * v;
        return samples.empty() ? 0.0 : std::sqrt(s / static_cast<double>(samples.size()));
    }
};

Render Play(openmpt::module& mod, double dSeconds) {
    Render r;
    std::vector<float> buf(2 * 1024);
    size_t uLeft = static_cast<size_t>(dSeconds * kRenderRate);
    while (uLeft > 0) {
        const int iOrder = mod.get_current_order();
        const size_t n = mod.read_interleaved_stereo(kRenderRate, std::min<size_t>(1024, uLeft), buf.data());
        if (n == 0) break;
        uLeft -= n;
        for (size_t i = 0; i < 2 * n; ++i) {
            r.fPeak = std::max(r.fPeak, std::fabs(buf[i]));
            r.orderSquares[iOrder] += static_cast<double>(buf[i]) * buf[i];
        }
        r.orderCount[iOrder] += 2 * n;
        r.samples.insert(r.samples.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(2 * n));
    }
    return r;
}

class MenuTune : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bytes = new std::vector<uint8_t>(BuildMenuTune()); }
    static void TearDownTestSuite() {
        delete s_bytes;
        s_bytes = nullptr;
    }
    static std::vector<uint8_t>* s_bytes;
};
std::vector<uint8_t>* MenuTune::s_bytes = nullptr;

TEST_F(MenuTune, LoadsWithTheIntendedShapeAndLength) {
    openmpt::module mod(*s_bytes);
    EXPECT_EQ(mod.get_num_channels(), kChCount);
    EXPECT_GE(mod.get_num_instruments(), 6);
    EXPECT_GE(mod.get_num_orders(), 5);
    // Seven sections of 64 rows, six ticks a row at 90 beats a minute: 74.7 s.
    const double d = mod.get_duration_seconds();
    EXPECT_NEAR(d, 7 * 64 * 6 * 2.5 / 90.0, 0.5);
}

TEST_F(MenuTune, LoopsBackToItsRestartPositionAfterTheIntro) {
    const XmModule m = ComposeMenuTune();
    ASSERT_GT(m.iRestart, 0);
    ASSERT_LT(m.iRestart, static_cast<int>(m.order.size()));
    openmpt::module mod(*s_bytes);
    const double d = mod.get_duration_seconds();
    mod.set_repeat_count(-1);
    const Render r = Play(mod, d + 2.0);
    EXPECT_EQ(r.samples.size(), static_cast<size_t>((d + 2.0) * kRenderRate) * 2) << "keeps playing past its end";
    EXPECT_EQ(mod.get_current_order(), m.iRestart);
    // The loop seam is not silent: the tune goes straight on.
    double dSeam = 0.0;
    const size_t uEnd = static_cast<size_t>(d * kRenderRate) * 2;
    for (size_t i = uEnd; i < uEnd + kRenderRate; ++i) dSeam += static_cast<double>(r.samples[i]) * r.samples[i];
    EXPECT_GT(std::sqrt(dSeam / kRenderRate), 0.03);
}

TEST_F(MenuTune, EverySectionIsAudibleAndNothingClips) {
    openmpt::module mod(*s_bytes);
    const Render r = Play(mod, mod.get_duration_seconds() + 1.0);
    EXPECT_LT(r.fPeak, 0.95f);
    EXPECT_GT(r.Rms(), 0.05);
    ASSERT_EQ(r.orderSquares.size(), static_cast<size_t>(mod.get_num_orders()));
    for (const auto& [order, squares] : r.orderSquares) {
        const double dRms = std::sqrt(squares / static_cast<double>(r.orderCount.at(order)));
        EXPECT_GT(dRms, 0.03) << "order " << order;
        EXPECT_LT(dRms, 0.35) << "order " << order;
    }
}

TEST_F(MenuTune, SpreadsAcrossBothSpeakersInBalance) {
    openmpt::module mod(*s_bytes);
    const Render r = Play(mod, mod.get_duration_seconds());
    double ll = 0, rr = 0, lr = 0;
    for (size_t i = 0; i + 1 < r.samples.size(); i += 2) {
        ll += static_cast<double>(r.samples[i]) * r.samples[i];
        rr += static_cast<double>(r.samples[i + 1]) * r.samples[i + 1];
        lr += static_cast<double>(r.samples[i]) * r.samples[i + 1];
    }
    EXPECT_LT(lr / std::sqrt(ll * rr), 0.92) << "left and right differ: the parts have their places";
    EXPECT_NEAR(10 * std::log10(ll / rr), 0.0, 1.5) << "neither side outweighs the other";
}

TEST_F(MenuTune, LoopPlaysOnExactlyAsTheRestartPositionFirstPlayed) {
    // At this rate a tick (2.5 / 90 s) is exactly 1000 frames: rendering a tick at a time,
    // the seam is the tick where the order first turns back to the restart position.
    constexpr int kRate = 36000, kTick = 1000;
    const XmModule m = ComposeMenuTune();
    std::vector<float> tick(2 * kTick);
    auto renderTick = [&tick](openmpt::module& mod) { return mod.read_interleaved_stereo(kRate, kTick, tick.data()) == kTick; };
    auto renderSeconds = [&](openmpt::module& mod, std::vector<float> start, int iSeconds) {
        while (static_cast<int>(start.size()) < iSeconds * kRate * 2 && renderTick(mod)) start.insert(start.end(), tick.begin(), tick.end());
        return start;
    };
    openmpt::module first(*s_bytes);
    first.set_position_order_row(m.iRestart, 0);
    ASSERT_TRUE(renderTick(first));
    const std::vector<float> a = renderSeconds(first, tick, 12);

    openmpt::module looped(*s_bytes);
    looped.set_repeat_count(-1);
    bool bAtEnd = false;
    int iTicks = 0;
    while (true) {
        ASSERT_TRUE(renderTick(looped));
        ASSERT_LT(++iTicks, 200 * kRate / kTick) << "never looped";
        const int iOrder = looped.get_current_order();
        if (bAtEnd && iOrder == m.iRestart) break;
        bAtEnd = bAtEnd || iOrder == static_cast<int>(m.order.size()) - 1;
    }
    EXPECT_EQ(looped.get_current_row(), 0);
    const std::vector<float> b = renderSeconds(looped, tick, 12);
    ASSERT_EQ(a.size(), b.size());
    // Past the first seconds, where notes of the section before still ring out, the two
    // are the same music.
    double diff = 0, level = 0;
    for (size_t i = 4 * kRate * 2; i < a.size(); ++i) {
        diff += (static_cast<double>(a[i]) - b[i]) * (static_cast<double>(a[i]) - b[i]);
        level += static_cast<double>(a[i]) * a[i];
    }
    ASSERT_GT(level, 0.0);
    EXPECT_LT(std::sqrt(diff / level), 0.01);
}

TEST_F(MenuTune, AnswerPhraseComesHomeToC) {
    // The answer section ends its melody on C over a C in the bass: the period closes.
    const XmModule m = ComposeMenuTune();
    ASSERT_GT(m.order.size(), 2u);
    const XmPattern& answer = m.patterns[m.order[2]];
    auto lastNote = [&](int channel) {
        int note = 0;
        for (int row = 0; row < answer.iRows; ++row) {
            const uint8_t n = answer.cells[static_cast<size_t>(row * m.iChannels + channel)].uNote;
            if (n > 0 && n < 97) note = n;
        }
        return note;
    };
    EXPECT_EQ((lastNote(kChLead) - 1) % 12, 0) << "lead";
    EXPECT_EQ((lastNote(kChBass) - 1) % 12, 0) << "bass";
}

TEST_F(MenuTune, EveryChannelPlaysItsPart) {
    openmpt::module_ext ext(*s_bytes);
    auto* pInteractive = static_cast<openmpt::ext::interactive*>(ext.get_interface(openmpt::ext::interactive_id));
    ASSERT_NE(pInteractive, nullptr);
    const int iChannels = ext.get_num_channels();
    std::vector<double> rms;
    for (int solo = 0; solo < iChannels; ++solo) {
        // The three sections after the intro hold every part.
        ext.set_position_order_row(1, 0);
        for (int c = 0; c < iChannels; ++c) pInteractive->set_channel_mute_status(c, c != solo);
        const Render r = Play(ext, 32.0);
        rms.push_back(r.Rms());
        EXPECT_GT(r.Rms(), 0.002) << "channel " << solo;
    }
    // The bass and the lead carry the tune; the hats stay in the background.
    EXPECT_GT(rms[kChBass], rms[kChHat]);
    EXPECT_GT(rms[kChLead], rms[kChHat]);
    EXPECT_GT(rms[kChLead], rms[kChEcho]);
}

}  // namespace
