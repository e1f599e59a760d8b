// The seventeen sound effects, synthesised from oscillators, seeded noise, envelopes and filters.
// The loudness of each is set by hand against the others: the sounds that fire hundreds of times a
// minute (shots, pickups, hit ticks) are soft and short, the rare events are full and long.
#include "audio.h"
#include "audio_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace audiogen {
namespace {

constexpr double pi = 3.14159265358979323846;
// Held as a double so that i / sr gives seconds with a fraction; dividing by the integer rate
// would give whole seconds.
constexpr double sr = wavSampleRate;

// xorshift32: the same noise on every run, so two runs write the same bytes.
struct Noise {
    // Must not start at zero: the shifts would then leave it at zero and every draw would be -1.
    // Each generator here gets its own nonzero seed.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the nonzero 32-bit states onto values strictly between -1 and 1.
        return state / 2147483648.0 - 1.0;
    }
};

// One-pole filter whose memory is y. Both low() and high() advance it, so a filter serves one
// stream and is called once per sample.
struct OnePole {
    double a = 0, y = 0;
    // The share of the gap to the input closed on each sample: 2500 Hz gives about 0.30. Until
    // this is called a is 0 and low() stays silent.
    void setCutoff(double hz) { a = 1.0 - std::exp(-2.0 * pi * hz / sr); }
    double low(double x) { return y += a * (x - y); }
    double high(double x) { return x - low(x); }
};

// State-variable filter: cutoff can move every sample, which the sweeps need.
struct Svf {
    double low = 0, band = 0;
    double q = 1.0;
    void run(double x, double hz) {
        // The cutoff is capped at 8820 Hz, which keeps f below about 1.18, because this update
        // loses stability as f grows.
        double f = 2.0 * std::sin(pi * std::min(hz, sr * 0.2) / sr);
        // The order matters: high is taken from the previous low and band, then band moves, then
        // low follows the new band. A larger q damps band less and so rings more.
        double high = x - low - band / q;
        band += f * high;
        low += f * band;
    }
};

using Samples = std::vector<double>;

// The length is cut to whole samples: 0.035 s is 1543.5 samples and gives 1543.
Samples make(double seconds) { return Samples(static_cast<size_t>(seconds * sr), 0.0); }

// Falls from 1 at t = 0 to about 0.37 after tau seconds. A note that starts later passes the time
// since its own start.
double decay(double t, double tau) { return std::exp(-t / tau); }

// A fast attack keeps every effect free of a click at its start.
double attack(double t, double seconds) { return t >= seconds ? 1.0 : t / seconds; }

// Phase counts cycles, not radians, and may grow without limit. The wave is -1 at 0, 0 at 0.25 and
// 1 at 0.5.
double triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

// A square softened by keeping only its first few odd harmonics: no aliasing, no harsh edge.
double softSquare(double phase, int harmonics) {
    // The loop takes exactly the requested number of odd harmonics: 3 gives k = 1, 3 and 5. The
    // 4/pi factor brings the flat parts close to 1.
    double v = 0;
    for (int k = 1; k <= harmonics * 2; k += 2)
        v += std::sin(2.0 * pi * k * phase) / k;
    return v * 4.0 / pi;
}

// Glides by equal ratios, as pitch is heard: halfway from 620 to 320 is about 445, not 470. Both
// ends must be positive. Past x = 1 the value holds at the end.
double lerpExp(double from, double to, double x) { return from * std::pow(to / from, std::min(1.0, x)); }

Samples playerShot() {
    Samples s = make(0.08);
    Noise n(11);
    OnePole lp;
    lp.setCutoff(2500);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // The phase is summed sample by sample because the pitch moves; multiplying the current
        // pitch by t would bend the glide. The other gliding effects do the same.
        ph += lerpExp(620, 320, t / 0.06) / sr;
        double body = std::sin(2 * pi * ph) * decay(t, 0.018);
        double puff = lp.low(n.next()) * decay(t, 0.012);
        s[i] = (0.7 * body + 0.5 * puff) * attack(t, 0.002);
    }
    return s;
}

