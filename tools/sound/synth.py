"""Small synthesiser for the game's effects and the tune's instruments.

Signals are lists of floats in -1..1 at a given rate. Only the standard
library is used so the build needs nothing but python3.
"""
import math
import random
import struct


def seconds(rate, dur):
    return int(round(rate * dur))


def glide(start, end, dur):
    """Exponential glide from start to end over dur seconds, then held."""
    def f(t):
        if t >= dur:
            return end
        return start * (end / start) ** (t / dur)
    return f


def const(value):
    return lambda t: value


def wave(kind, phase, duty=0.5):
    """One period of a waveform; phase in 0..1."""
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    if kind == "square":
        return 1.0 if phase < duty else -1.0
    if kind == "saw":
        return 2.0 * phase - 1.0
    if kind == "triangle":
        return 4.0 * phase - 1.0 if phase < 0.5 else 3.0 - 4.0 * phase
    raise ValueError("unknown wave " + kind)


def tone(rate, dur, freq, kind="sine", duty=0.5, vibrato=(0.0, 0.0)):
    """A waveform whose frequency follows freq(t); vibrato (rate Hz, depth as a ratio)."""
    out, phase = [], 0.0
    vib_rate, vib_depth = vibrato
    for i in range(seconds(rate, dur)):
        t = i / rate
        f = freq(t) * (1.0 + vib_depth * math.sin(2 * math.pi * vib_rate * t))
        out.append(wave(kind, phase, duty))
        phase = (phase + f / rate) % 1.0
    return out


def noise(rate, dur, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(seconds(rate, dur))]


def envelope(signal, rate, attack=0.005, decay=None, release=0.01, hold=None):
    """Linear attack, then either an exponential decay (time constant
    'decay') or a hold, and a linear release at the end."""
    n = len(signal)
    out = []
    for i, x in enumerate(signal):
        t = i / rate
        g = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            g *= math.exp(-t / decay)
        left = (n - i) / rate
        if release > 0 and left < release:
            g *= left / release
        out.append(x * g)
    return out


def lowpass(signal, rate, cutoff):
    """One-pole low-pass; cutoff may be a function of time."""
    cut = cutoff if callable(cutoff) else const(cutoff)
    out, y = [], 0.0
    for i, x in enumerate(signal):
        a = 1.0 - math.exp(-2 * math.pi * cut(i / rate) / rate)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, rate, cutoff):
    low = lowpass(signal, rate, cutoff)
    return [x - l for x, l in zip(signal, low)]


def resonator(signal, rate, freq, bandwidth):
    """Two-pole band-pass (a formant); freq may be a function of time."""
    f = freq if callable(freq) else const(freq)
    out, y1, y2 = [], 0.0, 0.0
    r = math.exp(-math.pi * bandwidth / rate)
    for i, x in enumerate(signal):
        c = 2 * r * math.cos(2 * math.pi * f(i / rate) / rate)
        y = (1 - r) * x + c * y1 - r * r * y2
        y2, y1 = y1, y
        out.append(y)
    return out


def pluck(rate, dur, freq, damping=0.996, seed=1):
    """Karplus-Strong string."""
    rng = random.Random(seed)
    period = max(2, int(round(rate / freq)))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(seconds(rate, dur)):
        j = i % period
        nxt = line[(j + 1) % period]
        x = line[j]
        line[j] = damping * 0.5 * (x + nxt)
        out.append(x)
    return out


def mix(*parts):
    """Sum signals of any lengths; each part is (signal, gain, start sample)."""
    n = max(len(s) + start for s, _, start in parts)
    out = [0.0] * n
    for s, gain, start in parts:
        for i, x in enumerate(s):
            out[start + i] += gain * x
    return out


def concat(*signals):
    out = []
    for s in signals:
        out.extend(s)
    return out


def normalize(signal, peak=0.9):
    top = max(1e-9, max(abs(x) for x in signal))
    return [x * peak / top for x in signal]


def to_unsigned8(signal):
    return bytes(max(0, min(255, int(round(128 + 127 * x)))) for x in signal)


def to_signed8(signal):
    return bytes(max(-128, min(127, int(round(127 * x)))) & 0xFF for x in signal)


def write_wav(path, rate, signal):
    """Canonical 44-byte header, 8-bit unsigned mono PCM."""
    data = to_unsigned8(signal)
    if len(data) > 65535:
        raise ValueError(path + ": more than 65,535 sample bytes")
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def decimate(signal, factor, taps_per_side=48):
    """Keeps every factor-th sample after a windowed-sinc low-pass just
    under the new Nyquist frequency, so harmonics above it do not fold
    back as off-key tones."""
    cutoff = 0.45 / factor  # in cycles per input sample
    kernel = []
    for i in range(-taps_per_side, taps_per_side + 1):
        sinc = 2 * cutoff if i == 0 else math.sin(2 * math.pi * cutoff * i) / (math.pi * i)
        window = 0.42 + 0.5 * math.cos(math.pi * i / taps_per_side) + 0.08 * math.cos(2 * math.pi * i / taps_per_side)
        kernel.append(sinc * window)
    n = len(signal)
    out = []
    for centre in range(0, n, factor):
        acc = 0.0
        for k, h in enumerate(kernel):
            j = centre + k - taps_per_side
            if 0 <= j < n:
                acc += h * signal[j]
        out.append(acc)
    return out
