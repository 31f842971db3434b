#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr double kRate = AudioClip::kSampleRate;

using Buffer = std::vector<float>;

Buffer Silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate + 0.5), 0.f); }

// Repeatable noise, independent of the game's random source.
struct Noise {
    uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

void Normalize(Buffer& b, float peak) {
    float m = 0.f;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m > 0.f)
        for (float& s : b) s *= peak / m;
}

// A struck tone: partials (ratio to `freq`, gain) under an attack and an
// exponential decay, added into `b` from `start` seconds.
struct Partial {
    double ratio, gain;
};
void Strike(Buffer& b, double start, double freq, double length, double attack, double decay,
            std::initializer_list<Partial> partials, double gain = 1.0) {
    const size_t s0 = static_cast<size_t>(start * kRate);
    const size_t n = std::min(b.size() - std::min(b.size(), s0), static_cast<size_t>(length * kRate));
    const double release = std::min(0.01, length * 0.2);  // ends at zero, never on a click
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        if (t > length - release) env *= (length - t) / release;
        double v = 0;
        for (const Partial& p : partials) v += p.gain * std::sin(kTau * freq * p.ratio * t);
        b[s0 + i] += static_cast<float>(gain * env * v);
    }
}
// Folds the last `overlap` seconds of `b` over its start, so the clip loops
// without a seam even when it holds noise.
void CrossfadeLoop(Buffer& b, double overlap) {
    const size_t f = std::min(b.size() / 2, static_cast<size_t>(overlap * kRate));
    const size_t len = b.size() - f;
    for (size_t i = 0; i < f; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(f);
        b[i] = b[i] * w + b[len + i] * (1.f - w);
    }
    b.resize(len);
}
}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Siren() {
    // The pitch sweeps lo -> hi -> lo every period. Its mean times the period
    // is a whole number of cycles, so the loop joins without a click.
    constexpr double lo = 650, hi = 1350, period = 2.0;
    Buffer b = Silence(2 * period);
    double phase = 0;  // in cycles
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double sweep = 0.5 - 0.5 * std::cos(kTau * t / period);
        const double f = lo + (hi - lo) * sweep;
        const double p = kTau * phase;
        // Odd-heavy harmonics: the horn's buzz rather than a whistle.
        const double v = std::sin(p) + 0.45 * std::sin(3 * p) + 0.2 * std::sin(2 * p) + 0.18 * std::sin(5 * p);
        b[i] = static_cast<float>(v);
        phase += f / kRate;
    }
    Normalize(b, 0.8f);
    return std::make_shared<AudioClip>("siren", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::StartJingle() {
    Buffer b = Silence(2.0);
    const std::initializer_list<Partial> beep = {{1, 1}, {2, 0.25}, {3, 0.3}};
    for (int i = 0; i < 3; ++i) Strike(b, 0.5 * i, 880, 0.2, 0.004, 0.09, beep, 0.7);
    // "Go": a bright fifth, held longer.
    Strike(b, 1.5, 1318.5, 0.5, 0.004, 0.22, beep, 0.6);
    Strike(b, 1.5, 1975.5, 0.5, 0.004, 0.2, {{1, 1}, {2, 0.2}}, 0.35);
    Normalize(b, 0.8f);
    return std::make_shared<AudioClip>("start_jingle", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Cash() {
    Buffer b = Silence(0.9);
    Noise noise;
    // "Ka": the drawer's clack, a short burst of noise.
    for (size_t i = 0; i < static_cast<size_t>(0.03 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.001);
        b[i] += static_cast<float>(0.8 * attack * std::exp(-t / 0.006) * noise.Next());
    }
    // "Ching": two coin-like bells, the second a little higher and later.
    const std::initializer_list<Partial> bell = {{1, 1}, {2.0, 0.45}, {2.76, 0.5}, {5.4, 0.12}};
    Strike(b, 0.05, 2093, 0.8, 0.002, 0.22, bell, 0.6);
    Strike(b, 0.09, 2637, 0.75, 0.002, 0.2, bell, 0.5);
    Normalize(b, 0.8f);
    return std::make_shared<AudioClip>("cash", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Crash() {
    Buffer b = Silence(0.8);
    Noise noise;
    double phase = 0, low = 0, high = 0, prev = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The thud: a low sine falling from 90 to 40 Hz.
        const double f = 40 + 50 * std::exp(-t / 0.08);
        phase += f / kRate;
        const double thud = std::sin(kTau * phase) * std::exp(-t / 0.18);
        // The body: noise through a one-pole low-pass.
        const double n = noise.Next();
        low += (n - low) * 0.08;
        // The crunch: the high part of the noise, brief and gritty.
        high = 0.7 * (high + n - prev);
        prev = n;
        const double crunch = high * std::exp(-t / 0.06) * (0.6 + 0.4 * std::sin(kTau * 37 * t));
        const double fade = t > 0.75 ? (0.8 - t) / 0.05 : std::min(1.0, t / 0.002);
        b[i] = static_cast<float>(fade * (thud + 1.6 * low * std::exp(-t / 0.12) + 0.35 * crunch));
    }
    Normalize(b, 0.9f);
    return std::make_shared<AudioClip>("crash", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::EngineLoop() {
    // One second: every component has a whole number of cycles in it, so it loops cleanly.
    Buffer b = Silence(1.0);
    constexpr double f0 = kEngineIdleHz;
    constexpr double phases[] = {0.0, 1.3, 2.1, 0.4, 3.0, 1.7, 2.6, 0.9, 1.1, 2.9, 0.2, 1.9};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int k = 1; k <= 12; ++k) v += std::sin(kTau * f0 * k * t + phases[k - 1]) / k;
        // Uneven firing: a lumpy beat at half and a quarter of the fundamental.
        const double lump = 1.0 + 0.35 * std::sin(kTau * f0 / 2 * t) + 0.15 * std::sin(kTau * f0 / 4 * t + 0.5);
        b[i] = static_cast<float>(v * lump);
    }
    Normalize(b, 0.7f);
    return std::make_shared<AudioClip>("engine", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Squeal() {
    // A wavering screech: two tones a little apart with a quick vibrato and
    // flutter, all whole cycles in the second, over a thin hiss.
    Buffer b = Silence(1.1);
    Noise noise;
    double lp = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = 0.9 * std::sin(kTau * 7 * t);
        const double flutter = 0.75 + 0.25 * std::sin(kTau * 13 * t + 0.7);
        double v = std::sin(kTau * 1150 * t + wobble) + 0.6 * std::sin(kTau * 1390 * t + 1.3 * wobble);
        v += 0.25 * std::sin(kTau * 2300 * t + 2 * wobble);
        lp += 0.35 * (noise.Next() - lp);
        b[i] = static_cast<float>(flutter * v + 0.5 * lp);
    }
    CrossfadeLoop(b, 0.1);
    Normalize(b, 0.6f);
    return std::make_shared<AudioClip>("squeal", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::NitroRoar() {
    // Rushing gas (noise, darkened and brightened in turn) over a low burble.
    Buffer b = Silence(1.1);
    Noise noise;
    double lo = 0, hi = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.Next();
        lo += 0.06 * (n - lo);
        hi += 0.5 * (n - hi);
        const double surge = 0.8 + 0.2 * std::sin(kTau * 5 * t);
        double burble = 0;
        for (int k = 1; k <= 6; ++k) burble += std::sin(kTau * 45 * k * t + 0.7 * k) / k;
        b[i] = static_cast<float>(surge * (1.4 * lo + 0.35 * hi) + 0.25 * burble);
    }
    CrossfadeLoop(b, 0.1);
    Normalize(b, 0.6f);
    return std::make_shared<AudioClip>("nitro", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Click() {
    Buffer b = Silence(0.03);
    Strike(b, 0.0, 2000, 0.03, 0.0005, 0.005, {{1, 1}, {2.5, 0.3}});
    Normalize(b, 0.6f);
    return std::make_shared<AudioClip>("click", std::move(b));
}

std::shared_ptr<AudioClip> ClipSynth::Music() {
    // 8 s, 120 beats a minute: one bar each of A minor, F, C and G.
    constexpr double bar = 2.0, beat = 0.5;
    Buffer b = Silence(4 * bar);
    const double chords[4][3] = {{220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 261.63, 329.63},
                                 {196.0, 246.94, 293.66}};
    const double roots[4] = {110.0, 87.31, 130.81, 98.0};
    for (int c = 0; c < 4; ++c) {
        const double start = c * bar;
        // The pad swells in and dies out inside its bar, so the loop joins in silence.
        for (double f : chords[c]) {
            const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(bar * kRate);
            for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                const double env = std::sin(3.141592653589793 * t / bar);
                b[s0 + i] += static_cast<float>(0.12 * env * env *
                                                (std::sin(kTau * f * t) + 0.3 * std::sin(kTau * 2 * f * t + 0.3)));
            }
        }
        for (int k = 0; k < 4; ++k) {
            const double at = start + k * beat;
            if (k % 2 == 0) Strike(b, at, roots[c], 0.45, 0.005, 0.18, {{1, 1}, {2, 0.5}, {3, 0.15}}, 0.45);
            // A soft tick on the off-beat.
            Strike(b, at + beat / 2, 6000, 0.04, 0.001, 0.01, {{1, 1}, {1.37, 0.8}}, 0.05);
        }
        // A little tune over the top: chord notes an octave up.
        for (int k = 0; k < 4; ++k)
            Strike(b, start + k * beat + 0.25 * (k % 2), 2 * chords[c][(k + c) % 3], 0.24, 0.01, 0.12,
                   {{1, 1}, {2, 0.15}}, 0.12);
    }
    Normalize(b, 0.6f);
    return std::make_shared<AudioClip>("music", std::move(b));
}

void ClipSynth::RegisterAll() {
    for (auto* make : {&Siren, &StartJingle, &Cash, &Crash, &EngineLoop, &Squeal, &NitroRoar, &Click, &Music}) AudioClip::Register(make());
}

}  // namespace platform
