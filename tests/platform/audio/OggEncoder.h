/*
 * Turns interleaved float samples into a complete Ogg Vorbis image in memory. The constructor
 * loads the encoder library and looks up each function by name; Encode returns an empty result
 * unless that worked, so callers check Ready first. Encode writes the three header packets, then
 * feeds the samples in pieces through analysis into packets, gathers the packets into pages and
 * appends the pages to the output. Encoder state is local to one call, so one object can encode
 * many streams, and chained files are made by joining results with different serial numbers.
 */
#pragma once
// Encodes test signals to Ogg Vorbis. The encoder library is loaded at run time
// because the game itself links only the decoder.
#include <dlfcn.h>
#include <vorbis/vorbisenc.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace soundtest {

class OggEncoder {
public:
    OggEncoder() {
        // RTLD_NOW resolves the library's symbols here, so an unusable library makes dlopen fail
        // instead of a later call.
        pLib = dlopen("libvorbisenc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!pLib) return;
        // The ogg_ functions belong to libogg, but dlsym also searches the libraries that the
        // opened one depends on. The chain stops at the first name not found and leaves later
        // pointers null, so they may be used only when bReady is true.
        bReady = Bind(infoInit, "vorbis_info_init") && Bind(encodeInitVbr, "vorbis_encode_init_vbr") &&
                 Bind(commentInit, "vorbis_comment_init") && Bind(analysisInit, "vorbis_analysis_init") &&
                 Bind(blockInit, "vorbis_block_init") && Bind(headerOut, "vorbis_analysis_headerout") &&
                 Bind(streamInit, "ogg_stream_init") && Bind(packetIn, "ogg_stream_packetin") &&
                 Bind(flush, "ogg_stream_flush") && Bind(pageOut, "ogg_stream_pageout") &&
                 Bind(analysisBuffer, "vorbis_analysis_buffer") && Bind(wrote, "vorbis_analysis_wrote") &&
                 Bind(blockOut, "vorbis_analysis_blockout") && Bind(analysis, "vorbis_analysis") &&
                 Bind(bitrateAdd, "vorbis_bitrate_addblock") && Bind(flushPacket, "vorbis_bitrate_flushpacket") &&
                 Bind(pageEos, "ogg_page_eos") && Bind(streamClear, "ogg_stream_clear") &&
                 Bind(blockClear, "vorbis_block_clear") && Bind(dspClear, "vorbis_dsp_clear") &&
                 Bind(commentClear, "vorbis_comment_clear") && Bind(infoClear, "vorbis_info_clear");
    }
    ~OggEncoder() {
        if (pLib) dlclose(pLib);
    }
    // A copy would close the same library handle a second time.
    OggEncoder(const OggEncoder&) = delete;
    OggEncoder& operator=(const OggEncoder&) = delete;

    bool Ready() const { return bReady; }

    // Interleaved samples in -1..1; empty when encoding fails.
    std::vector<uint8_t> Encode(const std::vector<float>& samples, int channels, int rate, int serial = 1234) {
        std::vector<uint8_t> out;
        if (!bReady) return out;
        vorbis_info vi;
        vorbis_comment vc;
        vorbis_dsp_state vd;
        vorbis_block vb;
        ogg_stream_state os;
        ogg_page og;
        ogg_packet op;
        infoInit(&vi);
        // Fails for channel counts or rates the encoder has no mode for. Nothing but vi is set up
        // yet, so nothing else is cleared.
        if (encodeInitVbr(&vi, channels, rate, 0.4f) != 0) {
            infoClear(&vi);
            return out;
        }
        commentInit(&vc);
        analysisInit(&vd, &vi);
        blockInit(&vd, &vb);
        streamInit(&os, serial);
        ogg_packet header, comments, codebooks;
        headerOut(&vd, &vc, &header, &comments, &codebooks);
        // Vorbis requires these three packets first and in this order. The flush after them ends
        // their last page early, so that audio data starts on a new page.
        packetIn(&os, &header);
        packetIn(&os, &comments);
        packetIn(&os, &codebooks);
        while (flush(&os, &og) != 0) Append(out, og);

        const size_t frames = samples.size() / static_cast<size_t>(channels);
        size_t done = 0;
        bool eos = false;
        while (!eos) {
            // 4410 frames go in as four pieces of 1024 and one of 314; a further round with 0 then
            // tells the encoder that the input has ended.
            const size_t chunk = frames - done < 1024 ? frames - done : 1024;
            if (chunk > 0) {
                float** buffer = analysisBuffer(&vd, static_cast<int>(chunk));
                for (size_t f = 0; f < chunk; ++f) {
                    // The encoder wants one array per channel, so the interleaved samples are
                    // split up.
                    for (int c = 0; c < channels; ++c) buffer[c][f] = samples[(done + f) * channels + c];
                }
            }
            wrote(&vd, static_cast<int>(chunk));  // 0 marks the end of the input
            done += chunk;
            // One write may complete no block or several, as the encoder holds samples back until
            // it has enough for a block.
            while (blockOut(&vd, &vb) == 1) {
                // The packet argument is null because the packets come from the bitrate manager,
                // through flushPacket below.
                analysis(&vb, nullptr);
                bitrateAdd(&vb);
                while (flushPacket(&vd, &op)) {
                    packetIn(&os, &op);
                    // pageOut gives a page only once enough data has gathered or the stream has
                    // ended, so most packets add nothing to the output at once.
                    while (!eos && pageOut(&os, &og) != 0) {
                        Append(out, og);
                        if (pageEos(&og)) eos = true;
                    }
                }
            }
            // Ends the loop even if no page carried the end mark; otherwise it would go on writing
            // 0 for ever.
            if (chunk == 0 && !eos) {  // nothing more will come
                while (flush(&os, &og) != 0) Append(out, og);
                eos = true;
            }
        }
        // The block refers to the analysis state and that state to vi, so they are cleared in the
        // reverse order of their set-up.
        streamClear(&os);
        blockClear(&vb);
        dspClear(&vd);
        commentClear(&vc);
        infoClear(&vi);
        return out;
    }

private:
    // F is deduced from the member's type, so calls are checked against the Vorbis headers. The
    // compiler cannot check that the name belongs to that member.
    template <typename F>
    bool Bind(F*& fn, const char* name) {
        fn = reinterpret_cast<F*>(dlsym(pLib, name));
        return fn != nullptr;
    }
    // A page's header and body lie in separate buffers owned by the stream, so both are copied
    // before the next page is asked for.
    static void Append(std::vector<uint8_t>& out, const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    void* pLib = nullptr;
    bool bReady = false;
    // decltype takes just the type from the declaration, so these members create no link-time need
    // for the functions.
    decltype(vorbis_info_init)* infoInit = nullptr;
    decltype(vorbis_encode_init_vbr)* encodeInitVbr = nullptr;
    decltype(vorbis_comment_init)* commentInit = nullptr;
    decltype(vorbis_analysis_init)* analysisInit = nullptr;
    decltype(vorbis_block_init)* blockInit = nullptr;
    decltype(vorbis_analysis_headerout)* headerOut = nullptr;
    decltype(ogg_stream_init)* streamInit = nullptr;
    decltype(ogg_stream_packetin)* packetIn = nullptr;
    decltype(ogg_stream_flush)* flush = nullptr;
    decltype(ogg_stream_pageout)* pageOut = nullptr;
    decltype(vorbis_analysis_buffer)* analysisBuffer = nullptr;
    decltype(vorbis_analysis_wrote)* wrote = nullptr;
    decltype(vorbis_analysis_blockout)* blockOut = nullptr;
    decltype(vorbis_analysis)* analysis = nullptr;
    decltype(vorbis_bitrate_addblock)* bitrateAdd = nullptr;
    decltype(vorbis_bitrate_flushpacket)* flushPacket = nullptr;
    decltype(ogg_page_eos)* pageEos = nullptr;
    decltype(ogg_stream_clear)* streamClear = nullptr;
    decltype(vorbis_block_clear)* blockClear = nullptr;
    decltype(vorbis_dsp_clear)* dspClear = nullptr;
    decltype(vorbis_comment_clear)* commentClear = nullptr;
    decltype(vorbis_info_clear)* infoClear = nullptr;
};

}  // namespace soundtest
