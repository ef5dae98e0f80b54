#include "tools/databuild/sound/XmWriter.h"

#include <algorithm>

namespace databuild {

namespace {

class CBytes {
public:
    std::vector<uint8_t> v;
    void U8(uint32_t x) { v.push_back(static_cast<uint8_t>(x & 0xFF)); }
    void U16(uint32_t x) {
        U8(x);
        U8(x >> 8);
    }
    void U32(uint32_t x) {
        U16(x & 0xFFFF);
        U16(x >> 16);
    }
    // Fixed-width text, padded with the given byte.
    void Text(const std::string& s, size_t uWidth, uint8_t uPad = 0) {
        for (size_t i = 0; i < uWidth; ++i) U8(i < s.size() ? static_cast<uint8_t>(s[i]) : uPad);
    }
    void Zeros(size_t n) { v.insert(v.end(), n, 0); }
};

// Rows are packed cell by cell: a flag byte with the high bit set tells which of the
// five fields follow; an empty cell is the single byte 0x80.
std::vector<uint8_t> PackPattern(const XmPattern& pattern, int iChannels) {
    CBytes out;
    for (int r = 0; r < pattern.iRows; ++r) {
        for (int c = 0; c < iChannels; ++c) {
            const XmCell& cell = pattern.cells[static_cast<size_t>(r * iChannels + c)];
            uint8_t uFlags = 0x80;
            if (cell.uNote) uFlags |= 0x01;
            if (cell.uInstrument) uFlags |= 0x02;
            if (cell.uVolume) uFlags |= 0x04;
            if (cell.uEffect) uFlags |= 0x08;
            if (cell.uParam) uFlags |= 0x10;
            if (uFlags == 0x9F) {
                // All five present: the plain form is one byte shorter.
                out.U8(cell.uNote);
                out.U8(cell.uInstrument);
                out.U8(cell.uVolume);
                out.U8(cell.uEffect);
                out.U8(cell.uParam);
                continue;
            }
            out.U8(uFlags);
            if (uFlags & 0x01) out.U8(cell.uNote);
            if (uFlags & 0x02) out.U8(cell.uInstrument);
            if (uFlags & 0x04) out.U8(cell.uVolume);
            if (uFlags & 0x08) out.U8(cell.uEffect);
            if (uFlags & 0x10) out.U8(cell.uParam);
        }
    }
    return out.v;
}

void WriteInstrument(CBytes& out, const XmInstrument& inst) {
    const XmSample& s = inst.sample;
    out.U32(263);  // instrument header size as FastTracker 2 writes it
    out.Text(inst.sName, 22);
    out.U8(0);     // type
    out.U16(1);    // one sample
    out.U32(40);   // sample header size
    out.Zeros(96); // every key plays sample 0
    const size_t uPoints = std::min<size_t>(12, inst.volumeEnvelope.size());
    for (size_t i = 0; i < 12; ++i) {
        out.U16(i < uPoints ? inst.volumeEnvelope[i].uTick : 0);
        out.U16(i < uPoints ? inst.volumeEnvelope[i].uValue : 0);
    }
    out.Zeros(48);  // panning envelope unused
    out.U8(static_cast<uint32_t>(uPoints));
    out.U8(0);
    out.U8(inst.iSustainPoint >= 0 ? static_cast<uint32_t>(inst.iSustainPoint) : 0);
    out.U8(0);  // volume loop start
    out.U8(0);  // volume loop end
    out.U8(0);
    out.U8(0);
    out.U8(0);
    uint8_t uVolType = 0;
    if (uPoints > 0) uVolType |= 1;
    if (uPoints > 0 && inst.iSustainPoint >= 0) uVolType |= 2;
    out.U8(uVolType);
    out.U8(0);  // panning envelope type
    out.U8(0);  // vibrato type: sine
    out.U8(0);  // vibrato sweep
    out.U8(inst.uVibratoDepth);
    out.U8(inst.uVibratoRate);
    out.U16(inst.uFadeout);
    out.Zeros(22);  // reserved

    const uint32_t uBytesPer = s.b16Bit ? 2 : 1;
    out.U32(static_cast<uint32_t>(s.data.size()) * uBytesPer);
    out.U32(s.uLoopStart * uBytesPer);
    out.U32(s.uLoopLength * uBytesPer);
    out.U8(s.uVolume);
    out.U8(static_cast<uint8_t>(s.iFinetune));
    uint8_t uType = s.uLoopLength > 0 ? 1 : 0;  // forward loop
    if (s.b16Bit) uType |= 0x10;
    out.U8(uType);
    out.U8(s.uPanning);
    out.U8(static_cast<uint8_t>(s.iRelativeNote));
    out.U8(0);
    out.Text(s.sName, 22);

    // Sample data as differences from the previous value.
    int iPrev = 0;
    for (int16_t x : s.data) {
        if (s.b16Bit) {
            out.U16(static_cast<uint16_t>(static_cast<int16_t>(x - iPrev)));
        } else {
            out.U8(static_cast<uint8_t>(static_cast<int8_t>(x - iPrev)));
        }
        iPrev = x;
    }
}

}  // namespace

std::vector<uint8_t> WriteXm(const XmModule& module) {
    CBytes out;
    out.Text("Extended Module: ", 17);
    out.Text(module.sName, 20);
    out.U8(0x1A);
    out.Text("Zorlith databuild", 20, ' ');
    out.U16(0x0104);
    out.U32(276);  // header size from this field on
    const size_t uOrders = std::min<size_t>(256, module.order.size());  // the order table holds 256
    out.U16(static_cast<uint32_t>(uOrders));
    out.U16(static_cast<uint32_t>(module.iRestart));
    out.U16(static_cast<uint32_t>(module.iChannels));
    out.U16(static_cast<uint32_t>(module.patterns.size()));
    out.U16(static_cast<uint32_t>(module.instruments.size()));
    out.U16(1);  // linear frequency table
    out.U16(static_cast<uint32_t>(module.iSpeed));
    out.U16(static_cast<uint32_t>(module.iBpm));
    for (size_t i = 0; i < 256; ++i) out.U8(i < uOrders ? module.order[i] : 0);

    for (const XmPattern& p : module.patterns) {
        const std::vector<uint8_t> packed = PackPattern(p, module.iChannels);
        out.U32(9);
        out.U8(0);
        out.U16(static_cast<uint32_t>(p.iRows));
        out.U16(static_cast<uint32_t>(packed.size()));
        out.v.insert(out.v.end(), packed.begin(), packed.end());
    }
    for (const XmInstrument& inst : module.instruments) WriteInstrument(out, inst);
    return out.v;
}

}  // namespace databuild
