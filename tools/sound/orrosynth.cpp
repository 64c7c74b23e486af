// orrosynth — the music and sound-effect generator of Orrowen.
//
// Usage: orrosynth OUTDIR
// Writes 16-bit WAV files to OUTDIR/bgm, OUTDIR/se and OUTDIR/voice
// (the voice part only holds the non-verbal cues: sighs and the howl).
// make_sounds.sh turns them into Ogg Vorbis.
//
// Everything is synthesised here from oscillators, noise and filters:
// no samples are read. Music is composed by a small rule-based composer
// (chord symbols per bar, motif-based melodies, accompaniment patterns,
// drum patterns), rendered with additive/FM/subtractive/plucked-string
// voices, a stereo reverb, and mastered to a common loudness. Looping
// pieces are rendered once with their tail and the tail is folded back
// onto the start, so the end flows into the beginning without a seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

using std::vector;
using std::string;

// Composes and renders each piece and cue in memory as floating-point samples, then writes it out.
// For music, a song function fills Layers recipes and calls Song::section, which turns chord
// symbols into calls to note() and drum(); these mix into a dry and a reverb-send buffer and log
// the same events for the MIDI score. Song::finish then adds reverb, folds or fades the tail,
// masters, and writes the .wav and .mid. Effects and voices use the simpler Mono buffer.
// Randomness comes from seeded generators drawn in call order, so one added or moved draw changes
// everything that follows it in that generator.
static const double SR = 44100.0;
static const double PI = 3.14159265358979323846;

// ---------------------------------------------------------------- basics

struct Rng {
    // The state must never be zero: the shifts and xors in next() would then return zero for ever.
    // The constructor checks this once, which is enough because a non-zero state never turns into
    // zero.
    uint64_t s;
    // The multiply and add spread small neighbouring seeds such as 11 and 22 over all 64 bits, and
    // the four discarded draws mix them further, so songs with close seeds do not begin alike.
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x2545F4914F6CDD1DULL) {
        if (!s) s = 1;
        for (int i = 0; i < 4; ++i) next();
    }
    uint64_t next() { s ^= s << 13; s ^= s >> 7; s ^= s << 17; return s; }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
    // in [0, 1) and never reaches 1, which below() relies on.
    double uni() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double sym() { return uni() * 2 - 1; }
    // Gives 0 to n-1. n must be positive, since the modulo divides by it; callers that pass the
    // size of a list must therefore have filled that list first.
    int below(int n) { return (int)(uni() * n) % n; }
};

enum FType { LP, HP, BP };
struct Biquad {
    // The default coefficients pass the input through unchanged until set() is called. z1 and z2
    // are the filter's memory; set() leaves them alone, so an instrument can retune the filter in
    // the middle of a note without restarting it.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void set(FType t, double f, double q) {
        // Keeps the corner between 10 Hz and 19845 Hz, just under half the sample rate. Callers
        // compute corners from pitch and velocity, and past half the rate the sine below would
        // turn negative and make the filter unstable.
        f = std::min(std::max(f, 10.0), SR * 0.45);
        double w = 2 * PI * f / SR, c = cos(w), s = sin(w), al = s / (2 * q);
        double a0 = 1 + al;
        // One minus cosine gives unity gain at zero frequency for the low-pass; the high-pass
        // mirrors it at half the sample rate. The band-pass has unity gain at its centre, so
        // raising q narrows it and makes noise passed through it quieter.
        if (t == LP) { b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; }
        else if (t == HP) { b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; }
        else { b0 = al; b1 = 0; b2 = -al; }
        // Everything is divided by a0 here so that run() needs no division. Both a1 and a2 are
        // stored normalised as well, with the sign that run() subtracts.
        b0 /= a0; b1 /= a0; b2 /= a0; a1 = -2 * c / a0; a2 = (1 - al) / a0;
    }
    double run(double x) {
        double y = b0 * x + z1;
        // z1 has to be updated before z2, because it takes the z2 left by the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePole {  // simple lowpass
    double a = 0, y = 0;
    void set(double f) { a = 1 - exp(-2 * PI * f / SR); }
    double run(double x) { y += a * (x - y); return y; }
};

// Note 69 is 440 Hz and each 12 steps double it, so 57 gives 220 Hz. Fractions are allowed; the
// chapter transition uses them to slide its chord into pitch.
static double mtof(double m) { return 440.0 * pow(2.0, (m - 69) / 12.0); }
static double dbToLin(double db) { return pow(10.0, db / 20.0); }

// polyBLEP band-limited oscillators
static double blep(double t, double dt) {
    // The correction is non-zero only within one sample step on either side of the wrap. Just
    // after it the value runs from -1 at t = 0 to 0 at t = dt; just before it, from 0 up to 1.
    // This rounds off the jump that would otherwise fold back as harsh overtones.
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}
struct Osc {
    // Phase in cycles, kept in [0, 1). It carries on from call to call, so the frequency may
    // change on every sample without a jump. Each waveform method advances it, so one Osc must
    // serve one voice and be called once per sample.
    double ph = 0;
    double saw(double f) {
        // The bare ramp jumps from 1 to -1 at the wrap. With the correction both sides meet at 0:
        // just before it 1 - 1, just after it -1 - (-1).
        double dt = f / SR, v = 2 * ph - 1 - blep(ph, dt);
        ph += dt; if (ph >= 1) ph -= 1;
        return v;
    }
    double pulse(double f, double pw) {
        double dt = f / SR;
        // A pulse has two jumps: up at phase 0 and down at phase pw. The second correction
        // therefore uses the phase measured from the falling edge, with 1 added first so that fmod
        // never sees a negative number.
        double v = (ph < pw ? 1 : -1) + blep(ph, dt) - blep(fmod(ph + 1 - pw, 1.0), dt);
        ph += dt; if (ph >= 1) ph -= 1;
        return v;
    }
    double sine(double f) {
        double v = sin(2 * PI * ph);
        ph += f / SR; if (ph >= 1) ph -= 1;
        return v;
    }
};

struct Stereo {
    // Both channels must have the same length, because size() reports only the left one and the
    // loops index both with it.
    vector<float> l, r;
    // Only ever grows the buffers and fills the new part with silence, so mixing can call it for
    // every note without losing what is already there.
    void need(size_t n) { if (l.size() < n) { l.resize(n, 0); r.resize(n, 0); } }
    size_t size() const { return l.size(); }
};

// Adds a mono sound at t0 seconds with equal-power panning. At pan 0 each side gets cos(45°) *
// 1.41421, about 1; at pan -1 the left gets 1.414 and the right nothing. Keep pan within -1 to 1,
// as beyond that one side's gain turns negative. A start before zero is moved to zero, and the
// buffer grows to fit the sound.
static void mixMono(Stereo& b, const vector<float>& s, double t0, double gain, double pan) {
    long st = std::max(0L, (long)llround(t0 * SR));
    b.need(st + s.size());
    double a = (pan + 1) * PI / 4, gl = cos(a) * 1.41421 * gain, gr = sin(a) * 1.41421 * gain;
    for (size_t i = 0; i < s.size(); ++i) { b.l[st + i] += s[i] * gl; b.r[st + i] += s[i] * gr; }
}

// ---------------------------------------------------------------- WAV out

static void writeWav(const string& path, const vector<float>& l, const vector<float>* r) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) { fprintf(stderr, "cannot write %s\n", path.c_str()); exit(1); }
    uint16_t ch = r ? 2 : 1;
    uint32_t n = l.size(), rate = (uint32_t)SR, bytes = n * ch * 2;
    auto u32 = [&](uint32_t v) { fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { fwrite(&v, 2, 1, f); };
    // The RIFF size counts all that follows its own field: 36 bytes of header plus the samples.
    // One second of stereo is 44100 * 2 * 2 = 176400 data bytes, so the field holds 176436.
    fwrite("RIFF", 1, 4, f); u32(36 + bytes); fwrite("WAVEfmt ", 1, 8, f);
    u32(16); u16(1); u16(ch); u32(rate); u32(rate * ch * 2); u16(ch * 2); u16(16);
    fwrite("data", 1, 4, f); u32(bytes);
    vector<int16_t> buf; buf.reserve(n * ch);
    for (uint32_t i = 0; i < n; ++i) {
        for (int c = 0; c < ch; ++c) {
            double v = c == 0 ? l[i] : (*r)[i];
            // Clamping has to come before the conversion, since a value past full scale does not
            // fit in 16 bits. The scale of 32767 keeps both extremes in range.
            v = std::max(-1.0, std::min(1.0, v));
            buf.push_back((int16_t)lrint(v * 32767));
        }
    }
    fwrite(buf.data(), 2, buf.size(), f);
    fclose(f);
}

// ---------------------------------------------------------------- reverb

struct Comb {
    // A delay line with feedback; i points at the oldest sample, so the delay equals the buffer
    // length. st is a low-pass in the feedback path that makes high frequencies die first. fb must
    // stay below 1 for the echo to fade, and the buffer must not be empty.
    vector<float> b; size_t i = 0; float fb, damp, st = 0;
    Comb(int n, float fb_, float d) : b(n, 0), fb(fb_), damp(d) {}
    float run(float x) {
        // The old sample is read before the new one overwrites it in the same slot; swapping the
        // two would remove the delay.
        float y = b[i];
        st = y * (1 - damp) + st * damp;
        b[i] = x + st * fb;
        if (++i >= b.size()) i = 0;
        return y;
    }
};
struct Allp {
    vector<float> b; size_t i = 0;
    explicit Allp(int n) : b(n, 0) {}
    float run(float x) {
        // Works on the same ring buffer scheme as Comb, but feeds the input through inverted as
        // well, which smears the echoes in time while a steady level passes at unity gain.
        float bo = b[i], y = -x + bo;
        b[i] = x + bo * 0.5f;
        if (++i >= b.size()) i = 0;
        return y;
    }
};
// Freeverb-style stereo room; returns the wet signal only.
static Stereo reverb(const Stereo& in, double room, double damp) {
    // Delay lengths in samples: 1116 is about 25 ms. They are all different so that the echoes of
    // the combs do not fall together into one audible pitch.
    static const int ct[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int at[4] = {556, 441, 341, 225};
    // The result is exactly as long as the input, so the caller has to append silence first if it
    // wants the reverb to ring out. finish() adds six seconds for this, roomify() one.
    Stereo out; out.need(in.size());
    for (int side = 0; side < 2; ++side) {
        vector<Comb> cs; vector<Allp> as;
        // The right side's delays are 23 samples longer than the left's. As both sides are fed the
        // same mono sum, this offset is what makes the room sound wide.
        for (int k = 0; k < 8; ++k) cs.emplace_back(ct[k] + side * 23, (float)room, (float)damp);
        for (int k = 0; k < 4; ++k) as.emplace_back(at[k] + side * 23);
        const vector<float>& src = side ? in.r : in.l;
        vector<float>& dst = side ? out.r : out.l;
        for (size_t n = 0; n < in.size(); ++n) {
            // The 0.03 makes up for the gain of the combs. With a feedback of 0.82 a steady input
            // grows by 1 / 0.18, about 5.6, in each; eight of them give 44, and 44 * 0.03 brings
            // that back to about 1.3.
            float x = (in.l[n] + in.r[n]) * 0.5f * 0.03f + src[n] * 0.0f;
            float y = 0;
            for (auto& c : cs) y += c.run(x);
            for (auto& a : as) y = a.run(y);
            dst[n] = y;
        }
    }
    return out;
}

// ---------------------------------------------------------------- mastering

static double rmsOf(const Stereo& s) {
    double e = 0;
    for (size_t i = 0; i < s.size(); ++i) e += s.l[i] * s.l[i] + s.r[i] * s.r[i];
    // Averages over the samples of both channels. The lower bound of 1 makes an empty buffer give
    // 0 instead of dividing by zero.
    return sqrt(e / std::max<size_t>(1, 2 * s.size()));
}
// Scale to an RMS target, then a look-ahead peak limiter at `ceil` dBFS.
static void master(Stereo& s, double rmsDb, double ceilDb) {
    // The floor keeps the gain finite for a silent buffer. The loudness is set before the limiter
    // runs, so a piece with many limited peaks ends a little below rmsDb.
    double g = dbToLin(rmsDb) / std::max(1e-9, rmsOf(s));
    for (size_t i = 0; i < s.size(); ++i) { s.l[i] *= g; s.r[i] *= g; }
    double ceil = dbToLin(ceilDb);
    // The look-ahead of 220 samples is about 5 ms.
    size_t n = s.size(), W = 220;
    vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        double p = std::max(fabs(s.l[i]), fabs(s.r[i]));
        // The gain that brings this sample's louder channel down to the ceiling, or 1 when it
        // already fits. For a ceiling of -1 dB, which is 0.891, a peak of 1.2 needs 0.743. One
        // gain serves both channels so that the stereo image does not shift.
        need[i] = p > ceil ? ceil / p : 1.0;
    }
    // running minimum over the look-ahead window, then smooth release
    vector<float> gmin(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        // Samples that need no reduction are skipped, so the 221-step inner loop is paid for only
        // at peaks.
        if (need[i] >= 1) continue;
        // Spreads the reduction back over the samples leading up to the peak, so that the gain is
        // already down when the peak arrives.
        for (size_t k = (i > W ? i - W : 0); k <= i; ++k) gmin[k] = std::min(gmin[k], need[i]);
    }
    double cur = 1;
    for (size_t i = 0; i < n; ++i) {
        // cur follows a reduction quickly, by a fifth of the distance per sample, and recovers
        // slowly, by 0.0005, a time constant of 2000 samples or 45 ms. A faster recovery would
        // make the level audibly pump.
        if (gmin[i] < cur) cur += (gmin[i] - cur) * 0.2;
        else cur += (gmin[i] - cur) * 0.0005;
        // Taking the smaller value makes the ceiling hold even while cur is still catching up:
        // gmin is never above need, so no sample leaves here louder than the ceiling.
        double gg = std::min(cur, (double)gmin[i] + 0.0);
        s.l[i] *= gg; s.r[i] *= gg;
    }
}

// ---------------------------------------------------------------- instruments

enum Inst { NONE, EP, PIANO, PLUCK, HARP, PAD, STRINGS, LEAD, FLUTE, MARIMBA, BELL, BASS, SYNBASS, BRASS };