Samples enemyShot() {
    Samples s = make(0.11);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        ph += lerpExp(1500, 760, t / 0.05) / sr;
        // Mostly sine with a little third harmonic: clear, but nothing that grates on repetition.
        double tone = std::sin(2 * pi * ph) + 0.15 * std::sin(6 * pi * ph);
        s[i] = tone * decay(t, 0.028) * attack(t, 0.003);
    }
    return s;
}

Samples hitTick() {
    Samples s = make(0.035);
    Noise n(23);
    OnePole hp;
    hp.setCutoff(3000);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        ph += 2600 / sr;
        // The noise dies faster than the tone, so the high-passed click is heard first and a brief
        // 2600 Hz ping remains.
        s[i] = (0.6 * std::sin(2 * pi * ph) * decay(t, 0.006) + 0.5 * hp.high(n.next()) * decay(t, 0.004)) *
               attack(t, 0.0008);
    }
    return s;
}

Samples enemyKill() {
    Samples s = make(0.22);
    Noise n(37);
    Svf f;
    f.q = 2.5;
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // The noise band sweeps down from 7000 to 900 Hz in 0.15 s while the triangle pop drops
        // under it.
        f.run(n.next(), lerpExp(7000, 900, t / 0.15));
        ph += lerpExp(900, 180, t / 0.08) / sr;
        double pop = triangle(ph) * decay(t, 0.03);
        s[i] = (0.8 * f.band * decay(t, 0.06) + 0.5 * pop) * attack(t, 0.001);
    }
    return s;
}

Samples bossExplosion() {
    Samples s = make(2.4);
    // Crackle has its own generator because it is drawn once or twice per sample; sharing n would
    // let each spark shift the noise that feeds the filters.
    Noise n(41), crackle(43);
    Svf f;
    f.q = 0.8;
    OnePole rumble;
    rumble.setCutoff(140);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // One draw feeds both the sweeping filter and the rumble, so the two layers come from the
        // same noise.
        double x = n.next();
        f.run(x, lerpExp(4200, 160, t / 1.4));
        ph += lerpExp(95, 28, t / 0.7) / sr;
        double thump = std::sin(2 * pi * ph) * decay(t, 0.35);
        double spark = 0;
        // Draws are spread evenly from -1 to 1, so the threshold sets the spark rate: about 77 a
        // second at the start, when it is 0.9965, thinning towards 33 a second as it nears 0.9985.
        if (crackle.next() > 0.9985 - 0.002 * decay(t, 0.4))
            spark = crackle.next() * decay(t, 0.5);
        double low = rumble.low(x) * 3.0 * decay(t, 0.9);
        s[i] = (0.8 * f.low * decay(t, 0.6) + 0.9 * thump + 0.4 * low + 0.6 * spark) * attack(t, 0.002);
    }
    return s;
}

Samples coin() {
    Samples s = make(0.32);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        bool second = t >= 0.055;
        // The same phase runs on through the change of note, so the waveform does not jump as the
        // pitch rises.
        ph += (second ? 1318.5 : 987.8) / sr;
        double env = second ? decay(t - 0.055, 0.07) : 0.8;
        s[i] = softSquare(ph, 3) * env * attack(t, 0.002);
    }
    return s;
}

