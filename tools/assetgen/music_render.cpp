// Renders the composed tracks with FluidSynth and Debian's General MIDI sound font and encodes them
// as Ogg Vorbis. Every track must loop without a click: the loop body is rendered as its second pass,
// after the last seconds of a first pass, so the release and reverb of the body's end already ring
// into its start exactly as they will when the game jumps back to the loop start.
#include "audio.h"
#include "music_song.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace audiogen {
namespace {

const char *const soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t n = 0) : left(n), right(n) {}
    size_t size() const { return left.size(); }
};

class Synth {
  public:
    bool open() {
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
        fluid_settings_setint(settings, "synth.polyphony", 512);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        // The chorus runs a free oscillator that would differ between the two sides of the loop seam.
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setint(settings, "synth.reverb.active", 1);
        fluid_settings_setnum(settings, "synth.reverb.room-size", 0.62);
        fluid_settings_setnum(settings, "synth.reverb.damp", 0.35);
        fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
        fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
        fluid_settings_setnum(settings, "synth.gain", 0.25);
        synth = new_fluid_synth(settings);
        if (!synth) {
            std::fprintf(stderr, "veskaria-assetgen: cannot start the FluidSynth synthesiser\n");
            return false;
        }
        if (fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
            std::fprintf(stderr,
                         "veskaria-assetgen: cannot load the sound font %s (package fluid-soundfont-gm)\n",
                         soundFont);
            return false;
        }
        return true;
    }
    ~Synth() {
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }

    // Plays the notes (times relative to the start of this render) into a fresh buffer of `length`.
    Stereo render(const Score &score, std::vector<Note> notes, int64_t length) {
        // A reset silences the voices but leaves the reverb ringing with whatever was rendered last;
        // let it die away so no render starts with the tail of another.
        fluid_synth_system_reset(synth);
        std::vector<float> scratch(4096);
        for (int64_t done = 0; done < 8 * sampleRate; done += 4096)
            fluid_synth_write_float(synth, 4096, scratch.data(), 0, 1, scratch.data(), 0, 1);
        for (int ch = 0; ch < 16; ++ch) {
            const ChannelSetup &c = score.channels[ch];
            if (c.program < 0)
                continue;
            fluid_synth_bank_select(synth, ch, c.bank);
            fluid_synth_program_change(synth, ch, c.program);
            fluid_synth_cc(synth, ch, 7, c.volume);
            fluid_synth_cc(synth, ch, 10, c.pan);
            fluid_synth_cc(synth, ch, 91, c.reverb);
            fluid_synth_cc(synth, ch, 93, 0);
        }
        struct Event {
            int64_t at;
            bool on;
            int channel, key, velocity;
        };
        std::vector<Event> events;
        for (const Note &n : notes) {
            events.push_back({n.start, true, n.channel, n.key, n.velocity});
            events.push_back({n.start + n.length, false, n.channel, n.key, 0});
        }
        // Releases before attacks at the same instant, so a repeated key starts a fresh note.
        std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
            return a.at != b.at ? a.at < b.at : a.on < b.on;
        });
        // Whole 64-sample blocks only, so no half-used block of this render leaks into the next one.
        const int64_t wanted = length;
        length = (length + 63) / 64 * 64;
        Stereo out(static_cast<size_t>(length));
        int64_t pos = 0;
        auto advance = [&](int64_t to) {
            while (pos < to) {
                int n = static_cast<int>(std::min<int64_t>(to - pos, 1 << 16));
                fluid_synth_write_float(synth, n, out.left.data(), static_cast<int>(pos), 1, out.right.data(),
                                        static_cast<int>(pos), 1);
                pos += n;
            }
        };
        for (const Event &e : events) {
            if (e.at >= length)
                break;
            advance(std::max<int64_t>(e.at, 0));
            if (e.on)
                fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth, e.channel, e.key);
        }
        advance(length);
        out.left.resize(static_cast<size_t>(wanted));
        out.right.resize(static_cast<size_t>(wanted));
        return out;
    }

  private:
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
};