// Renders one note on its own. dur is how long the key is held; the result is longer by the
// instrument's tail, so a 0.5 s EP note gives 1.7 s of samples and callers must allow for the
// overlap. f must be positive. Some instruments draw from rng and others do not, so changing the
// instrument of one layer also changes the later random choices of that song.
static vector<float> renderNote(Inst in, double f, double dur, double vel, Rng& rng) {
    double tail = 0.3;
    switch (in) {
        case EP: tail = 1.2; break;
        case PIANO: tail = 1.5; break;
        case PLUCK: tail = 1.0; break;
        case HARP: tail = 2.5; break;
        case PAD: tail = 1.2; break;
        case STRINGS: tail = 0.7; break;
        case MARIMBA: tail = 0.8; break;
        case BELL: tail = 2.5; break;
        default: tail = 0.25;
    }
    size_t n = (size_t)((dur + tail) * SR);
    vector<float> o(n, 0);
    // Level factor for the key: 1 while held, then an exponential fall. With r = 0.15 it is down
    // to 0.37 at 0.15 s after the release.
    auto rel = [&](double t, double r) { return t < dur ? 1.0 : exp(-(t - dur) / r); };
    switch (in) {
    case EP: {
        // Low notes ring longer: 1.6 s at 261 Hz, and the cap of 3 s applies from about 74 Hz
        // down.
        double dec = std::min(3.0, 1.6 * sqrt(261.0 / f));
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            double env = std::min(1.0, t / 0.003) * exp(-t / dec) * rel(t, 0.15);
            // The modulation depth sets the brightness. At full velocity it starts at 2.15 and
            // sinks towards 0.15, so a hard note begins bright and mellows. The modulator runs at
            // the note's own frequency, which keeps the overtones harmonic.
            double I = (0.4 + 1.6 * vel) * exp(-t / 0.4) + 0.15;
            double v = sin(2 * PI * f * t + I * sin(2 * PI * f * t));
            // A very short high ping at the attack. It is left out when 14 * f would reach 16 kHz,
            // that is from about 1143 Hz up, because it would then come close to or pass half the
            // sample rate and fold back.
            if (f * 14 < 16000) v += 0.12 * vel * sin(2 * PI * f * 14 * t) * exp(-t / 0.015);
            o[i] = v * env * vel;
        }
        break;
    }
    case PIANO: {
        double base = std::min(4.0, std::max(0.5, 2.8 * pow(220.0 / f, 0.45)));
        double B = 0.0003;
        for (int k = 1; k <= 10; ++k) {
            // Partials lie slightly sharp of whole multiples, as on a stiff string: the tenth is
            // at 10.15 f instead of 10 f.
            double fk = k * f * sqrt(1 + B * k * k);
            // The partials rise with k, so the first one past 15 kHz ends the loop. A note at 2093
            // Hz gets seven of the ten.
            if (fk > 15000) break;
            double ak = pow(1.0 / k, 1.25) * (k == 1 ? 1.0 : 0.8) * (0.6 + 0.4 * vel * (k > 2 ? 1.3 : 1));
            double dk = base / (1 + 0.5 * (k - 1));
            double ph = rng.uni() * 2 * PI;
            for (size_t i = 0; i < n; ++i) {
                double t = i / SR;
                // Two decays added together: a quick drop in the first part of the note, then a
                // quieter, longer ring. Higher partials have a smaller dk and fade sooner.
                double env = (0.7 * exp(-t / (dk * 0.25)) + 0.3 * exp(-t / dk)) * rel(t, 0.12);
                o[i] += ak * env * sin(2 * PI * fk * t + ph);
            }
        }
        Biquad h; h.set(BP, std::min(4000.0, f * 6), 1.0);
        // Ten milliseconds of band-passed noise, falling linearly to nothing, stand for the hammer
        // stroke.
        for (size_t i = 0; i < n && i < SR * 0.01; ++i) o[i] += 0.15 * vel * h.run(rng.sym()) * (1 - i / (SR * 0.01));
        for (auto& v : o) v *= vel * 0.6;
        // The partials start at random phases, so their sum is not zero at the first sample. This
        // ramp of 40 samples, under 1 ms, takes away the click.
        for (size_t i = 0; i < n && i < 40; ++i) o[i] *= i / 40.0;
        break;
    }
    case PLUCK: case HARP: {
        // The note comes from a noise burst going round a delay line one period long. The
        // two-point average below adds its own delay, half a sample for PLUCK, so that much is
        // taken off here: at 440 Hz the loop is 99.73 samples instead of 100.23.
        double period = SR / f - 0.5;
        size_t N = (size_t)period + 4;
        // The line has to be longer than the period by more than one sample, since the
        // interpolation and the averaging both read a little further back. Twice the period leaves
        // ample room.
        vector<double> d(N * 2 + 8, 0);
        size_t len = d.size();
        Biquad ex; ex.set(LP, in == HARP ? 2500 + 3000 * vel : 1800 + 4000 * vel, 0.7);
        double fb = in == HARP ? 0.9985 : 0.996;
        double bright = in == HARP ? 0.62 : 0.5;
        size_t w = 0;
        for (size_t i = 0; i < n; ++i) {
            // Reads one period behind the write position. The position is usually fractional, so
            // neighbours are blended; rounding it to a whole sample would put high notes out of
            // tune.
            double rp = (double)w - period;
            while (rp < 0) rp += len;
            size_t i0 = (size_t)rp; double fr = rp - i0;
            double a = d[i0 % len] * (1 - fr) + d[(i0 + 1) % len] * fr;
            double b = d[(i0 + len - 1) % len] * (1 - fr) + d[i0 % len] * fr;
            // a is the signal one period ago and b the sample before it. Averaging them removes
            // some treble on every trip, and fb takes a little of the level, so the string gets
            // duller as it fades. HARP leans more on a and loses less, and so rings longer and
            // brighter.
            double y = fb * (bright * a + (1 - bright) * b);
            // Noise is fed in during the first period only; after that the loop sustains itself. A
            // larger velocity both raises the burst and opens its filter.
            double exc = i < (size_t)period ? ex.run(rng.sym()) * vel : 0;
            double x = y + exc;
            // x goes back into the line, so this loss applies once per trip round the loop and not
            // once per sample; high notes therefore stop faster. At 440 Hz one second brings it to
            // 0.994^440, about 0.07.
            if (i >= (size_t)(dur * SR)) x *= 0.994;  // damp after release
            d[w] = x;
            w = (w + 1) % len;
            o[i] = x * 0.8;
        }
        // remove DC / low rumble
        Biquad hp; hp.set(HP, 60, 0.7);
        for (auto& v : o) v = hp.run(v);
        break;
    }
    case PAD: case STRINGS: {
        Osc os[5]; Osc sub, lfo;
        double det[5] = {-0.010, -0.004, 0.0, 0.005, 0.011};
        // Random start phases keep the edges of the detuned saws from landing on the same sample
        // at the onset, and make repeated notes differ slightly.
        for (auto& x : os) x.ph = rng.uni();
        Biquad lp; Biquad lp2;
        double att = in == PAD ? 0.6 : 0.18, rl = in == PAD ? 1.0 : 0.45;
        double cut = in == PAD ? 1400 : 2600;
        double vibr = rng.uni() * 2 * PI;
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            // Retuning costs a sine, a cosine and divisions, so it is done every 32 samples, about
            // 0.7 ms, which is fine enough for slow sweeps. The test is true at i = 0, so the
            // filter is set before its first use; the other instruments that sweep a filter work
            // the same way.
            if (i % 32 == 0) {
                double c = cut * (0.8 + 0.3 * sin(2 * PI * 0.3 * t + vibr)) * (0.7 + 0.5 * vel);
                lp.set(LP, c, 0.7); lp2.set(LP, c * 1.3, 0.6);
            }
            double vib = in == STRINGS ? 1 + 0.003 * sin(2 * PI * 5.2 * t + vibr) * std::min(1.0, t / 0.4) : 1;
            double v = 0;
            int nv = in == PAD ? 3 : 5;
            // STRINGS uses all five detunings; PAD uses only the middle three, entries 1 to 3.
            // Dividing by nv afterwards keeps the level independent of the number of saws.
            for (int k = 0; k < nv; ++k) v += os[k].saw(f * vib * (1 + det[in == PAD ? k + 1 : k]));
            v /= nv;
            if (in == PAD) v += 0.4 * sub.sine(f * 0.5);
            double env = std::min(1.0, t / att) * rel(t, rl);
            o[i] = lp2.run(lp.run(v)) * env * vel * 0.8;
        }
        break;
    }
    case LEAD: case BRASS: {
        Osc a, b;
        Biquad lp;
        double vp = rng.uni() * 6;
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            // The vibrato stays out for the first 0.15 s and then grows to full depth at 0.45 s,
            // so short notes are played straight.
            double vib = 1 + 0.004 * sin(2 * PI * 5.5 * t + vp) * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3));
            double env = std::min(1.0, t / (in == BRASS ? 0.04 : 0.008));
            env *= (0.7 + 0.3 * exp(-t / 0.15)) * rel(t, 0.07);
            if (i % 32 == 0) {
                // BRASS ties its filter to the pitch, falling from seven times f towards twice f
                // before the velocity factor, so that every note has the same character. LEAD uses
                // fixed frequencies, from 4300 Hz at full velocity down to 1800 Hz.
                double c = in == BRASS ? f * (2 + 5 * exp(-t / 0.2)) * (0.6 + vel) : 1800 + 2500 * exp(-t / 0.12) * vel;
                lp.set(LP, c, 0.9);
            }
            double v = in == BRASS ? 0.5 * (a.saw(f * vib) + b.saw(f * vib * 1.004))
                                   : 0.6 * a.pulse(f * vib, 0.32) + 0.4 * b.saw(f * vib * 1.003);
            o[i] = lp.run(v) * env * vel * 0.7;
        }
        break;
    }
    case FLUTE: {
        Biquad br; br.set(BP, f * 2, 2.0);
        double vp = rng.uni() * 6;
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            double vib = 1 + 0.005 * sin(2 * PI * 5.0 * t + vp) * std::min(1.0, std::max(0.0, (t - 0.2) / 0.4));
            double env = std::min(1.0, t / 0.07) * rel(t, 0.12);
            double ph = 2 * PI * f * vib * t;
            double v = sin(ph) + 0.22 * sin(2 * ph) + 0.07 * sin(3 * ph);
            // Breath noise centred an octave above the note, three times as strong at the attack
            // as later on: 1.5 against 0.5.
            v += 0.12 * br.run(rng.sym()) * (0.5 + exp(-t / 0.1));
            o[i] = v * env * vel * 0.7;
        }
        break;
    }
    case MARIMBA: {
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            // The upper partials are not whole multiples of f and vanish within hundredths of a
            // second, leaving a struck sound that turns into an almost pure tone. The fundamental
            // rings longer on low notes: 0.35 s at 440 Hz, 0.7 s at 110 Hz.
            double v = sin(2 * PI * f * t) * exp(-t / (0.35 * sqrt(440 / f))) +
                       0.35 * sin(2 * PI * f * 3.93 * t) * exp(-t / 0.05) +
                       0.1 * sin(2 * PI * f * 9.2 * t) * exp(-t / 0.01);
            o[i] = v * std::min(1.0, t / 0.001) * rel(t, 0.1) * vel;
        }
        break;
    }
    case BELL: {
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            double I = 1.5 * exp(-t / 0.6);
            // The modulator at 3.5 times f puts overtones between the harmonics, which gives the
            // metallic sound.
            double v = sin(2 * PI * f * t + I * sin(2 * PI * f * 3.5 * t));
            v += 0.25 * sin(2 * PI * f * 2.76 * t) * exp(-t / 0.3);
            // There is no release factor here: the bell fades at its own pace whatever dur is, and
            // dur only sets where the buffer ends.
            o[i] = v * std::min(1.0, t / 0.002) * exp(-t / 1.1) * vel * 0.6;
        }
        break;
    }
    case BASS: case SYNBASS: {
        Osc a, s;
        Biquad lp;
        for (size_t i = 0; i < n; ++i) {
            double t = i / SR;
            double env = std::min(1.0, t / 0.004) * (0.65 + 0.35 * exp(-t / 0.25)) * rel(t, 0.06);
            double v;
            if (in == BASS) {
                // The second term lies an octave above the note and fades, so the attack can still
                // be heard on speakers that cannot reproduce the fundamental.
                v = s.sine(f) + 0.25 * sin(4 * PI * f * t) * exp(-t / 0.3);
                if (i % 32 == 0) lp.set(LP, 400 + 900 * exp(-t / 0.08) * vel, 0.8);
                v = v * 0.8 + 0.35 * lp.run(a.saw(f));
            } else {
                // The filter falls from up to 2400 Hz to 200 Hz with a more resonant setting than
                // BASS, which gives each note its snap.
                if (i % 32 == 0) lp.set(LP, 200 + 2200 * exp(-t / 0.09) * vel, 1.6);
                v = lp.run(a.saw(f)) * 0.7 + 0.4 * s.sine(f);
            }
            o[i] = v * env * vel * 0.8;
        }
        break;
    }
    default: break;
    }
    return o;
}

// ---------------------------------------------------------------- drums

enum Drum { KICK, SNARE, HAT, OHAT, SHAKER, CLAP, RIM, CRASH, TOM, DRUMCOUNT };

// Renders one hit. pitch is applied only to TOM; the fill in drumBar() uses it for its descending
// run. The buffer length is fixed per drum, and the decays are what make the hit seem short or
// long.
static vector<float> renderDrum(Drum d, Rng& rng, double pitch = 1) {
    vector<float> o;
    auto make = [&](double len) { o.assign((size_t)(len * SR), 0); };
    switch (d) {
    case KICK: {
        make(0.5);
        double ph = 0;
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double f = 48 + 110 * exp(-t / 0.035);
            // The pitch drops from 158 Hz to 48 Hz during the hit, so the phase is summed sample
            // by sample. Computing it as frequency times t would give a wrong sweep.
            ph += 2 * PI * f / SR;
            o[i] = (sin(ph) * exp(-t / 0.22) + 0.3 * rng.sym() * exp(-t / 0.003)) * 0.9;
        }
        break;
    }
    case SNARE: {
        make(0.35);
        Biquad bp; bp.set(BP, 3500, 0.7); Biquad hp; hp.set(HP, 1200, 0.7);
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double tone = sin(2 * PI * 185 * t) * exp(-t / 0.05) + 0.5 * sin(2 * PI * 330 * t) * exp(-t / 0.03);
            double nz = hp.run(bp.run(rng.sym()) + rng.sym() * 0.3) * exp(-t / 0.09);
            o[i] = 0.5 * tone + 1.2 * nz;
        }
        break;
    }
    case HAT: case OHAT: {
        make(d == HAT ? 0.08 : 0.4);
        Biquad hp; hp.set(HP, 7000, 0.7); Biquad bp; bp.set(BP, 10000, 1.0);
        // Six square waves whose frequencies share no simple ratio make a dense clang, from which
        // the filters keep only the top. OHAT differs from HAT only in its length and decay.
        Osc m[6]; double mf[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double metal = 0;
            for (int k = 0; k < 6; ++k) metal += m[k].pulse(mf[k] * 1.7, 0.5);
            double v = hp.run(bp.run(metal * 0.15 + rng.sym() * 0.6));
            o[i] = v * exp(-t / (d == HAT ? 0.018 : 0.12));
        }
        break;
    }
    case SHAKER: {
        make(0.1);
        Biquad bp; bp.set(BP, 6000, 1.2);
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double env = std::min(1.0, t / 0.02) * exp(-t / 0.03);
            o[i] = bp.run(rng.sym()) * env * 1.2;
        }
        break;
    }
    case CLAP: {
        make(0.3);
        Biquad bp; bp.set(BP, 1500, 1.2);
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double env = 0;
            // Three bursts 11 ms apart, each dying in about 6 ms, and then a longer tail from 22
            // ms on. The largest envelope is used instead of the sum, so overlaps do not add up to
            // a louder spike.
            for (int k = 0; k < 3; ++k) { double tk = t - k * 0.011; if (tk >= 0) env = std::max(env, exp(-tk / 0.006)); }
            if (t > 0.022) env = std::max(env, exp(-(t - 0.022) / 0.08));
            o[i] = bp.run(rng.sym()) * env * 1.5;
        }
        break;
    }
    case RIM: {
        make(0.08);
        Biquad bp; bp.set(BP, 1700, 4);
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            o[i] = (bp.run(rng.sym() * exp(-t / 0.002)) * 3 + sin(2 * PI * 820 * t) * exp(-t / 0.012)) * 0.8;
        }
        break;
    }
    case CRASH: {
        make(2.5);
        Biquad hp; hp.set(HP, 3500, 0.6);
        Osc m[6]; double mf[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double metal = 0;
            for (int k = 0; k < 6; ++k) metal += m[k].pulse(mf[k] * 2.3, 0.5);
            o[i] = hp.run(metal * 0.1 + rng.sym() * 0.7) * (0.4 * exp(-t / 0.08) + 0.6 * exp(-t / 0.8)) * 0.8;
        }
        break;
    }
    case TOM: {
        make(0.5);
        double ph = 0;
        for (size_t i = 0; i < o.size(); ++i) {
            double t = i / SR;
            double f = (110 + 60 * exp(-t / 0.05)) * pitch;
            ph += 2 * PI * f / SR;
            o[i] = sin(ph) * exp(-t / 0.2) + 0.2 * rng.sym() * exp(-t / 0.01);
        }
        break;
    }
    default: break;
    }
    return o;
}

