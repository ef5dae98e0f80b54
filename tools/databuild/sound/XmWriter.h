#pragma once
// Writer for FastTracker 2 extended modules (".xm", version 0x0104).
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct XmCell {
    uint8_t uNote = 0;        // 1..96 (1 = C-0), 97 = key off, 0 = none
    uint8_t uInstrument = 0;  // 1-based, 0 = none
    uint8_t uVolume = 0;      // volume column: 0x10..0x50 sets volume 0..64, 0 = none
    uint8_t uEffect = 0;
    uint8_t uParam = 0;
};

struct XmPattern {
    int iRows = 64;
    std::vector<XmCell> cells;  // iRows x channel count, row-major
};

struct XmEnvelopePoint {
    uint16_t uTick = 0;
    uint16_t uValue = 0;  // 0..64
};

struct XmSample {
    std::string sName;
    bool b16Bit = true;
    std::vector<int16_t> data;  // sample values; 8-bit samples use -128..127
    uint32_t uLoopStart = 0;    // in samples
    uint32_t uLoopLength = 0;   // in samples; 0 = no loop
    uint8_t uVolume = 64;
    int8_t iFinetune = 0;
    uint8_t uPanning = 128;
    int8_t iRelativeNote = 0;
};

struct XmInstrument {
    std::string sName;
    XmSample sample;  // one sample over the whole keyboard
    std::vector<XmEnvelopePoint> volumeEnvelope;  // up to 12 points; empty = off
    int iSustainPoint = -1;                       // -1 = no sustain
    uint16_t uFadeout = 0;
    uint8_t uVibratoDepth = 0;
    uint8_t uVibratoRate = 0;
};

struct XmModule {
    std::string sName;
    int iChannels = 8;
    int iRestart = 0;            // order position the song jumps back to at its end
    int iSpeed = 6;              // ticks per row
    int iBpm = 125;
    std::vector<uint8_t> order;  // pattern numbers
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The module as file bytes: header, packed patterns, instruments with
// delta-encoded samples. Linear frequency table.
std::vector<uint8_t> WriteXm(const XmModule& module);

}  // namespace databuild
