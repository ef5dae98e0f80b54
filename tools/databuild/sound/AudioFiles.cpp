/*
 * Turns a mono float signal into the bytes of a WAV or Ogg Vorbis file, held in memory. Samples
 * outside -1 to 1 are clamped in both formats. EncodeWav writes a fixed 44-byte header and then
 * 16-bit samples, while EncodeOgg feeds the signal to libvorbis in chunks and collects the pages
 * libogg hands back.
 */
#include "tools/databuild/sound/AudioFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace databuild {

namespace {
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
// Copies the page at once, because its header and body point into memory owned by the stream and
// are valid only until the next libogg call.
void PutPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

int16_t ToPcm16(float f) {
    const float c = std::clamp(f, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(c * 32767.0f));
}

std::vector<uint8_t> EncodeWav(const synth::Signal& s, int iRate) {
    const uint32_t uData = static_cast<uint32_t>(s.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + uData);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte tag and length: 44 - 8 = 36. With 100 samples, uData
    // is 200, this field 236 and the file 244 bytes.
    PutU32(out, 36 + uData);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);                              // PCM
    PutU16(out, 1);                              // mono
    PutU32(out, static_cast<uint32_t>(iRate));
    PutU32(out, static_cast<uint32_t>(iRate) * 2);  // bytes per second
    PutU16(out, 2);                              // block align
    PutU16(out, 16);                             // bits per sample
    PutTag(out, "data");
    PutU32(out, uData);
    for (float f : s) PutU16(out, static_cast<uint16_t>(ToPcm16(f)));
    return out;
}

// Returns an empty vector when libvorbis rejects the rate or quality. iSerial becomes the stream's
// serial number, which is carried in each page.
std::vector<uint8_t> EncodeOgg(const synth::Signal& s, int iRate, float fQuality, int iSerial) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, iRate, fQuality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, iSerial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    // The three header packets must come first and in this order. Flushing them afterwards ends
    // the page, so audio data starts on a fresh one as Vorbis requires.
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) PutPage(out, page);

    const size_t kChunk = 1024;
    size_t uPos = 0;
    bool bEnd = false;
    while (!bEnd) {
        const size_t n = std::min(kChunk, s.size() - uPos);
        if (n == 0) {
            // Zero samples tells the encoder that the signal has ended; it then releases its last
            // blocks and marks the final packet. An empty signal gets here on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** ppBuffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) ppBuffer[0][i] = std::clamp(s[uPos + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            uPos += n;
        }
        // Drains everything the encoder has ready before more samples go in: blocks become
        // packets, and packets become pages once enough data has gathered. A chunk may yield no
        // block at all.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    PutPage(out, page);
                    if (ogg_page_eos(&page)) bEnd = true;
                }
            }
        }
        // Guarantees that the loop ends even if no page with the end mark appeared after the final
        // drain.
        if (n == 0 && !bEnd) {
            // All blocks are out; flush what is left of the last page.
            while (ogg_stream_flush(&os, &page) != 0) PutPage(out, page);
            bEnd = true;
        }
    }
    // Cleared in reverse order of set-up; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace databuild