// The file's samples: the intro as played, then the loop body's second pass.
//
// The second pass starts with the release and reverb tail of the first, as every loop will. The
// synthesiser's reverb modulates its delay lines with a free-running oscillator, though, so the tail
// that rings into a third pass is not bit-identical to the one in the second: the start of the body is
// therefore crossfaded from the third pass (which continues the end of the file exactly) into the
// second. The notes of both are the same to the sample, only the reverb's shimmer differs.
Stereo renderTrack(Synth &synth, const Score &score) {
    const int64_t intro = score.introSamples, body = score.bodySamples;
    const int64_t window = std::min<int64_t>(body, 6 * sampleRate / 64 * 64);
    const int64_t fade = std::min<int64_t>(body, 16384);

    std::vector<Note> loop;
    for (Note n : score.body) {
        // The end of the first pass: enough for every release and the reverb to reach the seam.
        if (n.start + n.length > body - window) {
            Note first = n;
            first.start = n.start - body + window;
            if (first.start < 0)
                first.length += first.start, first.start = 0;
            loop.push_back(first);
        }
        if (n.start < fade) {
            Note third = n;
            third.start += window + body;
            loop.push_back(third);
        }
        n.start += window;
        loop.push_back(n);
    }
    Stereo pass = synth.render(score, loop, window + body + fade);

    Stereo out(static_cast<size_t>(intro + body));
    std::copy(pass.left.begin() + window, pass.left.begin() + window + body, out.left.begin() + intro);
    std::copy(pass.right.begin() + window, pass.right.begin() + window + body, out.right.begin() + intro);
    for (int64_t i = 0; i < fade; ++i) {
        float w = static_cast<float>((i + 0.5) / fade);
        out.left[intro + i] = (1 - w) * pass.left[window + body + i] + w * pass.left[window + i];
        out.right[intro + i] = (1 - w) * pass.right[window + body + i] + w * pass.right[window + i];
    }
    if (intro == 0) {
        // A track that loops to its start is also first heard from its start, out of silence, and
        // its first sample carries the ringing of its own end. Begin the file at the quietest moment
        // before the first notes instead: turning the loop round keeps it seamless.
        size_t quietest = 0;
        for (size_t i = 0; i < static_cast<size_t>(std::min<int64_t>(onsetDelaySamples, body)); ++i)
            if (std::fabs(out.left[i]) + std::fabs(out.right[i]) <
                std::fabs(out.left[quietest]) + std::fabs(out.right[quietest]))
                quietest = i;
        std::rotate(out.left.begin(), out.left.begin() + quietest, out.left.end());
        std::rotate(out.right.begin(), out.right.begin() + quietest, out.right.end());
    }
    if (intro > 0) {
        Stereo head = synth.render(score, score.intro, intro + 1);
        std::copy(head.left.begin(), head.left.begin() + intro, out.left.begin());
        std::copy(head.right.begin(), head.right.begin() + intro, out.right.begin());
        // The body begins with its own end's tail rather than the intro's; bend the last moments of the
        // intro onto that value so the first pass into the loop is as smooth as every later one.
        float dl = out.left[intro] - head.left[intro], dr = out.right[intro] - head.right[intro];
        int64_t ramp = std::min<int64_t>(intro, sampleRate / 25);
        for (int64_t i = 0; i < ramp; ++i) {
            float w = static_cast<float>(i + 1) / ramp;
            out.left[intro - ramp + i] += dl * w;
            out.right[intro - ramp + i] += dr * w;
        }
    }
    return out;
}

// One loudness for every track, with the peaks kept clear of clipping after encoding.
void normalise(Stereo &s) {
    double sum = 0, peak = 1e-9;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
        peak = std::max({peak, double(std::fabs(s.left[i])), double(std::fabs(s.right[i]))});
    }
    double rms = std::sqrt(sum / (2.0 * std::max<size_t>(1, s.size())));
    double gain = std::min(0.14 / std::max(rms, 1e-9), 0.84 / peak);
    for (size_t i = 0; i < s.size(); ++i) {
        s.left[i] = static_cast<float>(s.left[i] * gain);
        s.right[i] = static_cast<float>(s.right[i] * gain);
    }
}