// ---------------------------------------------------------------- harmony

struct Chord { int root = 0; vector<int> pcs; int bass = 0; };

// Accepts capital letters A to G only. Anything else, including the terminating zero of an empty
// token, ends the program, so a typing error in a progression shows up at once.
static int pcOf(char c) {
    switch (c) { case 'C': return 0; case 'D': return 2; case 'E': return 4; case 'F': return 5;
                 case 'G': return 7; case 'A': return 9; case 'B': return 11; }
    fprintf(stderr, "bad chord letter %c\n", c); exit(1);
}
// Reads root, quality and an optional bass after a slash. "D/F#" gives root 2, pitch classes 2, 6,
// 9 and bass 6; "Bb7" takes the b as a flat and leaves "7" as the quality. An unlisted quality
// ends the program.
static Chord parseChord(const string& s) {
    Chord c;
    size_t i = 0;
    // Advances the caller's index past the letter and any accidental. The wrap handles the ends of
    // the octave: Cb is -1 and becomes 11, B# is 12 and becomes 0.
    auto note = [&](size_t& j) {
        int p = pcOf(s[j++]);
        if (j < s.size() && s[j] == '#') { ++p; ++j; }
        else if (j < s.size() && s[j] == 'b') { --p; ++j; }
        return (p + 12) % 12;
    };
    c.root = note(i);
    string q, bass;
    size_t sl = s.find('/', i);
    q = s.substr(i, sl == string::npos ? string::npos : sl - i);
    vector<int> iv;
    if (q == "") iv = {0, 4, 7};
    else if (q == "m") iv = {0, 3, 7};
    else if (q == "7") iv = {0, 4, 7, 10};
    else if (q == "maj7") iv = {0, 4, 7, 11};
    else if (q == "m7") iv = {0, 3, 7, 10};
    else if (q == "sus4") iv = {0, 5, 7};
    else if (q == "sus2") iv = {0, 2, 7};
    else if (q == "7sus4") iv = {0, 5, 7, 10};
    else if (q == "dim") iv = {0, 3, 6};
    else if (q == "m7b5") iv = {0, 3, 6, 10};
    else if (q == "add9") iv = {0, 4, 7, 2};
    else if (q == "madd9") iv = {0, 3, 7, 2};
    else if (q == "6") iv = {0, 4, 7, 9};
    else if (q == "9") iv = {0, 4, 7, 10, 2};
    else if (q == "aug") iv = {0, 4, 8};
    else { fprintf(stderr, "bad chord %s\n", s.c_str()); exit(1); }
    // The order matters: entry 0 is the root and entry 1 the third, or the suspended note. Phrase
    // endings in playMotif() pick from these two, and extensions such as the ninth must stay at
    // the back.
    for (int v : iv) c.pcs.push_back((c.root + v) % 12);
    c.bass = c.root;
    if (sl != string::npos) { size_t j = sl + 1; c.bass = note(j); }
    return c;
}
static bool hasPc(const Chord& c, int pc) {
    // Takes any integer, so callers can pass whole MIDI note numbers or a value below zero. The
    // double modulo is needed because % keeps the sign: -1 has to become 11.
    pc = ((pc % 12) + 12) % 12;
    return std::find(c.pcs.begin(), c.pcs.end(), pc) != c.pcs.end();
}

// A bar with two chords gives two of these, two beats long each.
struct BarChord { Chord ch; double start, len; };  // beats within the piece

// bass register: A1 .. G#2, low enough to carry, high enough for small speakers
static int bassNote(int pc) { return 33 + ((pc - 9) % 12 + 12) % 12; }

// ---------------------------------------------------------------- score (Standard MIDI File)
//
// Every note and drum hit the composer plays is also written down, so that the same piece can
// be played by a sampled General MIDI bank (make_sounds.sh renders it with fluidsynth). Time is
// kept in seconds: 2000 ticks per second (tempo 120, 1000 ticks per quarter).

struct ScoreEvent { double t, dur, amp, pan, send; int inst; int key; bool drum; };

// General MIDI program for each of our instruments.
static int gmProgram(Inst in) {
    switch (in) {
        case EP: return 4;        // electric piano 1
        case PIANO: return 0;     // acoustic grand
        case PLUCK: return 24;    // nylon guitar
        case HARP: return 46;     // orchestral harp
        case PAD: return 89;      // warm pad
        case STRINGS: return 48;  // string ensemble
        case LEAD: return 80;     // square lead
        case FLUTE: return 73;    // flute
        case MARIMBA: return 12;  // marimba
        case BELL: return 9;      // glockenspiel
        case BASS: return 33;     // fingered bass
        case SYNBASS: return 38;  // synth bass
        case BRASS: return 61;    // brass section
        default: return 0;
    }
}