Samples powerUp() {
    static const double notes[] = {523.3, 659.3, 784.0, 1046.5, 1318.5, 1568.0};
    Samples s = make(0.95);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // Notes last 55 ms each and the last is held: t = 0.12 gives step 2, and anything from
        // 0.275 s on stays at step 5, inside the table.
        int step = std::min(5, static_cast<int>(t / 0.055));
        // Time since the last note began, zero before that. It starts both the vibrato and the
        // fade from their beginning.
        double held = std::max(0.0, t - 5 * 0.055);
        double vib = step == 5 ? 1.0 + 0.008 * std::sin(2 * pi * 6.0 * held) : 1.0;
        ph += notes[step] * vib / sr;
        double env = step < 5 ? 0.8 : 0.8 * decay(held, 0.22);
        s[i] = (0.6 * softSquare(ph, 4) + 0.4 * triangle(ph * 2)) * env * attack(t, 0.002);
    }
    return s;
}

Samples menuCursor() {
    Samples s = make(0.06);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        ph += 1046.5 / sr;
        s[i] = (0.7 * std::sin(2 * pi * ph) + 0.3 * triangle(2 * ph)) * decay(t, 0.015) * attack(t, 0.001);
    }
    return s;
}

Samples menuConfirm() {
    Samples s = make(0.42);
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        bool second = t >= 0.07;
        ph += (second ? 1760.0 : 880.0) / sr;
        // The first note has faded to about a quarter by 0.07 s, then the envelope restarts at 1
        // for the note an octave higher.
        double env = second ? decay(t - 0.07, 0.1) : decay(t, 0.05);
        s[i] = (std::sin(2 * pi * ph) + 0.3 * std::sin(4 * pi * ph) + 0.1 * std::sin(6 * pi * ph)) * env *
               attack(t, 0.001);
    }
    return s;
}

Samples paperSlide() {
    Samples s = make(0.4);
    Noise n(59), flutter(61);
    Svf f;
    f.q = 1.2;
    OnePole wobble;
    wobble.setCutoff(40);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        f.run(n.next(), 2800 + 1800 * t / 0.4);
        // Low-passing at 40 Hz leaves little of the noise, so it is boosted by 4 first; the result
        // drifts the loudness around 0.75.
        double grain = 0.75 + 0.25 * wobble.low(flutter.next() * 4.0);
        // Half a sine over the whole length, squared below, starts from zero with no slope, so
        // this effect needs no attack().
        double env = std::sin(pi * std::min(1.0, t / 0.4));
        s[i] = f.band * grain * env * env;
    }
    return s;
}

Samples laserCharge() {
    Samples s = make(1.0);
    Svf f;
    f.q = 4.0;
    double ph = 0, buzz = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        double pitch = lerpExp(180, 1400, t / 0.7);
        ph += pitch / sr;
        buzz += 60 / sr;
        // A saw built from its harmonics below 16 kHz: a plain ramp would fold back into whistles.
        double saw = 0;
        // The number of harmonics shrinks as the pitch climbs: the cap of 24 applies at 180 Hz,
        // but only 11 fit below 16 kHz at 1400 Hz.
        for (int k = 1; k * pitch < 16000.0 && k <= 24; ++k)
            saw += std::sin(2 * pi * k * ph) / k;
        // The resonance follows the third harmonic, so the tone colour stays with the pitch as it
        // rises.
        f.run(saw, pitch * 3.0);
        // Because the rate is multiplied by t, the tremolo really speeds up as 8 + 40t: from 8 Hz
        // at the start to 36 Hz at 0.7 s.
        double tremolo = 0.75 + 0.25 * std::sin(2 * pi * (8 + 20 * t) * t);
        // Both halves meet at 1 when t = 0.7, so the swell turns into the fade without a step.
        double env = t < 0.7 ? 0.3 + t : decay(t - 0.7, 0.12);
        s[i] = (0.8 * f.band + 0.2 * std::sin(2 * pi * buzz)) * tremolo * env * attack(t, 0.004);
    }
    return s;
}