// The encoder is fed a little of the loop start after the end, then the stream is cut back to the true
// end by the last packet's granule position (the standard end trim): the final block is then coded
// with the music that really follows it, instead of silence, and the join stays as clean as the rest.
bool encodeOgg(const std::string &path, const Stereo &s, int64_t loopStart, const std::string &title,
               int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, sampleRate, 0.35f) != 0) {
        std::fprintf(stderr, "veskaria-assetgen: the Vorbis encoder refused its settings\n");
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ALBUM", "Veskaria");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    std::vector<unsigned char> bytes;
    ogg_page og;
    ogg_packet op, header, comments, codebooks;
    auto writePage = [&]() {
        bytes.insert(bytes.end(), og.header, og.header + og.header_len);
        bytes.insert(bytes.end(), og.body, og.body + og.body_len);
    };
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og))
        writePage();

    const ogg_int64_t end = static_cast<ogg_int64_t>(s.size());
    bool ended = false;
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                if (ended)
                    continue;
                if (op.granulepos >= end) {
                    op.granulepos = end;
                    op.e_o_s = 1;
                    ended = true;
                }
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    writePage();
            }
        }
    };
    const size_t chunk = 4096;
    const size_t runOn = std::min<size_t>(8192, s.size() - static_cast<size_t>(loopStart));
    for (size_t at = 0; at < s.size() + runOn; at += chunk) {
        int n = static_cast<int>(std::min(chunk, s.size() + runOn - at));
        float **buf = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) {
            size_t k = at + i < s.size() ? at + i : at + i - s.size() + static_cast<size_t>(loopStart);
            buf[0][i] = s.left[k];
            buf[1][i] = s.right[k];
        }
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og))
        writePage();

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);

    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "veskaria-assetgen: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        std::fprintf(stderr, "veskaria-assetgen: failed writing %s\n", path.c_str());
    return ok;
}

} // namespace
} // namespace audiogen

bool generateMusic(const std::string &outDir) {
    using namespace audiogen;
    auto began = std::chrono::steady_clock::now();
    std::filesystem::path dir = std::filesystem::path(outDir) / "music";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "veskaria-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::vector<Score> scores = composeAllTracks();

    // Two threads, each with its own synthesiser, the synthesiser and the encoder keeping one core busy.
    // The reverb's modulation keeps running from one render to the next, so which tracks a synthesiser
    // renders, and in which order, is fixed here rather than left to the threads' timing: the files come
    // out the same on every run. Longest first, each to the thread with less work so far.
    std::vector<int> order(scores.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    auto length = [&](int t) { return scores[t].introSamples + scores[t].bodySamples; };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return length(a) > length(b); });
    std::vector<int> share[2];
    int64_t work[2] = {0, 0};
    for (int t : order) {
        int k = work[1] < work[0] ? 1 : 0;
        share[k].push_back(t);
        work[k] += length(t);
    }
    std::atomic<bool> failed{false};
    auto worker = [&](const std::vector<int> &mine) {
        Synth synth;
        if (!synth.open()) {
            failed = true;
            return;
        }
        for (int index : mine) {
            if (failed)
                return;
            int track = index + 1;
            Stereo s = renderTrack(synth, scores[index]);
            normalise(s);
            char name[32];
            std::snprintf(name, sizeof name, "music%02d.ogg", track);
            if (!encodeOgg((dir / name).string(), s, scores[index].introSamples, scores[index].title,
                           0x56450000 + track))
                failed = true;
        }
    };
    std::thread second(worker, std::cref(share[1]));
    worker(share[0]);
    second.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!failed)
        std::printf("veskaria-assetgen: %zu music tracks in %.1f s\n", scores.size(), seconds);
    return !failed;
}