// Writes a single-track MIDI file of the logged events. Events come in by value because they are
// sorted here. Each instrument gets a channel when it first sounds, and pan and reverb messages
// are sent only when their value changes. Everything is gathered as messages at absolute ticks,
// sorted, and then turned into the time differences the format stores.
static void writeScore(const string& path, vector<ScoreEvent> ev, double endSec) {
    // order ranks messages on the same tick: 0 for note-offs and program changes, 1 for pan and
    // reverb, 2 for note-ons. A repeated key is thus released before it is struck again, and a
    // note finds its controllers already set.
    struct Msg { long tick; int order; vector<unsigned char> b; };
    vector<Msg> msgs;
    auto tick = [](double t) { return (long)llround(std::max(0.0, t) * 2000); };
    std::map<int, int> channelOf;  // instrument -> MIDI channel (drums on 9)
    // -1 is a value no event can produce, so the first event on a channel always sends both
    // settings.
    struct Chan { int pan = -1, send = -1; };
    Chan chans[16];
    // The composer logs layer by layer, not in time order. The check for changed pan and send
    // below compares with the previous event on the channel, so it works only once the events are
    // in time order.
    std::stable_sort(ev.begin(), ev.end(), [](const ScoreEvent& a, const ScoreEvent& b) { return a.t < b.t; });
    for (auto& e : ev) {
        int ch = 9;
        if (!e.drum) {
            auto it = channelOf.find(e.inst);
            if (it == channelOf.end()) {
                int n = (int)channelOf.size();
                // Channel 9 is reserved for drums, so the tenth instrument goes to channel 10.
                // There are 15 melodic channels; any further instruments would share the last one.
                ch = n < 9 ? n : n + 1;
                if (ch > 15) ch = 15;
                channelOf[e.inst] = ch;
                msgs.push_back({0, 0, {(unsigned char)(0xC0 | ch), (unsigned char)gmProgram((Inst)e.inst)}});
                msgs.push_back({0, 0, {(unsigned char)(0xB0 | ch), 93, 0}});  // no chorus
            } else {
                ch = it->second;
            }
        }
        long t0 = tick(e.t);
        // Maps -1 to 1 onto 0 to 127; the centre gives 63.5, which rounds to 64. This setting acts
        // on the whole channel, so it also moves notes of that instrument that are still sounding.
        int pan = (int)std::lround(std::clamp((e.pan + 1) * 63.5, 0.0, 127.0));
        int send = (int)std::lround(std::clamp(e.send * 110, 0.0, 127.0));
        if (chans[ch].pan != pan) { msgs.push_back({t0, 1, {(unsigned char)(0xB0 | ch), 10, (unsigned char)pan}}); chans[ch].pan = pan; }
        if (chans[ch].send != send) { msgs.push_back({t0, 1, {(unsigned char)(0xB0 | ch), 91, (unsigned char)send}}); chans[ch].send = send; }
        // the bank's velocity curve is about square-law in amplitude
        int vel = (int)std::lround(127 * sqrt(std::clamp(e.amp / 0.7, 0.0, 1.0)));
        // At least 1, because a note-on with velocity 0 means note-off in MIDI.
        vel = std::clamp(vel, 1, 127);
        // At least one tick long. Otherwise the note-off, which sorts first on a shared tick,
        // would come before its own note-on and the key would hang.
        long t1 = std::max(t0 + 1, tick(e.t + e.dur));
        msgs.push_back({t0, 2, {(unsigned char)(0x90 | ch), (unsigned char)e.key, (unsigned char)vel}});
        msgs.push_back({t1, 0, {(unsigned char)(0x80 | ch), (unsigned char)e.key, 0}});
    }
    // the score lasts as long as the piece and its tail, so the renderer keeps every echo
    msgs.push_back({tick(endSec), 0, {0xB0, 91, 0}});
    std::stable_sort(msgs.begin(), msgs.end(), [](const Msg& a, const Msg& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    vector<unsigned char> trk = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // tempo 500000 us per quarter
    long last = 0;
    // Writes a number in groups of seven bits, highest first, with the top bit set on all but the
    // last byte; the groups are collected lowest first and then emitted in reverse. 200 becomes
    // 0x81 0x48. The value must not be negative, which the sorted ticks ensure.
    auto vlq = [&](long v) {
        unsigned char buf[5]; int n = 0;
        buf[n++] = v & 0x7F;
        while ((v >>= 7)) buf[n++] = 0x80 | (v & 0x7F);
        while (n) trk.push_back(buf[--n]);
    };
    for (auto& m : msgs) { vlq(m.tick - last); last = m.tick; trk.insert(trk.end(), m.b.begin(), m.b.end()); }
    trk.insert(trk.end(), {0x00, 0xFF, 0x2F, 0x00});
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) { perror(path.c_str()); exit(1); }
    // Format 0 with one track and 0x03E8, or 1000, ticks per quarter. MIDI numbers are big-endian,
    // so they are spelled out byte by byte here and in the track length below.
    const unsigned char hdr[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xE8, 'M', 'T', 'r', 'k'};
    fwrite(hdr, 1, sizeof hdr, f);
    unsigned char len[4] = {(unsigned char)(trk.size() >> 24), (unsigned char)(trk.size() >> 16), (unsigned char)(trk.size() >> 8), (unsigned char)trk.size()};
    fwrite(len, 1, 4, f);
    fwrite(trk.data(), 1, trk.size(), f);
    fclose(f);
}

static int gmDrumKey(Drum d, int tom) {
    // Indexed by the Drum value, so the order must follow that enum. Toms are computed instead:
    // the four hits of a fill get 50, 48, 46 and 44, falling like the rendered ones.
    static const int keys[] = {36, 38, 42, 46, 82, 39, 37, 49, 50};
    return d == TOM ? std::max(41, 50 - 2 * tom) : keys[d];
}

// ---------------------------------------------------------------- composer

enum Comp { C_NONE, C_ARP, C_ARP16, C_BLOCK, C_OFFBEAT, C_HALF, C_HELD, C_STAB };
enum BassSt { B_NONE, B_WHOLE, B_ROOT5, B_EIGHTH, B_WALK, B_SYNC, B_HALF };

// on and dur are in beats, on counted from the start of the motif. step is a signed number of
// scale steps from the previous note; a 0 makes playMotif() look for a chord tone near the last
// pitch instead.
struct MNote { double on, dur; int step; bool rest; };
struct Motif { vector<MNote> notes; };

struct Layers {
    // The set must exist: a song using set 2 has to call makeMotifs(3) first, because section()
    // indexes the motif list directly.
    int mel = -1;                 // motif set 0,1,2 or -1 for no melody
    Inst melInst = NONE; int melLo = 64, melHi = 81; double melGain = 0.5, melPan = 0.0, melLegato = 0.92;
    Inst dbl = NONE; int dblOct = 12; double dblGain = 0.2;     // melody doubling
    Inst comp = NONE; Comp compSt = C_NONE; double compGain = 0.3; int compLo = 52; double compPan = -0.2;
    Inst comp2 = NONE; Comp comp2St = C_NONE; double comp2Gain = 0.2; int comp2Lo = 60; double comp2Pan = 0.3;
    // A layer whose instrument is NONE stays silent, so a recipe names only what it uses. Songs
    // copy one recipe to make the next, and a copied layer goes on playing until it is cleared, as
    // with snare = "".
    Inst pad = NONE; double padGain = 0.2; int padLo = 55;
    Inst bass = NONE; BassSt bassSt = B_NONE; double bassGain = 0.5;
    string kick, snare, hat, ohat, shaker, clap, rim;  // 16 steps per bar, "x" hit, "X" accent, "o" soft
    double drumGain = 0.5;
    bool fill = false, crash = false;
    // Delay of every second sixteenth, as a fraction of a sixteenth: 0.35 moves it by 0.0875
    // beats.
    double swing = 0;
};

struct Song {
    string name;
    // A song sets rhythms, calls makeMotifs(), then section() for each part, perhaps ending(), and
    // finally finish() once. beat, the voicings and melPrev carry over between sections, so each
    // part starts where the last one stopped.
    double bpm; int tonic; bool minor; Rng rng;
    // dry holds the direct sound. send holds the same notes scaled by how much reverb each should
    // get, and only send goes through the reverb in finish().
    Stereo dry, send;
    double beat = 0;                 // current position in beats
    // The last chord played by each accompaniment layer, so that voice() can choose the nearest
    // inversion for the next. Each layer needs its own, since they play in different registers.
    vector<int> voicing, voicing2;
    int melPrev = -1;
    vector<Motif> motifs;           // per set: 4 slots (a, b, cadence, cadence-final)
    vector<vector<double>> rhythms; // melody rhythm vocabulary (bar patterns, negative = rest)
    vector<vector<float>> drumCache;
    double reverbRoom = 0.82, reverbDamp = 0.3, wetGain = 1.0;
    vector<ScoreEvent> score;        // what was played, for the General MIDI rendering

    Song(string n, double b, int t, bool m, uint64_t seed)
        : name(n), bpm(b), tonic(t), minor(m), rng(seed) {
        // The drum sounds are rendered once from a generator of their own, so changing how a drum
        // is made leaves the song's melodies as they were.
        Rng dr(seed + 99);
        for (int d = 0; d < DRUMCOUNT; ++d) drumCache.push_back(renderDrum((Drum)d, dr));
    }
    double sec(double bt) const { return bt * 60.0 / bpm; }

    // The entry point for every pitched note, in beats. It draws a timing shift of up to 4 ms and
    // a velocity change of up to 8 percent, then writes the same values to the score and to both
    // buffers, so the MIDI version and the reverb stay in step with the dry sound.
    void note(Inst in, int midi, double onBeat, double durBeats, double vel, double gain, double pan, double sendAmt) {
        if (in == NONE) return;
        double jitter = rng.sym() * 0.004;
        vel = std::max(0.05, std::min(1.0, vel * (1 + 0.08 * rng.sym())));
        vector<float> s = renderNote(in, mtof(midi), sec(durBeats), vel, rng);
        // The amplitude logged is vel * gain, while the mix below uses gain alone: renderNote()
        // has already applied the velocity.
        score.push_back({std::max(0.0, sec(onBeat) + jitter), sec(durBeats), vel * gain, pan, sendAmt, (int)in, midi, false});
        mixMono(dry, s, std::max(0.0, sec(onBeat) + jitter), gain, pan);
        mixMono(send, s, std::max(0.0, sec(onBeat) + jitter), gain * sendAmt, pan);
    }
    void drum(Drum d, double onBeat, double vel, double gain, double pan, double sendAmt) {
        // The hit is logged with a fixed length of 0.1 s. Unlike note(), no timing shift is added,
        // so the beat stays exact.
        score.push_back({sec(onBeat), 0.1, gain * vel, pan, sendAmt, (int)d, gmDrumKey(d, 0), true});
        mixMono(dry, drumCache[d], sec(onBeat), gain * vel, pan);
        if (sendAmt > 0) mixMono(send, drumCache[d], sec(onBeat), gain * vel * sendAmt, pan);
    }

    bool inScale(int pc) const {
        // Major and natural minor, counted from the tonic. The raised seventh of a minor key is
        // not in the table; it reaches the melody only as a chord tone, through allowed().
        static const int maj[7] = {0, 2, 4, 5, 7, 9, 11}, mnr[7] = {0, 2, 3, 5, 7, 8, 10};
        pc = ((pc - tonic) % 12 + 12) % 12;
        const int* s = minor ? mnr : maj;
        for (int k = 0; k < 7; ++k) if (s[k] == pc) return true;
        return false;
    }
    bool allowed(int midi, const Chord& c, bool strong) const {
        int pc = midi % 12;
        // Chord tones are always allowed, even outside the scale. On strong beats nothing else is,
        // and elsewhere scale tones are allowed too.
        if (hasPc(c, pc)) return true;
        if (strong) return false;
        if (!inScale(pc)) return false;
        // a scale tone a semitone from a chromatic chord tone clashes (G over E major in A minor)
        if ((hasPc(c, pc + 1) && !inScale(pc + 1)) || (hasPc(c, pc - 1) && !inScale(pc - 1))) return false;
        return true;
    }

    // Builds a two-bar melodic shape with no pitches, only rhythm and relative steps, so the same
    // motif can be played over different chords. rhythms must be filled first, and each pattern
    // should fill four beats, since the second bar starts at beat 4 whatever the first one held.
    Motif genMotif(bool cadence) {
        Motif m;
        for (int bar = 0; bar < 2; ++bar) {
            vector<double> r;
            if (cadence && bar == 1) {
                // Every ending closes on a note of at least two beats, so the phrase comes to
                // rest.
                static const vector<vector<double>> endings = {{4}, {1, 3}, {2, 2}, {0.5, 0.5, 3}, {1.5, 2.5}};
                r = endings[rng.below(endings.size())];
            } else {
                r = rhythms[rng.below(rhythms.size())];
            }
            double on = bar * 4;
            for (double d : r) {
                MNote n;
                n.on = on; n.dur = fabs(d); n.rest = d < 0;
                // arch-shaped contour: mostly rising in the first bar, falling in the second
                static const int mags[] = {1, 1, 1, 1, 2, 2, 3};
                int bias = bar == 0 ? 1 : -1;
                int mag = mags[rng.below(7)];
                // The first note has no step. After that 8 percent repeat the pitch, and of the
                // rest 72 percent follow the direction of the bar. The sizes come from mags: a
                // single step is drawn four times in seven, a step of three once in seven.
                n.step = m.notes.empty() ? 0 : (rng.uni() < 0.08 ? 0 : (rng.uni() < 0.72 ? bias : -bias) * mag);
                // Prevents two zero steps in a row. The first note counts as zero, so the second
                // one always moves.
                if (!m.notes.empty() && n.step == 0 && m.notes.back().step == 0) n.step = -bias;
                m.notes.push_back(n);
                on += fabs(d);
            }
        }
        return m;
    }
    // Each set is three motifs in a fixed order: two open ones and one with a cadence. section()
    // reaches them as set * 3 plus 0, 1 or 2, so both places must change together.
    void makeMotifs(int sets) {
        motifs.clear();
        for (int s = 0; s < sets; ++s) {
            motifs.push_back(genMotif(false));
            motifs.push_back(genMotif(false));
            motifs.push_back(genMotif(true));
        }
    }

    // Play a motif realised over the chords of the bars it covers.
    void playMotif(const Motif& m, double startBeat, const vector<BarChord>& chords, const Layers& L, bool finalTonic) {
        auto chordAt = [&](double b) -> const Chord& {
            // The small margin absorbs rounding at chord borders, so a note exactly on a change
            // takes the new chord. A beat past the end gets the last chord; the list must not be
            // empty.
            for (auto& bc : chords) if (b >= bc.start - 1e-6 && b < bc.start + bc.len - 1e-6) return bc.ch;
            return chords.back().ch;
        };
        int lo = L.melLo, hi = L.melHi, center = (lo + hi) / 2;
        // Continues from the last note of the previous motif, so phrases join up; the first one
        // starts in the middle of the range.
        int p = melPrev < 0 ? center : melPrev;
        int dir = 1;
        for (size_t k = 0; k < m.notes.size(); ++k) {
            const MNote& n = m.notes[k];
            // A rest leaves p alone and its step is dropped, so the next note moves from the last
            // sounding pitch.
            if (n.rest) continue;
            double b = startBeat + n.on;
            const Chord& c = chordAt(b);
            double within = fmod(n.on, 4.0);
            // Strong means the first or third beat of a bar.
            bool strong = fabs(within - round(within)) < 1e-6 && ((int)round(within) % 2 == 0);
            bool last = k + 1 == m.notes.size();
            int target;
            if (k == 0 || n.step == 0) {
                // Pulls the starting pitch a third of the way back to the centre, so that the line
                // does not settle at one end of its range: from 80 with centre 74 it looks around
                // 78. The search then goes outward, trying above before below.
                int want = (p * 2 + center) / 3;
                target = want;
                for (int d = 0; d < 12; ++d) {
                    if (want + d <= hi && hasPc(c, want + d)) { target = want + d; break; }
                    if (want - d >= lo && hasPc(c, want - d)) { target = want - d; break; }
                }
            } else {
                int steps = n.step;
                // Within three semitones of either limit the direction turns round, so the melody
                // bounces off the edge instead of being clamped to it.
                if ((p > hi - 3 && steps > 0) || (p < lo + 3 && steps < 0)) steps = -steps;
                dir = steps > 0 ? 1 : -1;
                target = p;
                int cnt = abs(steps);
                for (int s = 0; s < cnt; ++s) {
                    // One step is a move to the next allowed note, not a fixed number of
                    // semitones. In C major over a C chord, two steps up from E pass F and land on
                    // G.
                    int q = target + dir;
                    while (!allowed(q, c, false) && abs(q - target) < 5) q += dir;
                    target = q;
                }
                // Notes that the ear dwells on must fit the chord: strong beats, the last note,
                // and anything two beats or longer.
                if (strong || last || n.dur >= 2) {
                    // snap to the nearest chord tone, preferring the direction of motion
                    for (int d = 0; d < 4; ++d) {
                        if (hasPc(c, target + dir * d)) { target += dir * d; break; }
                        if (hasPc(c, target - dir * d)) { target -= dir * d; break; }
                    }
                    if (abs(target - p) > 7) {  // no wide leaps: take the chord tone nearest the last note
                        for (int d = 1; d < 7; ++d) {
                            if (hasPc(c, p + dir * d)) { target = p + dir * d; break; }
                            if (hasPc(c, p - dir * d)) { target = p - dir * d; break; }
                        }
                    }
                }
            }
            if (last && finalTonic) {
                int best = target, bd = 99;
                // Ends on the tonic nearest to the pitch already chosen, within the melody's
                // range. A plain % is enough here, since the pitches in the range all lie above
                // the tonic number.
                for (int q = lo; q <= hi; ++q) if ((q - tonic) % 12 == 0 && abs(q - target) < bd) { bd = abs(q - target); best = q; }
                target = best;
            } else if (last) {
                // phrase endings rest on root or third of the chord
                int best = target, bd = 99;
                for (int q = lo; q <= hi; ++q) {
                    int pc = q % 12;
                    if ((pc == c.pcs[0] || pc == c.pcs[1]) && abs(q - target) < bd) { bd = abs(q - target); best = q; }
                }
                target = best;
            }
            if (abs(target - p) > 7) {  // keep the line singable
                // More than a fifth from the last note counts as too far. The search restarts two
                // semitones from p in the same direction. It comes after the choice of a closing
                // note, so a closing note that lies too far away is replaced as well.
                int sgn = target > p ? 1 : -1, q = p + sgn * 2;
                for (int d = 0; d < 6; ++d) {
                    if (allowed(q + d, c, strong)) { q += d; break; }
                    if (allowed(q - d, c, strong)) { q -= d; break; }
                }
                target = q;
            }
            // Comes last because the searches above may step outside the range.
            target = std::max(lo, std::min(hi, target));
            double vel = (strong ? 0.8 : 0.65) + (n.dur >= 1 ? 0.05 : 0);
            double dur = n.dur * L.melLegato;
            // Setting ORRO_NOTES in the environment prints the melody to stderr as name, octave
            // and length, one motif per line. Note 60 with half a beat shows as C4/0.5.
            if (getenv("ORRO_NOTES")) {
                static const char* nm[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
                fprintf(stderr, "%s%d/%g%s", nm[target % 12], target / 12 - 1, n.dur, last ? " |\n" : " ");
            }
            note(L.melInst, target, b, dur, vel, L.melGain, L.melPan, 0.35);
            // The doubling is panned towards the other side and gets more reverb, so that it sits
            // behind the main line.
            if (L.dbl != NONE) note(L.dbl, target + L.dblOct, b, dur, vel * 0.8, L.dblGain, -L.melPan + 0.25, 0.45);
            p = target;
        }
        melPrev = p;
    }

    // Chooses the inversion that moves least from the previous chord. Each chord tone in the
    // octave above lo is tried as the lowest note. From C-E-G at 60, 64, 67 to F with lo = 55, the
    // bases 57, 60 and 65 cost 9, 3 and 15, so 60, 65, 69 wins. The choice is stored in prev for
    // the next call. If count exceeds the chord's tones, they repeat an octave up.
    vector<int> voice(const Chord& c, int lo, vector<int>& prev, int count) {
        vector<int> best; int bestCost = 1 << 30;
        for (int base = lo; base < lo + 12; ++base) {
            if (!hasPc(c, base)) continue;
            vector<int> v;
            int pitch = base;
            // stack chord tones upward from base
            while ((int)v.size() < count) {
                if (hasPc(c, pitch)) v.push_back(pitch);
                ++pitch;
            }
            int cost = 0;
            // With no previous chord, the voicing whose lowest note is nearest to lo + 3 is taken.
            if (!prev.empty()) for (size_t k = 0; k < v.size() && k < prev.size(); ++k) cost += abs(v[k] - prev[k]);
            else cost = abs(v[0] - lo - 3);
            if (cost < bestCost) { bestCost = cost; best = v; }
        }
        prev = best;
        return best;
    }

    void compPattern(Inst in, Comp st, const BarChord& bc, int lo, double gain, double pan, vector<int>& prev) {
        if (in == NONE || st == C_NONE) return;
        // This runs even for patterns that then play few notes, because it also moves prev forward
        // for the next chord.
        vector<int> v = voice(bc.ch, lo, prev, bc.ch.pcs.size() >= 4 ? 4 : 3);
        double s = bc.start, L = bc.len;
        switch (st) {
        case C_ARP: case C_ARP16: {
            double stepB = st == C_ARP ? 0.5 : 0.25;
            // Up and back down in six notes; a triad borrows its fourth from the octave above the
            // lowest. A bar of eighths has eight notes, so the figure starts again on the seventh.
            // It restarts with each chord.
            vector<int> seq = {v[0], v[1], v[2], v.size() > 3 ? v[3] : v[0] + 12, v[2], v[1]};
            int idx = 0;
            // The small margin in this and the other loops stops rounding from adding a note right
            // on the start of the next chord.
            for (double b = 0; b < L - 1e-6; b += stepB, ++idx) {
                int m = seq[idx % seq.size()];
                if (idx == 0) m = std::min(m, v[0]);
                double vel = idx % 2 == 0 ? 0.7 : 0.55;
                // Each note lasts 2.2 steps and so overlaps the next ones like a held pedal, while
                // the pan sways gently from note to note.
                note(in, m, s + b, stepB * 2.2, vel, gain, pan + 0.15 * sin(idx), 0.4);
            }
            break;
        }
        case C_BLOCK:
            for (double b = 0; b < L - 1e-6; b += 1)
                for (int m : v) note(in, m, s + b, 0.9, (fmod(b, 2) < 0.5) ? 0.7 : 0.55, gain, pan, 0.35);
            break;
        case C_HALF:
            for (double b = 0; b < L - 1e-6; b += 2)
                for (int m : v) note(in, m, s + b, std::min(2.0, L - b) * 0.95, 0.65, gain, pan, 0.35);
            break;
        case C_OFFBEAT:
            for (double b = 0.5; b < L - 1e-6; b += 1)
                for (int m : v) note(in, m, s + b, 0.25, 0.6, gain, pan, 0.3);
            break;
        case C_STAB: {
            static const double pos[] = {0, 0.75, 1.5, 2.5, 3.25};
            // Positions are in beats from the start of the chord. Those past its length are left
            // out, so a half-bar chord gets only the first three.
            for (double b : pos) if (b < L - 1e-6) for (int m : v) note(in, m, s + b, 0.3, b == 0 ? 0.75 : 0.6, gain, pan, 0.3);
            break;
        }
        case C_HELD:
            for (int m : v) note(in, m, s, L * 0.98, 0.6, gain, pan + (m % 3 - 1) * 0.3, 0.6);
            break;
        default: break;
        }
    }

    // next is the following chord of the same section, or null for the last one. Only the walking
    // bass uses it, to lead into the next root.
    void bassPattern(Inst in, BassSt st, const BarChord& bc, double gain, const BarChord* next) {
        if (in == NONE || st == B_NONE) return;
        int r = bassNote(bc.ch.bass);
        int fifth = r + 7;
        double s = bc.start, L = bc.len;
        switch (st) {
        case B_WHOLE: note(in, r, s, L * 0.95, 0.8, gain, 0, 0.05); break;
        case B_HALF:
            for (double b = 0; b < L - 1e-6; b += 2) note(in, b == 0 ? r : (L > 2 ? fifth : r), s + b, 1.9, 0.75, gain, 0, 0.05);
            break;
        case B_ROOT5:
            // Alternates root and fifth. When the chord has no perfect fifth, as in a diminished
            // one, the root an octave up takes its place.
            for (double b = 0; b < L - 1e-6; b += 1)
                note(in, ((int)b % 2 == 0) ? r : (hasPc(bc.ch, r + 7) ? fifth : r + 12), s + b, 0.7, (int)b % 2 == 0 ? 0.85 : 0.7, gain, 0, 0.05);
            break;
        case B_EIGHTH:
            for (double b = 0; b < L - 1e-6; b += 0.5) note(in, (fmod(b, 2) == 1.5) ? r + 12 : r, s + b, 0.42, fmod(b, 1) < 0.25 ? 0.85 : 0.65, gain, 0, 0.05);
            break;
        case B_WALK: {
            int nxt = next ? bassNote(next->ch.bass) : r;
            // Root, third, fifth, then a semitone beside the next root: below it if the line
            // rises, above it otherwise. From C to Dm that is 36, 40, 43, 37, then 38. With no
            // next chord it leads back to the same root.
            int pts[4] = {r, hasPc(bc.ch, r + 4) ? r + 4 : r + 3, fifth, nxt + (nxt > r ? -1 : 1)};
            int cnt = (int)round(L);
            // Only a four-beat chord has room for the whole walk; a shorter one plays the root and
            // then the fifth.
            for (int k = 0; k < cnt; ++k) note(in, pts[cnt == 4 ? k : (k == 0 ? 0 : 2)], s + k, 0.85, k == 0 ? 0.85 : 0.7, gain, 0, 0.05);
            break;
        }
        case B_SYNC: {
            static const double pos[] = {0, 0.75, 1.5, 2.5, 3.0, 3.5};
            for (double b : pos) if (b < L - 1e-6) note(in, b == 3.0 ? fifth : r, s + b, 0.35, b == 0 ? 0.9 : 0.7, gain, 0, 0.05);
            break;
        }
        default: break;
        }
    }

    void drumBar(const Layers& L, double s, bool lastBarOfSection, bool firstBar) {
        auto pat = [&](const string& p, Drum d, double g, double pan, double snd) {
            if (p.empty()) return;
            for (size_t k = 0; k < 16; ++k) {
                // A pattern shorter than 16 steps repeats within the bar. An empty string never
                // gets here, as the modulo would divide by zero.
                char c = p[k % p.size()];
                if (c == '.') continue;
                // In a bar with a fill, kick, snare and closed hat leave the last beat free for
                // the toms; the other parts play on.
                if (lastBarOfSection && L.fill && k >= 12 && (d == SNARE || d == KICK || d == HAT)) continue;
                double vel = c == 'X' ? 1.0 : c == 'x' ? 0.75 : 0.4;
                double b = s + k * 0.25 + ((k % 2) ? L.swing * 0.25 : 0);
                drum(d, b, vel * (1 + 0.06 * rng.sym()), g * L.drumGain, pan, snd);
            }
        };
        pat(L.kick, KICK, 1.0, 0, 0.0);
        pat(L.snare, SNARE, 0.55, 0.05, 0.25);
        pat(L.hat, HAT, 0.3, 0.3, 0.05);
        pat(L.ohat, OHAT, 0.25, 0.3, 0.1);
        pat(L.shaker, SHAKER, 0.3, -0.35, 0.1);
        pat(L.clap, CLAP, 0.45, -0.05, 0.3);
        pat(L.rim, RIM, 0.4, -0.2, 0.2);
        if (firstBar && L.crash) drum(CRASH, s, 0.8, 0.5 * L.drumGain, -0.3, 0.3);
        if (lastBarOfSection && L.fill) {
            static const double fb[] = {3.0, 3.25, 3.5, 3.75};
            for (int k = 0; k < 4; ++k) {
                // Toms are rendered afresh because each has its own pitch, from 1.6 down to 1.0,
                // and they move from left to right. This bypasses drum(), so the hit has to be
                // logged by hand below with the same time and level.
                mixMono(dry, renderDrum(TOM, rng, 1.6 - 0.2 * k), sec(s + fb[k]), 0.55 * L.drumGain * (0.7 + 0.1 * k), -0.4 + 0.25 * k);
                score.push_back({sec(s + fb[k]), 0.1, 0.55 * L.drumGain * (0.7 + 0.1 * k), -0.4 + 0.25 * k, 0, (int)TOM, gmDrumKey(TOM, k), true});
            }
            drum(KICK, s + 3.0, 0.8, L.drumGain, 0, 0);
        }
    }

    // Lay down one section: chord tokens per bar ("F", "C/E", "Dm,G" = two per bar).
    void section(const string& prog, const Layers& L, bool finalTonic = false, bool withTonicEnd = false) {
        // Reads the progression first, so that every layer works from the same chord list. Then
        // come the harmony layers, the drums and the melody. They share rng, so changing this
        // order would change the notes of the song.
        vector<BarChord> chords;
        vector<double> barStarts;
        double b = beat;
        size_t i = 0;
        while (i < prog.size()) {
            while (i < prog.size() && prog[i] == ' ') ++i;
            if (i >= prog.size()) break;
            size_t j = prog.find(' ', i);
            string tok = prog.substr(i, j == string::npos ? string::npos : j - i);
            i = j == string::npos ? prog.size() : j;
            vector<string> parts;
            size_t a = 0;
            while (true) { size_t c = tok.find(',', a); parts.push_back(tok.substr(a, c == string::npos ? string::npos : c - a)); if (c == string::npos) break; a = c + 1; }
            barStarts.push_back(b);
            // A bar is always four beats, split evenly among its chords: "C7sus4,C7" gives two
            // beats each.
            double len = 4.0 / parts.size();
            for (auto& p : parts) { chords.push_back({parseChord(p), b, len}); b += len; }
        }
        int bars = barStarts.size();
        for (size_t k = 0; k < chords.size(); ++k) {
            compPattern(L.comp, L.compSt, chords[k], L.compLo, L.compGain, L.compPan, voicing);
            compPattern(L.comp2, L.comp2St, chords[k], L.comp2Lo, L.comp2Gain, L.comp2Pan, voicing2);
            // The pad starts from an empty voicing for each chord, so it always sits near padLo
            // and does not follow the previous chord. Its notes are spread across the stereo field
            // by pitch.
            if (L.pad != NONE) { vector<int> pv; auto v = voice(chords[k].ch, L.padLo, pv, 4); for (int m : v) note(L.pad, m, chords[k].start, chords[k].len, 0.6, L.padGain, ((m % 5) - 2) * 0.25, 0.7); }
            bassPattern(L.bass, L.bassSt, chords[k], L.bassGain, k + 1 < chords.size() ? &chords[k + 1] : nullptr);
        }
        for (int k = 0; k < bars; ++k) drumBar(L, barStarts[k], k == bars - 1, k == 0);
        if (L.mel >= 0) {
            int set = L.mel;
            // A motif covers two bars, so a section with an odd number of bars has no melody in
            // its last one.
            for (int k = 0; k + 1 < bars; k += 2) {
                int slot = (k / 2) % 4;
                // Every eight bars follow the plan a, a, b, cadence: slots 0 and 1 share motif 0,
                // slot 2 takes motif 1 and slot 3 the one with the long ending.
                const Motif& m = motifs[set * 3 + (slot == 3 ? 2 : slot == 2 ? 1 : 0)];
                bool lastOne = k + 2 >= bars;
                playMotif(m, barStarts[k], chords, L, lastOne && finalTonic);
            }
        }
        beat = b;
        (void)withTonicEnd;
    }

    // Final chord held for `beats` and left to ring.
    void ending(const string& ch, const Layers& L, double beats) {
        Chord c = parseChord(ch);
        BarChord bc{c, beat, beats};
        // Works on a copy, so the closing chord connects smoothly to the last one without changing
        // the stored voicing.
        vector<int> pv = voicing;
        auto v = voice(c, L.compLo, pv, 4);
        for (int m : v) note(L.comp != NONE ? L.comp : PIANO, m, beat, beats, 0.6, L.compGain, (m % 3 - 1) * 0.3, 0.6);
        if (L.pad != NONE) { vector<int> q; for (int m : voice(c, L.padLo, q, 4)) note(L.pad, m, beat, beats, 0.6, L.padGain, 0, 0.7); }
        if (L.bass != NONE) note(L.bass, bassNote(c.bass), beat, beats, 0.8, L.bassGain, 0, 0.05);
        // The melody closes on the chord's root nearest to its last note. A recipe that should end
        // without it sets melInst to NONE; setting mel to -1 is not enough.
        if (L.melInst != NONE && melPrev > 0) {
            int best = melPrev, bd = 99;
            for (int q = L.melLo; q <= L.melHi; ++q) if (hasPc(c, q) && q % 12 == c.root && abs(q - melPrev) < bd) { bd = abs(q - melPrev); best = q; }
            note(L.melInst, best, beat, beats * 0.8, 0.7, L.melGain, L.melPan, 0.4);
        }
        if (L.crash) drum(CRASH, beat, 0.8, 0.5 * L.drumGain, -0.3, 0.3);
        if (!L.kick.empty()) drum(KICK, beat, 0.9, L.drumGain, 0, 0);
        (void)bc;
        // The final chord has to count in the length, since finish() cuts a piece that does not
        // loop at this point.
        beat += beats;
    }

    // Mix, fold the tail for loops, master, and write.
    void finish(const string& path, bool loop, double exactSeconds = -1) {
        // An exact length overrides the one counted in beats: 115.6 s is 5097960 samples.
        double lenSec = exactSeconds > 0 ? exactSeconds : sec(beat);
        size_t L = (size_t)llround(lenSec * SR);
        // Six seconds of silence are added for the last notes and the reverb to ring in. send must
        // be as long as dry, because the mix below indexes both by the length of dry.
        dry.need(L + (size_t)(SR * 6)); send.need(dry.size());
        Stereo wet = reverb(send, reverbRoom, reverbDamp);
        Stereo out; out.need(dry.size());
        for (size_t i = 0; i < dry.size(); ++i) { out.l[i] = dry.l[i] + wet.l[i] * wetGain; out.r[i] = dry.r[i] + wet.r[i] * wetGain; }
        // gentle high-pass to keep the low end clean
        for (int c = 0; c < 2; ++c) { Biquad h; h.set(HP, 30, 0.7); auto& v = c ? out.r : out.l; for (auto& x : v) x = h.run(x); }
        Stereo fin; fin.need(L);
        if (loop) {
            // What rings past the end is added to the beginning: sample L + 100 lands on 100. On
            // repeat, the start then carries the echoes of the end.
            for (size_t i = 0; i < out.size(); ++i) { fin.l[i % L] += out.l[i]; fin.r[i % L] += out.r[i]; }
        } else {
            for (size_t i = 0; i < L; ++i) { fin.l[i] = out.l[i]; fin.r[i] = out.r[i]; }
            size_t fade = (size_t)(SR * 2.5);
            // A piece that plays once is cut at L, so its last 2.5 s fade out along a squared
            // curve; the 200 samples faded in below prevent a click at the start.
            for (size_t i = 0; i < fade && i < L; ++i) { double g = (double)i / fade; g = g * g; fin.l[L - 1 - i] *= g; fin.r[L - 1 - i] *= g; }
            for (size_t i = 0; i < 200 && i < L; ++i) { fin.l[i] *= i / 200.0; fin.r[i] *= i / 200.0; }
        }
        // Comes after the folding, because the added tail raises the peaks that the limiter must
        // catch.
        master(fin, -17.5, -1.0);
        writeWav(path, fin.l, &fin.r);
        // Swaps the last four characters for .mid, so path must end in an extension of that
        // length. The score runs six seconds past the piece, matching the room left for the tail
        // above.
        writeScore(path.substr(0, path.size() - 4) + ".mid", score, L / SR + 6);
        printf("%-12s %6.2f s%s\n", name.c_str(), L / SR, loop ? "  (loop)" : "");
    }
};

// ---------------------------------------------------------------- the nine pieces

static void songLove(const string& dir) {
    // tender title theme, F major
    Song s("love", 76, 5, false, 11);
    // Each inner list is one bar and adds up to four beats. makeMotifs() draws from these, so they
    // have to be set first; the same holds in every song below.
    s.rhythms = {{1.5, 0.5, 2}, {1, 1, 2}, {0.5, 0.5, 1, 2}, {2, 1, 1}, {1.5, 0.5, 1, 1}, {3, 1}};
    s.makeMotifs(2);
    string A = "F C/E Dm F/C Bb F/A Gm7 C7sus4,C7";
    string B = "Dm Am Bb F Gm7 Am7 Bbmaj7 C7sus4,C7";
    Layers L;
    L.comp = PIANO; L.compSt = C_ARP; L.compGain = 0.28; L.compLo = 53;
    L.pad = PAD; L.padGain = 0.10; L.padLo = 53;
    L.bass = BASS; L.bassSt = B_WHOLE; L.bassGain = 0.35;
    L.mel = 0; L.melInst = EP; L.melLo = 65; L.melHi = 84; L.melGain = 0.5; L.melPan = 0.1;
    // The form is A, B, A: 24 bars or 96 beats, which at 76 beats a minute loops every 75.8 s.
    s.section(A, L);
    Layers L2 = L; L2.mel = 1; L2.melInst = FLUTE; L2.melGain = 0.42; L2.pad = STRINGS; L2.padGain = 0.09;
    L2.bassSt = B_HALF; L2.shaker = "..x...x...x...x."; L2.drumGain = 0.25; L2.rim = "........x......."; 
    s.section(B, L2);
    Layers L3 = L; L3.dbl = BELL; L3.dblGain = 0.12; L3.pad = STRINGS; L3.padGain = 0.07;
    s.section(A, L3);
    s.finish(dir + "/love.wav", true);
}

static void songKaichang(const string& dir) {
    // bright morning of the first day, D major
    Song s("开场", 120, 2, false, 22);
    s.rhythms = {{1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}, {1, 1, 0.5, 0.5, 1}, {-0.5, 0.5, 1, 0.5, 0.5, 1}};
    s.makeMotifs(2);
    string I = "D G D/F# A";
    string A = "D A/C# Bm G D A G A";
    string B = "G A F#m Bm G A Bm,A G,A";
    Layers base;
    base.comp = PLUCK; base.compSt = C_ARP; base.compGain = 0.3; base.compLo = 55; base.compPan = -0.35;
    base.pad = PAD; base.padGain = 0.08;
    base.bass = BASS; base.bassSt = B_ROOT5; base.bassGain = 0.45;
    base.kick = "x.......x.x....."; base.hat = "..x...x...x...x."; base.drumGain = 0.45;
    // The introduction uses the recipe without a melody, as mel stays at -1. With it the piece has
    // 28 bars, 56 s per loop.
    s.section(I, base);
    Layers A1 = base;
    A1.mel = 0; A1.melInst = LEAD; A1.melLo = 66; A1.melHi = 86; A1.melGain = 0.32; A1.melPan = 0.1;
    A1.snare = "....x.......x..."; A1.hat = "x.x.x.x.x.x.x.x."; A1.crash = true; A1.fill = true;
    A1.comp2 = PIANO; A1.comp2St = C_OFFBEAT; A1.comp2Gain = 0.12; A1.comp2Lo = 62;
    s.section(A, A1);
    Layers A2 = A1; A2.dbl = BELL; A2.dblGain = 0.1; A2.crash = false;
    s.section(A, A2);
    Layers B1 = A1; B1.mel = 1; B1.melInst = FLUTE; B1.melGain = 0.4; B1.bassSt = B_EIGHTH; B1.pad = STRINGS; B1.padGain = 0.08;
    B1.clap = "....x.......x..."; B1.snare = ""; B1.crash = true;
    s.section(B, B1);
    s.finish(dir + "/开场.wav", true);
}

static void songZizhai(const string& dir) {
    // calm evening at home, G major, soft lo-fi groove
    Song s("自宅", 80, 7, false, 33);
    s.rhythms = {{1.5, 0.5, 2}, {-1, 1, 1, 1}, {1, 0.5, 0.5, 2}, {2, 0.5, 0.5, 1}, {-0.5, 0.5, 0.5, 0.5, 2}};
    s.makeMotifs(2);
    string A = "Gmaj7 Em7 Am7 D7 Gmaj7 Em7 Am7 D7sus4,D7";
    string B = "Cmaj7 Bm7 Em7 A7 Am7 Bm7 Cmaj7 D7sus4,D7";
    Layers L;
    L.comp = EP; L.compSt = C_HALF; L.compGain = 0.22; L.compLo = 52;
    L.bass = BASS; L.bassSt = B_HALF; L.bassGain = 0.42;
    // The swing of 0.35 delays only odd sixteenths. In these patterns just the soft hat on the
    // last step is odd, so that is the hit it moves.
    L.kick = "x.........x....."; L.rim = "....x.......x..."; L.hat = "..x...x...x...xo"; L.drumGain = 0.32; L.swing = 0.35;
    L.mel = 0; L.melInst = FLUTE; L.melLo = 67; L.melHi = 84; L.melGain = 0.38; L.melPan = 0.15;
    s.section(A, L);
    Layers L2 = L; L2.mel = 1; L2.melInst = EP; L2.melGain = 0.45; L2.pad = PAD; L2.padGain = 0.07;
    s.section(B, L2);
    Layers L3 = L; L3.comp2 = PLUCK; L3.comp2St = C_ARP; L3.comp2Gain = 0.12; L3.comp2Lo = 62;
    s.section(A, L3);
    s.finish(dir + "/自宅.wav", true);
}

static void songShangdian(const string& dir) {
    // cheerful shop tune, C major, bouncy
    Song s("商店", 132, 0, false, 44);
    s.rhythms = {{0.5, 0.5, 1, 0.5, 0.5, 1}, {1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 1, 1}, {-0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}};
    s.makeMotifs(2);
    string A = "C Am Dm G7 C Am F,G7 C";
    string B = "F G Em Am Dm G7 Em,A7 Dm,G7";
    Layers L;
    L.comp = PIANO; L.compSt = C_OFFBEAT; L.compGain = 0.17; L.compLo = 55;
    L.bass = SYNBASS; L.bassSt = B_ROOT5; L.bassGain = 0.38;
    L.kick = "x...x...x...x..."; L.snare = "....x.......x..."; L.shaker = "x.xxx.xxx.xxx.xx"; L.drumGain = 0.38;
    L.mel = 0; L.melInst = MARIMBA; L.melLo = 67; L.melHi = 88; L.melGain = 0.55; L.melLegato = 0.7;
    L.dbl = BELL; L.dblGain = 0.08;
    s.section(A, L);
    Layers L2 = L; L2.fill = true; L2.comp2 = PLUCK; L2.comp2St = C_ARP; L2.comp2Gain = 0.1;
    s.section(A, L2);
    // B_WALK looks at the next chord, and at the end of the section there is none, so its last bar
    // leads back to its own root.
    Layers L3 = L; L3.mel = 1; L3.melInst = FLUTE; L3.melGain = 0.38; L3.dbl = MARIMBA; L3.dblOct = 0; L3.dblGain = 0.15; L3.bassSt = B_WALK;
    L3.clap = "....x.......x..."; L3.snare = "";
    s.section(B, L3);
    Layers L4 = L2; L4.fill = true;
    s.section(A, L4);
    s.finish(dir + "/商店.wav", true);
}

static void songJieshu(const string& dir) {
    // wistful farewell for the ending, A minor, plays once
    Song s("结束", 74, 9, true, 55);
    s.rhythms = {{1.5, 0.5, 2}, {1, 1, 2}, {2, 1, 1}, {1, 0.5, 0.5, 2}, {3, 1}};
    s.makeMotifs(2);
    s.reverbRoom = 0.86;
    string I = "Am Fmaj7";
    string A = "Am F C G F C Dm E7";
    string B = "F G Em Am Dm G Cmaj7 E7";
    string E = "Am F C G F G Am Am";
    Layers L;
    L.comp = PIANO; L.compSt = C_ARP; L.compGain = 0.3; L.compLo = 52;
    L.bass = BASS; L.bassSt = B_WHOLE; L.bassGain = 0.3;
    s.section(I, L);
    L.mel = 0; L.melInst = PIANO; L.melLo = 64; L.melHi = 84; L.melGain = 0.5; L.melPan = 0.1;
    s.section(A, L);
    Layers L2 = L; L2.mel = 1; L2.melInst = STRINGS; L2.melGain = 0.3; L2.pad = STRINGS; L2.padGain = 0.08; L2.bassSt = B_HALF;
    s.section(B, L2);
    Layers L3 = L; L3.melInst = FLUTE; L3.melGain = 0.4; L3.pad = STRINGS; L3.padGain = 0.09;
    // finalTonic makes the last phrase end on A before ending() takes over.
    s.section(E, L3, true);
    // melInst is cleared so that the closing chord stands without a melody note on top.
    Layers L4 = L; L4.comp = PIANO; L4.pad = STRINGS; L4.padGain = 0.08; L4.melInst = NONE;
    s.ending("Am", L4, 6);
    s.finish(dir + "/结束.wav", false);
}

static void songRcpn(const string& dir) {
    // the receptionist: gentle, warm, Eb major, harp and flute
    Song s("rcpn曲", 88, 3, false, 66);
    s.rhythms = {{1.5, 0.5, 1, 1}, {1, 1, 2}, {0.5, 0.5, 1, 2}, {2, 0.5, 0.5, 1}, {1, 0.5, 0.5, 1, 1}};
    s.makeMotifs(2);
    string A = "Eb Bb/D Cm Ab Eb/Bb Ab Fm7 Bb7";
    string B = "Ab Bb Gm Cm Fm7 Bb Gm,Cm Fm7,Bb7";
    Layers L;
    L.comp = HARP; L.compSt = C_ARP; L.compGain = 0.3; L.compLo = 51; L.compPan = -0.3;
    L.pad = STRINGS; L.padGain = 0.07; L.padLo = 55;
    L.bass = BASS; L.bassSt = B_HALF; L.bassGain = 0.35;
    L.mel = 0; L.melInst = FLUTE; L.melLo = 67; L.melHi = 84; L.melGain = 0.42; L.melPan = 0.15;
    L.shaker = "..x...x...x...x."; L.drumGain = 0.22;
    s.section(A, L);
    Layers L2 = L; L2.mel = 1; L2.melInst = EP; L2.melGain = 0.48; L2.kick = "x.......x......."; L2.rim = "....x.......x..."; L2.drumGain = 0.26;
    s.section(B, L2);
    Layers L3 = L; L3.dbl = BELL; L3.dblGain = 0.09;
    s.section(A, L3);
    s.finish(dir + "/rcpn曲.wav", true);
}

static void songLdpl(const string& dir) {
    // the lead planner: serious, steady, D minor, strings and low piano ostinato
    Song s("ldpl曲", 100, 2, true, 77);
    s.rhythms = {{2, 1, 1}, {1.5, 0.5, 2}, {1, 1, 1, 1}, {3, 1}, {1, 0.5, 0.5, 2}};
    s.makeMotifs(2);
    string A = "Dm Bb C Am Dm Bb Gm A7";
    string B = "Gm Dm Bb F Gm Dm E7 A7";
    Layers L;
    L.comp = PIANO; L.compSt = C_ARP; L.compGain = 0.3; L.compLo = 45; L.compPan = -0.25;
    L.pad = STRINGS; L.padGain = 0.09; L.padLo = 57;
    L.bass = BASS; L.bassSt = B_EIGHTH; L.bassGain = 0.4;
    L.kick = "x.......x......."; L.hat = "x...x...x...x..."; L.drumGain = 0.35;
    s.section(A, L);
    // The first section is accompaniment alone, and the melody enters only with this recipe. Its
    // legato of 0.98 nearly joins the notes, which suits the slow attack of STRINGS.
    Layers L2 = L; L2.mel = 0; L2.melInst = STRINGS; L2.melLo = 62; L2.melHi = 79; L2.melGain = 0.4; L2.melLegato = 0.98;
    L2.snare = "....x.......x..."; L2.fill = true;
    s.section(A, L2);
    Layers L3 = L2; L3.mel = 1; L3.melInst = BRASS; L3.melGain = 0.34; L3.dbl = STRINGS; L3.dblOct = -12; L3.dblGain = 0.14; L3.crash = true;
    s.section(B, L3);
    Layers L4 = L2; L4.dbl = PIANO; L4.dblGain = 0.12;
    s.section(A, L4);
    s.finish(dir + "/ldpl曲.wav", true);
}

static void songPlnr(const string& dir) {
    // the planner: lively and prickly, E minor, quick staccato lead and syncopation
    Song s("plnr曲", 150, 4, true, 88);
    s.rhythms = {{0.5, 0.5, -0.5, 0.5, 1, 1}, {0.75, 0.75, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 1}, {-0.5, 0.5, 0.5, 0.5, 0.5, 1.5}, {1, 0.5, 0.5, 0.5, 1.5}};
    s.makeMotifs(2);
    string A = "Em C D B7 Em C Am B7";
    string B = "C D Bm Em Am D B7 B7";
    Layers L;
    L.comp = PLUCK; L.compSt = C_STAB; L.compGain = 0.2; L.compLo = 55;
    L.bass = SYNBASS; L.bassSt = B_SYNC; L.bassGain = 0.38;
    L.kick = "x..x..x...x..x.."; L.snare = "....x.......x..o"; L.hat = "xxxxxxxxxxxxxxxx"; L.drumGain = 0.38;
    // The legato of 0.55 cuts each note to about half its length, which makes the lead staccato.
    L.mel = 0; L.melInst = LEAD; L.melLo = 66; L.melHi = 84; L.melGain = 0.3; L.melLegato = 0.55;
    s.section(A, L);
    Layers L2 = L; L2.dbl = MARIMBA; L2.dblOct = 12; L2.dblGain = 0.16; L2.fill = true; L2.crash = true;
    s.section(A, L2);
    Layers L3 = L; L3.mel = 1; L3.melInst = MARIMBA; L3.melGain = 0.5; L3.comp = PIANO; L3.compSt = C_OFFBEAT; L3.compGain = 0.14; L3.clap = "....x.......x..."; L3.snare = "";
    s.section(B, L3);
    Layers L4 = L2; L4.crash = false;
    s.section(A, L4);
    s.finish(dir + "/plnr曲.wav", true);
}

static void songOP(const string& dir) {
    // opening movie: exactly 115.6 s (3468 frames at 30 fps), A major, building to a big chorus
    Song s("OP曲", 128, 9, false, 99);
    s.rhythms = {{1, 0.5, 0.5, 1, 1}, {0.5, 0.5, 0.5, 0.5, 2}, {1.5, 0.5, 1, 1}, {-0.5, 0.5, 1, 1, 1}, {1, 1, 0.5, 0.5, 1}};
    // Three sets, because the bridge plays set 2 besides the 1 of the verse and the 0 of the
    // chorus.
    s.makeMotifs(3);
    string In = "A E/G# F#m D";
    string V = "F#m D A E F#m D E E";
    string P = "D E C#m F#m";
    string C = "A E F#m D A E D E";
    string Br = "D E C#m F#m Bm C#m D E";
    Layers intro;
    intro.pad = PAD; intro.padGain = 0.12; intro.comp = BELL; intro.compSt = C_ARP; intro.compGain = 0.12; intro.compLo = 64;
    intro.bass = BASS; intro.bassSt = B_WHOLE; intro.bassGain = 0.3;
    s.section(In, intro);
    Layers v = intro; v.comp = PLUCK; v.compGain = 0.28; v.compLo = 54; v.mel = 1; v.melInst = FLUTE; v.melLo = 64; v.melHi = 81; v.melGain = 0.4;
    v.kick = "x.......x......."; v.hat = "..x...x...x...x."; v.drumGain = 0.4; v.bassSt = B_ROOT5; v.comp2 = BELL; v.comp2St = C_NONE;
    s.section(V, v);
    // The build-up has no melody: the arpeggio doubles to sixteenths and the snare thickens
    // towards the fill that leads into the chorus.
    Layers p = v; p.mel = -1; p.compSt = C_ARP16; p.snare = "..x...x...x.x.xx"; p.fill = true; p.pad = STRINGS; p.padGain = 0.1; p.bassSt = B_EIGHTH;
    s.section(P, p);
    Layers c = v; c.mel = 0; c.melInst = LEAD; c.melLo = 66; c.melHi = 88; c.melGain = 0.32; c.dbl = BELL; c.dblGain = 0.08;
    c.kick = "x.......x.x....."; c.snare = "....x.......x..."; c.hat = "x.x.x.x.x.x.x.x."; c.ohat = "..x...x...x...x.";
    c.bassSt = B_EIGHTH; c.comp2 = PIANO; c.comp2St = C_OFFBEAT; c.comp2Gain = 0.12; c.pad = STRINGS; c.padGain = 0.09; c.crash = true; c.fill = true;
    s.section(C, c);
    s.section(C, c);
    Layers br = v; br.mel = 2; br.melInst = STRINGS; br.melGain = 0.3; br.melLegato = 0.98; br.comp = PIANO; br.compSt = C_HALF; br.compGain = 0.22; br.hat = ""; br.shaker = "x.x.x.x.x.x.x.x."; br.fill = true;
    s.section(Br, br);
    s.section(V, v);
    s.section(C, c);
    Layers o = c; o.mel = -1; o.fill = false;
    s.section("D E", o);
    o.comp = PIANO; o.pad = STRINGS;
    // mel is -1 here but melInst is still LEAD, so the closing chord also gets a melody note,
    // besides the crash and the kick.
    s.ending("A", o, 8);
    // The sections make 58 bars, or 232 beats, and the ending 8 more: 112.5 s at 128 beats a
    // minute. The fixed 115.6 s leaves 3.1 s for ringing, of which the last 2.5 s are the fade.
    // Added bars would be cut off instead of making the file longer.
    s.finish(dir + "/OP曲.wav", false, 115.6);
}

// ---------------------------------------------------------------- effects

struct Mono {
    vector<float> s;
    explicit Mono(double len) : s((size_t)(len * SR), 0) {}
    void add(const vector<float>& v, double t0, double g) {
        // t0 must not be negative, since it is converted to an unsigned index. A sound that
        // reaches past the end lengthens the buffer instead of being cut.
        size_t st = (size_t)(t0 * SR);
        if (st + v.size() > s.size()) s.resize(st + v.size(), 0);
        for (size_t i = 0; i < v.size(); ++i) s[st + i] += v[i] * g;
    }
    void normPeak(double db) {
        double p = 1e-9; for (float v : s) p = std::max(p, (double)fabs(v));
        double g = dbToLin(db) / p; for (auto& v : s) v *= g;
    }
    void normRms(double db, double ceilDb) {
        double e = 0; for (float v : s) e += v * v;
        double r = sqrt(e / s.size());
        double g = dbToLin(db) / std::max(1e-9, r);
        double p = 1e-9; for (float v : s) p = std::max(p, (double)fabs(v));
        // Loudness gives way to the peak limit: if the wanted gain would lift the peak over
        // ceilDb, the smaller gain is used and the sound stays quieter than asked. Nothing is
        // compressed here, unlike in master().
        g = std::min(g, dbToLin(ceilDb) / p);
        for (auto& v : s) v *= g;
    }
    void fadeEdges(double in, double out) {
        size_t a = in * SR, b = out * SR;
        // Linear ramps at both ends, with lengths in seconds. They act on the buffer as it is now,
        // so anything that changes its length must run earlier.
        for (size_t i = 0; i < a && i < s.size(); ++i) s[i] *= (double)i / a;
        for (size_t i = 0; i < b && i < s.size(); ++i) s[s.size() - 1 - i] *= (double)i / b;
    }
    void write(const string& p) { writeWav(p, s, nullptr); printf("%-12s %6.2f s\n", p.substr(p.rfind('/') + 1).c_str(), s.size() / SR); }
};

// small mono room for effects
static void roomify(Mono& m, double amt, double room = 0.7) {
    Stereo st; st.l = m.s; st.r = m.s;
    // One second of silence is added for the room to ring in, as reverb() returns no more than it
    // is given.
    st.need(m.s.size() + SR);
    Stereo w = reverb(st, room, 0.4);
    m.s.resize(st.size(), 0);
    for (size_t i = 0; i < m.s.size(); ++i) m.s[i] += amt * 0.5 * (w.l[i] + w.r[i]);
    // trim trailing near-silence
    size_t e = m.s.size();
    while (e > 0 && fabs(m.s[e - 1]) < 1e-4) --e;
    // Keeps at least one sample, because normRms() divides by the length. The threshold is
    // absolute, so the trimming depends on the level before normalising.
    m.s.resize(std::max<size_t>(e, 1));
}

// formant voice: used for the cat, the sighs and the howl
struct Vowel { double f1, f2, f3; };
// The curves are functions of time in seconds: pitch in Hz, strength of the voiced tone, strength
// of the breath, and the three resonances of the vowel. A buzzing source and noise each run
// through their own three band-passes and are added. A larger bwScale widens the resonances of the
// voiced part, for a less sharply sung vowel.
static vector<float> formantVoice(double len, std::function<double(double)> f0, std::function<double(double)> voiced,
                                  std::function<double(double)> breath, std::function<Vowel(double)> vowel, Rng& rng, double bwScale = 1) {
    size_t n = len * SR;
    vector<float> o(n);
    Biquad fv[3], fb[3];
    double ph = 0;
    Biquad tilt; tilt.set(LP, 3000, 0.7);
    for (size_t i = 0; i < n; ++i) {
        double t = i / SR;
        if (i % 64 == 0) {
            Vowel v = vowel(t);
            double fs[3] = {v.f1, v.f2, v.f3}, bw[3] = {80, 110, 160};
            // The q of a band-pass is its centre divided by its width: 800 Hz over 80 Hz is 10.
            // Retuning every 64 samples keeps the filter memory, so the vowel glides.
            for (int k = 0; k < 3; ++k) { fv[k].set(BP, fs[k], fs[k] / (bw[k] * bwScale)); fb[k].set(BP, fs[k], fs[k] / (bw[k] * 2.5)); }
        }
        double f = f0(t) * (1 + 0.006 * sin(2 * PI * 5.5 * t) + 0.003 * rng.sym());
        ph += f / SR; if (ph >= 1) ph -= 1;
        double src = 0;
        // glottal-like source: sum of harmonics, falling -12 dB/oct via tilt filter
        for (int k = 1; k * f < 5000 && k < 40; ++k) src += sin(2 * PI * k * ph) / k;
        src = tilt.run(src);
        double nz = rng.sym();
        double vv = voiced(t), bb = breath(t);
        double out = 0, g[3] = {1.0, 0.55, 0.3};
        for (int k = 0; k < 3; ++k) out += g[k] * (fv[k].run(src * vv) + fb[k].run(nz * bb * 0.6));
        o[i] = out;
    }
    return o;
}
// x is clamped, so a curve holds its end value outside its range. The pitch and vowel curves
// depend on this where they run past their last segment.
static double lerp(double a, double b, double x) { return a + (b - a) * std::max(0.0, std::min(1.0, x)); }
// Eases from 0 to 1 with a level start and end. With time subtracted it makes a fade-out:
// smooth((0.88 - t) / 0.25) starts to fall at 0.63 s and is 0 from 0.88 s.
static double smooth(double x) { x = std::max(0.0, std::min(1.0, x)); return x * x * (3 - 2 * x); }

static void effects(const string& dir) {
    // One generator serves all the effects in order, so a change in how many numbers one of them
    // draws alters the noise in those after it.
    Rng rng(2024);
    // 翻页: paper page turn — a swish of band-passed noise with crinkle and a soft flap
    {
        Mono m(0.7);
        Biquad bp, hp; hp.set(HP, 500, 0.7);
        for (size_t i = 0; i < m.s.size(); ++i) {
            double t = i / SR;
            if (i % 32 == 0) bp.set(BP, 900 + 3800 * smooth(t / 0.35), 0.9);
            double env = smooth(t / 0.18) * exp(-std::max(0.0, t - 0.18) / 0.09);
            // Crinkle is sparse single-sample spikes: at full envelope about 0.004 * 44100, or 176
            // a second, and fewer as the page settles.
            double crinkle = rng.uni() < 0.004 * env ? rng.sym() * 6 : 0;
            m.s[i] = hp.run(bp.run(rng.sym()) * env + crinkle * env);
        }
        Biquad lp; lp.set(LP, 300, 0.7);
        for (size_t i = 0; i < m.s.size(); ++i) { double t = i / SR - 0.3; if (t > 0) m.s[i] += 0.8 * lp.run(rng.sym()) * exp(-t / 0.03); }
        roomify(m, 0.15);
        // The usual closing order: the room first, since it changes the length, then the edge
        // fades on the final buffer, and the level last so that it holds for what is written.
        m.fadeEdges(0.002, 0.05); m.normRms(-22, -3); m.write(dir + "/翻页.wav");
    }
    // 打击: a punch — pitched thump, body, and a short smack
    {
        Mono m(0.5);
        double ph = 0;
        Biquad lp; lp.set(LP, 2500, 0.7);
        for (size_t i = 0; i < m.s.size(); ++i) {
            double t = i / SR;
            double f = 55 + 160 * exp(-t / 0.03);
            ph += 2 * PI * f / SR;
            double body = sin(ph) * exp(-t / 0.12);
            double smack = lp.run(rng.sym()) * exp(-t / 0.025);
            // tanh bends the peaks over smoothly, which adds weight to the blow and keeps the
            // value within 1.
            m.s[i] = tanh(1.8 * (body + 0.8 * smack));
        }
        roomify(m, 0.12);
        m.fadeEdges(0.0005, 0.05); m.normPeak(-5); m.write(dir + "/打击.wav");
    }
    // 打击2: a heavier slap-and-thud, brighter crack then a low boom
    {
        Mono m(0.8);
        double ph = 0;
        Biquad bp; bp.set(BP, 2600, 1.2);
        Biquad lp; lp.set(LP, 900, 0.7);
        for (size_t i = 0; i < m.s.size(); ++i) {
            double t = i / SR;
            double crack = bp.run(rng.sym()) * exp(-t / 0.012) * 2.5;
            double t2 = t - 0.02;
            double boom = 0;
            // The boom begins 20 ms after the crack, and its phase moves only from then on, so it
            // starts from zero without a click.
            if (t2 > 0) { double f = 40 + 90 * exp(-t2 / 0.06); ph += 2 * PI * f / SR; boom = sin(ph) * exp(-t2 / 0.25) + 0.4 * lp.run(rng.sym()) * exp(-t2 / 0.06); }
            m.s[i] = tanh(1.5 * (crack + boom));
        }
        roomify(m, 0.2);
        m.fadeEdges(0.0005, 0.08); m.normPeak(-5); m.write(dir + "/打击2.wav");
    }
    // 交易成功: cash register — key clack, drawer "ka-chunk", and the bright "ching" bell
    {
        Mono m(1.8);
        auto click = [&](double t0, double f, double dec, double g) {
            vector<float> v((size_t)(0.08 * SR)); Biquad b; b.set(BP, f, 3);
            for (size_t i = 0; i < v.size(); ++i) v[i] = b.run(rng.sym()) * exp(-(i / SR) / dec) * 3;
            m.add(v, t0, g);
        };
        click(0.00, 2500, 0.006, 0.5); click(0.06, 2200, 0.006, 0.45);
        click(0.14, 900, 0.02, 0.9);   // lever
        // drawer rolling out: low rumble with rattles
        {
            vector<float> v((size_t)(0.35 * SR)); Biquad lp; lp.set(LP, 350, 0.8); Biquad b; b.set(BP, 1800, 4);
            // b is run with 0 when there is no rattle, so that its ringing from the last one
            // continues; skipping the call would freeze the filter between hits.
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; double e = smooth(t / 0.05) * exp(-t / 0.2); v[i] = (lp.run(rng.sym()) * 1.5 + (rng.uni() < 0.01 ? b.run(rng.sym() * 8) : b.run(0))) * e; }
            m.add(v, 0.16, 0.8);
        }
        click(0.45, 300, 0.04, 1.0);   // drawer stop thunk
        // bell: two strikes of a bright bell
        for (int k = 0; k < 2; ++k) {
            vector<float> v((size_t)(1.3 * SR));
            double f = 2093;
            for (size_t i = 0; i < v.size(); ++i) {
                double t = i / SR;
                double x = sin(2 * PI * f * t) + 0.6 * sin(2 * PI * f * 2.76 * t) * exp(-t / 0.25) + 0.4 * sin(2 * PI * f * 5.4 * t) * exp(-t / 0.08) + 0.3 * sin(2 * PI * f * 0.5 * t);
                v[i] = x * std::min(1.0, t / 0.001) * exp(-t / 0.45);
            }
            m.add(v, 0.2 + k * 0.09, k == 0 ? 0.35 : 0.3);
        }
        roomify(m, 0.15);
        m.fadeEdges(0.001, 0.2); m.normPeak(-4); m.write(dir + "/交易成功.wav");
    }
    // 电话铃声: an old desk telephone — a clapper hammering two bells, two rings
    {
        Mono m(3.6);
        auto bell = [&](double f) {
            vector<float> v((size_t)(0.4 * SR));
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR;
                v[i] = (sin(2 * PI * f * t) + 0.5 * sin(2 * PI * f * 2.32 * t) + 0.3 * sin(2 * PI * f * 4.1 * t) * exp(-t / 0.05)) * exp(-t / 0.15); }
            return v;
        };
        auto b1 = bell(1160), b2 = bell(1380);
        for (int ring = 0; ring < 2; ++ring) {
            double t0 = ring * 2.0;
            // 24 strokes 50 ms apart, alternating between the two bells, make a ring of about 1.2
            // s, and the second starts at 2 s. The first two strokes are softer, as the clapper
            // gets going.
            for (int k = 0; k < 24; ++k) m.add(k % 2 ? b2 : b1, t0 + k * 0.05, 0.5 * (k < 2 ? 0.7 : 1));
        }
        // tiny body resonance
        Biquad lp; lp.set(LP, 5000, 0.7);
        for (auto& v : m.s) v = lp.run(v);
        roomify(m, 0.12);
        m.fadeEdges(0.001, 0.3); m.normRms(-20, -4); m.write(dir + "/电话铃声.wav");
    }
    // 关门: a door closing — latch click then the wooden thud of the panel
    {
        Mono m(1.2);
        // swing air
        { vector<float> v((size_t)(0.25 * SR)); Biquad lp; lp.set(LP, 400, 0.7);
          for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; v[i] = lp.run(rng.sym()) * smooth(t / 0.2) * 0.5; } m.add(v, 0, 1); }
        // thud: a few low modes of the door panel
        { vector<float> v((size_t)(0.8 * SR)); Biquad lp; lp.set(LP, 600, 0.7);
          double modes[4] = {72, 118, 185, 260}, dec[4] = {0.18, 0.12, 0.08, 0.05};
          for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; double x = 0;
              for (int k = 0; k < 4; ++k) x += sin(2 * PI * modes[k] * t) * exp(-t / dec[k]) / (k + 1);
              v[i] = x + 0.6 * lp.run(rng.sym()) * exp(-t / 0.02); }
          m.add(v, 0.25, 1.0); }
        // latch click
        { vector<float> v((size_t)(0.05 * SR)); Biquad bp; bp.set(BP, 3200, 5);
          for (size_t i = 0; i < v.size(); ++i) v[i] = bp.run(rng.sym()) * exp(-(i / SR) / 0.004) * 4;
          // The same click is used twice, just as the panel hits at 0.25 s and again, softer, when
          // the latch falls in.
          m.add(v, 0.255, 0.5); m.add(v, 0.31, 0.3); }
        roomify(m, 0.25, 0.75);
        m.fadeEdges(0.005, 0.2); m.normPeak(-3); m.write(dir + "/关门.wav");
    }
    // 关门2: a heavier door — hinge creak, then a slam with a rattle of the frame
    {
        Mono m(1.8);
        { // creak: friction pulses through a wood resonance, rate wandering
            vector<float> v((size_t)(0.7 * SR)); Biquad r1, r2; r1.set(BP, 900, 6); r2.set(BP, 1700, 8);
            double ph = 0;
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR;
                double rate = 60 + 90 * t + 25 * sin(2 * PI * 3 * t);
                // Gives one single-sample pulse per cycle, and the two narrow filters ring at
                // each. The rate climbs from 60 to about 123 pulses a second with a slow wobble,
                // so the hinge seems to stick and slip.
                ph += rate / SR; double pulse = 0; if (ph >= 1) { ph -= 1; pulse = 1; }
                double e = smooth(t / 0.1) * smooth((0.7 - t) / 0.1);
                v[i] = (r1.run(pulse + 0.02 * rng.sym()) + 0.6 * r2.run(pulse)) * e * 2; }
            m.add(v, 0, 0.5);
        }
        { vector<float> v((size_t)(1.0 * SR)); Biquad lp; lp.set(LP, 800, 0.7);
          double modes[5] = {55, 96, 150, 210, 330}, dec[5] = {0.3, 0.2, 0.12, 0.08, 0.05};
          for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; double x = 0;
              for (int k = 0; k < 5; ++k) x += sin(2 * PI * modes[k] * t) * exp(-t / dec[k]) / (0.7 * k + 1);
              double rattle = (t > 0.05 && t < 0.25 && rng.uni() < 0.02) ? rng.sym() * 2 : 0;
              v[i] = tanh(1.5 * (x + 0.8 * lp.run(rng.sym()) * exp(-t / 0.03))) + 0.3 * rattle * exp(-t / 0.1); }
          m.add(v, 0.72, 1.0); }
        roomify(m, 0.35, 0.8);
        m.fadeEdges(0.005, 0.3); m.normPeak(-3); m.write(dir + "/关门2.wav");
    }
    // 晚上: night — crickets over a faint breeze; exactly periodic so it loops
    {
        double len = 8.0;
        Mono m(len);
        struct Cricket { double f, rate, chirpLen, gap, g, ph; int pulses; };
        vector<Cricket> cs = {{4300, 28, 0.0, 0.0, 1.0, 0.0, 3}, {4650, 32, 0, 0, 0.6, 0.37, 4}, {3950, 25, 0, 0, 0.45, 0.11, 3}, {5000, 36, 0, 0, 0.3, 0.73, 5}};
        for (auto& c : cs) {
            // chirp period chosen so it divides the loop length
            double period = len / std::round(len / (0.55 + c.ph * 0.4));
            for (double t0 = c.ph * period; t0 < len; t0 += period) {
                for (int p = 0; p < c.pulses; ++p) {
                    vector<float> v((size_t)(0.03 * SR));
                    for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; v[i] = sin(2 * PI * c.f * t + 0.3 * sin(2 * PI * 60 * t)) * sin(PI * t / 0.03); }
                    double at = t0 + p / c.rate;
                    // Both the start and each sample index wrap round the buffer, so a chirp that
                    // crosses the end goes on at the beginning and the loop has no gap.
                    size_t st = (size_t)(fmod(at, len) * SR);
                    for (size_t i = 0; i < v.size(); ++i) m.s[(st + i) % m.s.size()] += v[i] * c.g * 0.3;
                }
            }
        }
        // breeze: low filtered noise, made periodic by crossfading its own end into its start
        vector<float> air(m.s.size() + (size_t)SR);
        Biquad lp; lp.set(LP, 500, 0.6);
        for (size_t i = 0; i < air.size(); ++i) air[i] = lp.run(rng.sym()) * (0.8 + 0.2 * sin(2 * PI * i / SR / 4));
        size_t X = SR;
        for (size_t i = 0; i < m.s.size(); ++i) {
            double a = air[i];
            // The loop's first sample is the one that followed its last in the longer noise, so
            // the join is continuous; over one second it then blends into the noise that belongs
            // there.
            if (i < X) { double w = (double)i / X; a = a * w + air[m.s.size() + i] * (1 - w); }
            m.s[i] += a * 0.08;
        }
        // No room and no edge fades here, unlike the other effects: either would break the
        // seamless repeat.
        m.normRms(-26, -6); m.write(dir + "/晚上.wav");
    }
    // 猫叫声: a cat's "mi-a-ow"
    {
        auto v = formantVoice(0.9,
            [](double t) { return t < 0.25 ? lerp(520, 760, t / 0.25) : lerp(760, 480, (t - 0.25) / 0.6); },
            [](double t) { return smooth(t / 0.06) * smooth((0.88 - t) / 0.25); },
            [](double t) { return 0.15 * smooth(t / 0.06) * smooth((0.88 - t) / 0.2); },
            [](double t) { return t < 0.1 ? Vowel{350, 2600, 3300} : t < 0.45 ? Vowel{lerp(350, 950, (t - 0.1) / 0.3), lerp(2600, 1700, (t - 0.1) / 0.3), 3300}
                                                                               : Vowel{lerp(950, 450, (t - 0.45) / 0.4), lerp(1700, 900, (t - 0.45) / 0.4), 3000}; },
            rng, 1.6);
        Mono m(0.9); m.add(v, 0.02, 1);
        roomify(m, 0.15);
        m.fadeEdges(0.01, 0.05); m.normPeak(-5); m.write(dir + "/猫叫声.wav");
    }
    // 敲门: three knocks on a wooden door, then two more
    {
        Mono m(1.6);
        auto knock = [&](double g) {
            vector<float> v((size_t)(0.25 * SR)); Biquad lp; lp.set(LP, 1800, 0.7);
            double modes[4] = {190, 310, 520, 870}, dec[4] = {0.06, 0.045, 0.03, 0.015};
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; double x = 0;
                // g shifts the pitch of the modes slightly as well as being the level later, so
                // the five knocks do not sound like copies.
                for (int k = 0; k < 4; ++k) x += sin(2 * PI * modes[k] * (1 + 0.02 * g) * t) * exp(-t / dec[k]) / (k * 0.5 + 1);
                v[i] = x + 0.6 * lp.run(rng.sym()) * exp(-t / 0.004); }
            return v;
        };
        double times[5] = {0.0, 0.2, 0.4, 0.85, 1.05}, gs[5] = {0.9, 0.8, 1.0, 0.85, 0.95};
        for (int k = 0; k < 5; ++k) m.add(knock(gs[k]), times[k], gs[k]);
        roomify(m, 0.25, 0.75);
        m.fadeEdges(0.001, 0.15); m.normPeak(-3); m.write(dir + "/敲门.wav");
    }
    // 早晨鸟叫: morning birdsong — several birds with whistled sweeps and trills
    {
        Mono m(6.0);
        auto chirp = [&](double t0, double dur, std::function<double(double)> f, double g) {
            vector<float> v((size_t)(dur * SR)); double ph = 0;
            // f receives the progress through the chirp from 0 to 1, not seconds, so a sweep keeps
            // its shape at any length. The phase is summed because the pitch moves all the time.
            for (size_t i = 0; i < v.size(); ++i) { double x = i / SR / dur; ph += 2 * PI * f(x) / SR;
                v[i] = (sin(ph) + 0.08 * sin(2 * ph)) * sin(PI * x) * sin(PI * x); }
            m.add(v, t0, g);
        };
        // bird 1: rising-falling whistles "tsee-oo"
        for (double t0 : {0.2, 1.9, 3.7}) {
            chirp(t0, 0.18, [](double x) { return lerp(3200, 4800, x); }, 0.5);
            chirp(t0 + 0.22, 0.25, [](double x) { return lerp(4600, 2900, x); }, 0.45);
        }
        // bird 2: fast trill
        for (double t0 : {0.9, 2.8, 4.8}) for (int k = 0; k < 8; ++k)
            chirp(t0 + k * 0.055, 0.04, [k](double x) { return 5200 + 400 * sin(PI * x) - 60 * k; }, 0.3);
        // bird 3: short calls "chip chip"
        for (int k = 0; k < 9; ++k) { double t0 = 0.5 + k * 0.57 + 0.1 * rng.sym();
            chirp(t0, 0.05, [](double x) { return lerp(6000, 3800, x); }, 0.22); }
        // distant bird, warbled
        for (double t0 : {1.3, 4.2}) chirp(t0, 0.7, [](double x) { return 2600 + 500 * sin(2 * PI * 7 * x) + 300 * x; }, 0.15);
        // morning air
        Biquad lp; lp.set(LP, 700, 0.6);
        for (auto& v : m.s) v += lp.run(rng.sym()) * 0.03;
        roomify(m, 0.3, 0.8);
        m.fadeEdges(0.3, 0.6); m.normRms(-24, -5); m.write(dir + "/早晨鸟叫.wav");
    }
    // 闹钟: a bedside alarm — groups of four beeps
    {
        Mono m(3.4);
        for (int grp = 0; grp < 4; ++grp) for (int k = 0; k < 4; ++k) {
            double t0 = grp * 0.85 + k * 0.13;
            vector<float> v((size_t)(0.075 * SR)); Osc o;
            // The short ramps at both ends of each beep, 2 ms in and 3 ms out, prevent clicks.
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; v[i] = (0.7 * o.pulse(2048, 0.5) * 0.5 + 0.5 * sin(2 * PI * 4096 * t) * 0.2) * std::min(1.0, t / 0.002) * std::min(1.0, (0.075 - t) / 0.003); }
            m.add(v, t0, 1.0);
        }
        Biquad bp; bp.set(BP, 2400, 0.8);
        for (auto& v : m.s) v = bp.run(v) * 1.5 + v * 0.3;
        roomify(m, 0.15);
        m.fadeEdges(0.001, 0.1); m.normRms(-19, -4); m.write(dir + "/闹钟.wav");
    }
    // 轿车开锁: remote car unlock — two horn-ish chirps and the lock actuators
    {
        Mono m(1.3);
        for (int k = 0; k < 2; ++k) {
            vector<float> v((size_t)(0.09 * SR)); Osc a, b;
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; double e = std::min(1.0, t / 0.004) * std::min(1.0, (0.09 - t) / 0.01);
                v[i] = (a.pulse(420, 0.4) + 0.8 * b.pulse(510, 0.4)) * e * 0.4; }
            Biquad f1; f1.set(BP, 1500, 1.5); Biquad f2; f2.set(BP, 2700, 2);
            for (auto& x : v) x = f1.run(x) * 2 + f2.run(x);
            m.add(v, 0.05 + k * 0.2, 0.9);
        }
        // actuator "thunk-thunk" and a soft click
        for (int k = 0; k < 2; ++k) {
            vector<float> v((size_t)(0.12 * SR)); Biquad lp; lp.set(LP, 700, 1.5);
            for (size_t i = 0; i < v.size(); ++i) { double t = i / SR; v[i] = (lp.run(rng.sym()) * 2 + sin(2 * PI * 140 * t)) * exp(-t / 0.025); }
            m.add(v, 0.5 + k * 0.07, 0.8);
        }
        roomify(m, 0.3, 0.85);
        m.fadeEdges(0.001, 0.1); m.normPeak(-4); m.write(dir + "/轿车开锁.wav");
    }
    // 过渡音: chapter transition — a reversed-cymbal swell rising into a soft chord that blooms and fades
    {
        Mono m(4.2);
        Biquad hp; Biquad bp;
        for (size_t i = 0; i < m.s.size(); ++i) {
            double t = i / SR;
            if (i % 64 == 0) { hp.set(HP, 800 + 5000 * smooth(t / 2.2), 0.7); }
            // The swell rises as a cube up to 2.2 s, which keeps it faint for most of the way, and
            // then drops quickly. The chord's bend and envelope and the bells below turn on the
            // same 2.2 s and must move with it.
            double sw = t < 2.2 ? pow(t / 2.2, 3) : exp(-(t - 2.2) / 0.35);
            m.s[i] = hp.run(rng.sym()) * sw * 0.3;
        }
        // rising chord (A major add9), pitch sliding up a fourth into place
        double notes[5] = {57, 64, 69, 71, 73};
        for (int k = 0; k < 5; ++k) {
            Osc o1, o2; Biquad lp;
            for (size_t i = 0; i < m.s.size(); ++i) {
                double t = i / SR;
                double bend = t < 2.2 ? -5 * (1 - smooth(t / 2.2)) : 0;
                double f = mtof(notes[k] + bend);
                if (i % 64 == 0) lp.set(LP, 600 + 3000 * smooth(t / 2.2), 0.8);
                double env = t < 2.2 ? smooth(t / 2.2) : exp(-(t - 2.2) / 0.8);
                m.s[i] += lp.run(0.5 * (o1.saw(f) + o2.saw(f * 1.006))) * env * 0.12;
            }
        }
        // shimmer bell at the peak
        for (int k = 0; k < 4; ++k) {
            // Gives the notes 81, 88, 93 and 100, added 80 ms apart from the peak on.
            auto v = renderNote(BELL, mtof(81 + (k % 2 ? 7 : 0) + (k / 2) * 12), 0.3, 0.7, rng);
            m.add(v, 2.2 + k * 0.08, 0.25);
        }
        roomify(m, 0.5, 0.85);
        // The room has changed the length, so it is set back to exactly 4.2 s; the fade of 0.8 s
        // below then closes the cut tail.
        m.s.resize((size_t)(4.2 * SR));
        m.fadeEdges(0.05, 0.8); m.normRms(-19, -3); m.write(dir + "/过渡音.wav");
    }
}