Samples lightning() {
    Samples s = make(1.8);
    Noise n(71), bursts(73);
    OnePole hp, lp;
    hp.setCutoff(1800);
    lp.setCutoff(300);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        double x = n.next();
        double crack = hp.high(x) * decay(t, 0.025);
        // Secondary crackles: the discharge branching for a moment after the first strike.
        double branch = 0;
        double phase = std::fmod(t, 0.045);
        // Gives 6 ms windows every 45 ms, eight in all before 0.35 s. Inside a window about 65% of
        // the samples pass the random gate, which makes the crackle ragged.
        if (t < 0.35 && phase < 0.006 && bursts.next() > -0.3)
            branch = x * decay(phase, 0.002) * decay(t, 0.15);
        double rumble = lp.low(x) * 2.5 * decay(t, 0.6) * attack(t, 0.05);
        s[i] = (crack + 0.7 * branch + 0.8 * rumble) * attack(t, 0.0005);
    }
    return s;
}

Samples bigDrum() {
    Samples s = make(1.1);
    Noise n(83);
    OnePole lp;
    lp.setCutoff(900);
    double ph = 0, ph2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        double f0 = lerpExp(120, 52, t / 0.25);
        ph += f0 / sr;
        // The second partial sits at 1.58 times the first, not a whole multiple, and fades sooner,
        // which gives the drum's strike its colour without a clear second note.
        ph2 += f0 * 1.58 / sr;
        double body = std::sin(2 * pi * ph) * decay(t, 0.32) + 0.35 * std::sin(2 * pi * ph2) * decay(t, 0.12);
        double skin = lp.low(n.next()) * decay(t, 0.02);
        s[i] = (body + 0.8 * skin) * attack(t, 0.001);
    }
    return s;
}

Samples warp() {
    Samples s = make(1.0);
    double ph = 0, mod = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // Rises to 1500 Hz at 0.45 s and falls to 300 Hz by the end; both branches give 1500 at
        // the join.
        double carrier = t < 0.45 ? lerpExp(220, 1500, t / 0.45) : lerpExp(1500, 300, (t - 0.45) / 0.55);
        mod += carrier * 0.5 / sr;
        ph += carrier / sr;
        // The modulator runs at half the carrier's pitch. Its depth swings between 0 and 2 radians
        // seven times a second.
        double fm =
            std::sin(2 * pi * ph + 2.0 * std::sin(2 * pi * mod) * (0.5 + 0.5 * std::sin(2 * pi * 7 * t)));
        double env = std::sin(pi * t / 1.0);
        s[i] = fm * env * env;
    }
    return s;
}

Samples metalClash() {
    // Each row holds a frequency in Hz, a level and a decay time in seconds. These pitches never
    // move, so the sum below uses frequency times t directly, with no running phase.
    static const double partials[][3] = {{523, 0.9, 0.6},   {1234, 0.7, 0.45},  {1871, 0.6, 0.3},
                                         {2650, 0.5, 0.22}, {3411, 0.35, 0.15}, {4987, 0.25, 0.08},
                                         {796, 0.5, 0.5}};
    Samples s = make(1.4);
    Noise n(97);
    OnePole hp;
    hp.setCutoff(2500);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        double v = 0;
        for (const auto &p : partials)
            v += p[1] * std::sin(2 * pi * p[0] * t) * decay(t, p[2]);
        s[i] = (0.35 * v + 0.8 * hp.high(n.next()) * decay(t, 0.03)) * attack(t, 0.0005);
    }
    return s;
}

Samples playerDeath() {
    Samples s = make(1.1);
    Noise n(101);
    Svf f;
    f.q = 1.5;
    double ph = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        // An 11 Hz wobble of 3% either way rides on the fall from 1100 to 70 Hz.
        double pitch = lerpExp(1100, 70, t / 0.9) * (1.0 + 0.03 * std::sin(2 * pi * 11 * t));
        ph += pitch / sr;
        double tone = softSquare(ph, 5);
        f.run(n.next(), lerpExp(6000, 400, t / 0.5));
        s[i] = (0.55 * tone * decay(t, 0.45) + 0.6 * f.low * decay(t, 0.15)) * attack(t, 0.001);
    }
    return s;
}