// Non-verbal voice cues: sighs and the tester's howl. Words are spoken by espeak-ng in make_sounds.sh.
static void voices(const string& dir) {
    // A generator separate from that of the effects, so the voices come out the same whether or
    // not the effects were rendered before them.
    Rng rng(777);
    // ldpl_叹气: the lead planner's long, low, tired exhale
    {
        // The sigh is mostly breath: the voiced part reaches only 0.16 and ends at 1.0 s, while
        // the noise fades on to the end.
        auto v = formantVoice(1.7,
            [](double t) { return lerp(135, 82, t / 1.2); },
            [](double t) { return 0.16 * smooth((t - 0.08) / 0.15) * smooth((1.0 - t) / 0.5); },
            [](double t) { return smooth(t / 0.12) * (t < 0.3 ? 1 : exp(-(t - 0.3) / 0.55)); },
            [](double t) { return Vowel{lerp(750, 550, t / 1.4), lerp(1250, 1450, t / 1.4), 2500}; }, rng, 1.5);
        Mono m(1.7); m.add(v, 0, 1);
        Biquad lp; lp.set(LP, 4500, 0.7); for (auto& x : m.s) x = lp.run(x);
        m.fadeEdges(0.01, 0.2); m.normPeak(-4); m.write(dir + "/ldpl_叹气.wav");
    }
    // tstr_叹气: the tester's sigh — theatrical "haaaa…" with a rise before the fall
    {
        auto v = formantVoice(1.5,
            [](double t) { return t < 0.2 ? lerp(170, 205, t / 0.2) : lerp(205, 105, (t - 0.2) / 1.0); },
            [](double t) { return 0.3 * smooth((t - 0.05) / 0.12) * smooth((1.2 - t) / 0.5); },
            [](double t) { return 0.9 * smooth(t / 0.08) * (t < 0.25 ? 1 : exp(-(t - 0.25) / 0.5)); },
            [](double t) { return Vowel{lerp(800, 600, t / 1.2), lerp(1250, 1100, t / 1.2), 2600}; }, rng, 1.3);
        Mono m(1.5); m.add(v, 0, 1);
        Biquad lp; lp.set(LP, 5000, 0.7); for (auto& x : m.s) x = lp.run(x);
        m.fadeEdges(0.01, 0.2); m.normPeak(-4); m.write(dir + "/tstr_叹气.wav");
    }
    // tstr_嚎叫: the tester's howl "ahh-ooo-ooh" rising and falling with a wobble
    {
        // The pitch climbs from 170 to 390 Hz in 0.35 s, holds there with a 12 Hz wobble six times
        // a second until 1.1 s, and then falls to 190 Hz.
        auto v = formantVoice(2.0,
            [](double t) { double b = t < 0.35 ? lerp(170, 390, smooth(t / 0.35)) : t < 1.1 ? 390 + 12 * sin(2 * PI * 6 * t) : lerp(390, 190, smooth((t - 1.1) / 0.8)); return b; },
            [](double t) { return smooth(t / 0.05) * smooth((1.95 - t) / 0.4); },
            [](double t) { return 0.25 * smooth(t / 0.05) * smooth((1.95 - t) / 0.4); },
            [](double t) { return t < 0.5 ? Vowel{lerp(850, 700, t / 0.5), lerp(1250, 1050, t / 0.5), 2600}
                                           : Vowel{lerp(700, 380, (t - 0.5) / 0.8), lerp(1050, 800, (t - 0.5) / 0.8), 2500}; }, rng, 1.0);
        Mono m(2.0); m.add(v, 0, 1);
        for (auto& x : m.s) x = tanh(x * 1.5);
        roomify(m, 0.2);
        m.fadeEdges(0.01, 0.2); m.normPeak(-3); m.write(dir + "/tstr_嚎叫.wav");
    }
}