Samples chargeEcho() {
    Samples s = make(1.3);
    double ph1 = 0, ph2 = 0;
    Samples dry(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / sr;
        ph1 += lerpExp(660, 990, t / 0.25) / sr;
        // Starts and ends at 1.5 times the first tone, so the two glide up together a fifth apart.
        ph2 += lerpExp(990, 1485, t / 0.25) / sr;
        double env = t < 0.25 ? t / 0.25 : decay(t - 0.25, 0.08);
        dry[i] = (std::sin(2 * pi * ph1) + 0.5 * std::sin(2 * pi * ph2)) * env;
    }
    // Echoes, each a little darker: the burst ringing away through the field.
    size_t delay = static_cast<size_t>(0.11 * sr);
    OnePole lp;
    lp.setCutoff(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        // Reads back the finished output, not dry, so echoes feed further echoes: before filtering
        // they scale as 0.55, 0.30, 0.17. The loop must run forwards so that the earlier sample is
        // already there.
        double fed = i >= delay ? s[i - delay] : 0.0;
        s[i] = dry[i] + 0.55 * lp.low(fed);
    }
    return s;
}

struct Effect {
    const char *file;
    Samples (*make)();
    double peak; // relative loudness of the effect, of full scale
};

// One file is written per row, in this order. The peak applies after scaling, so the levels inside
// a synthesis function set only the balance between its layers.
const Effect effects[] = {
    {"tm2_bom002.wav", bossExplosion, 0.89},
    {"tm2_coin000.wav", coin, 0.32},
    {"tm2_shoot002.wav", enemyShot, 0.30},
    {"tm2_shoot000.wav", playerShot, 0.30},
    {"tm2_shoot001.wav", hitTick, 0.28},
    {"tm2_death000.wav", playerDeath, 0.8},
    {"tm2_slash001.wav", enemyKill, 0.5},
    {"tm2_laser000.wav", laserCharge, 0.55},
    {"metal26_a.wav", metalClash, 0.65},
    {"tm2_power000.wav", powerUp, 0.6},
    {"eco00_r.wav", chargeEcho, 0.5},
    {"cursor33.wav", menuCursor, 0.45},
    {"cursor34.wav", menuConfirm, 0.55},
    {"paper01.wav", paperSlide, 0.5},
    {"tm2_lightning000.wav", lightning, 0.85},
    {"don20.wav", bigDrum, 0.89},
    {"warp02.wav", warp, 0.6},
};

// Scale to the effect's peak and fade the last few milliseconds so no effect ends on a step.
std::vector<int16_t> finish(const Samples &s, double peak) {
    // The tiny starting value keeps an all-zero effect from dividing by zero below.
    double top = 1e-9;
    for (double v : s)
        top = std::max(top, std::fabs(v));
    size_t fade = std::min(s.size(), static_cast<size_t>(0.005 * sr));
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double g = peak / top;
        // Counts down to 1 on the last sample, whose gain becomes 0. With a fade of 220 samples,
        // the first faded one gets 219/220. The min above keeps the fade within a shorter sound.
        size_t left = s.size() - i;
        if (left <= fade)
            g *= static_cast<double>(left - 1) / fade;
        // Clamping before the cast keeps rounding excess inside the 16-bit range; a peak of 0.3
        // becomes 9830.
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(s[i] * g, -1.0, 1.0) * 32767.0));
    }
    return out;
}

} // namespace
} // namespace audiogen

bool generateSoundEffects(const std::string &outDir) {
    using namespace audiogen;
    std::filesystem::path dir = std::filesystem::path(outDir) / "se";
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "veskaria-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    for (const Effect &e : effects) {
        std::string path = (dir / e.file).string();
        // Stops at the first failure, leaving the files already written. writeWav prints the
        // reason itself.
        if (!writeWav(path, finish(e.make(), e.peak), 1))
            return false;
    }
    return true;
}