int main(int argc, char** argv) {
    if (argc < 2) { fprintf(stderr, "usage: orrosynth OUTDIR [bgm|se|voice] [piece]\n"); return 2; }
    string dir = argv[1], only = argc > 2 ? argv[2] : "", piece = argc > 3 ? argv[3] : "";
    // mkdir makes no parent folders, so the empty entry comes first to create OUTDIR itself, whose
    // own parent must exist. The result is not checked, as the folders may already be there; a
    // folder that could not be made shows up when writeWav() fails to open its file.
    for (const char* sub : {"", "/bgm", "/se", "/voice"}) mkdir((dir + sub).c_str(), 0755);
    if (only.empty() || only == "se") effects(dir + "/se");
    if (only.empty() || only == "voice") voices(dir + "/voice");
    if (only.empty() || only == "bgm") {
        string b = dir + "/bgm";
        // Each song seeds its own generator, so a piece rendered alone is the same as in a full
        // run. The names are compared byte for byte with the third argument.
        const std::pair<const char*, void (*)(const string&)> songs[] = {
            {"love", songLove}, {"开场", songKaichang}, {"自宅", songZizhai}, {"商店", songShangdian}, {"结束", songJieshu},
            {"rcpn曲", songRcpn}, {"ldpl曲", songLdpl}, {"plnr曲", songPlnr}, {"OP曲", songOP}};
        bool found = piece.empty();
        for (auto& sg : songs) if (piece.empty() || piece == sg.first) { sg.second(b); found = true; }
        if (!found) { fprintf(stderr, "no such piece: %s\n", piece.c_str()); return 2; }
    }
    return 0;
}
