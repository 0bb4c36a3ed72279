#!/usr/bin/python3
"""SoundName.wav: 39 seconds of calm lagoon ambience (surf, wind, now and then a gull or a
small bird), stereo at 11025 Hz, coded as Microsoft ADPCM by sox.

Every part is periodic over the whole length: noise is shaped in the frequency domain of the
whole buffer (a circular filter), and every envelope repeats an exact number of times, so the
sound loops without a click."""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 11025
N = 430000  # about 39 s, a whole number of ADPCM blocks (500 frames each): no padding
SECONDS = N / RATE
WAVES = 6  # breakers per loop: one every 6.5 s


def shaped_noise(rng, low, high, tilt=0.0):
    """Periodic noise with energy between `low` and `high` Hz, slope `tilt` dB per octave."""
    spectrum = np.fft.rfft(rng.standard_normal(N))
    f = np.fft.rfftfreq(N, 1 / RATE)
    gain = np.ones_like(f)
    gain *= 1 / (1 + (low / np.maximum(f, 1e-3)) ** 4)
    gain *= 1 / (1 + (f / high) ** 4)
    gain *= np.maximum(f, 20.0) ** (tilt / 6.02)
    out = np.fft.irfft(spectrum * gain, N)
    return out / np.sqrt(np.mean(out ** 2))


def surf(rng, t):
    """Breakers: each crashes quickly, then washes up the sand and drains back."""
    period = SECONDS / WAVES
    strength = 0.75 + 0.25 * rng.random(WAVES)
    pan = rng.uniform(-0.5, 0.5, WAVES)
    crash = np.zeros((2, N))
    wash = np.zeros((2, N))
    for k in range(WAVES):
        start = k * period + rng.uniform(-0.6, 0.6)
        local = (t - start) % SECONDS  # wraps round, so the last breaker flows into the first
        # The wave builds for most of a second before it spills, then fades as it runs out.
        rise = np.clip(local / 0.8, 0, 1)
        attack = rise * rise * (3 - 2 * rise)
        c = attack * np.exp(-local / 1.4) * strength[k]
        w = (local / 1.8) ** 2 * np.exp(-local / 0.9) * strength[k] * 0.9
        for ch, side in enumerate((-1, 1)):
            g = 1 + 0.6 * pan[k] * side
            crash[ch] += c * g
            wash[ch] += w * g
    roar = [shaped_noise(rng, 60, 1800, tilt=-3.0) for _ in range(2)]
    hiss = [shaped_noise(rng, 700, 4200, tilt=-1.0) for _ in range(2)]
    bed = [shaped_noise(rng, 40, 500, tilt=-4.0) for _ in range(2)]
    # The foam keeps fizzing quietly between the breakers.
    return np.stack([0.55 * roar[ch] * crash[ch] + 0.35 * hiss[ch] * (0.6 * crash[ch] + wash[ch] + 0.1)
                     + 0.22 * bed[ch] for ch in range(2)])


def wind(rng, t):
    sway = 0.6 + 0.25 * np.sin(2 * np.pi * 3 * t / SECONDS + 0.7) \
        + 0.15 * np.sin(2 * np.pi * 7 * t / SECONDS + 2.1)
    whistle = 0.5 + 0.5 * np.sin(2 * np.pi * 2 * t / SECONDS)
    return np.stack([(0.18 * shaped_noise(rng, 120, 700, tilt=-2.0)
                      + 0.05 * whistle * shaped_noise(rng, 900, 1300)) * sway for _ in range(2)])


def gull_call(rng, length=0.42):
    """A "kee-ow": a rising then falling nasal tone with a few harmonics."""
    n = int(length * RATE)
    u = np.linspace(0, 1, n)
    pitch = 1500 + 650 * np.sin(np.pi * np.minimum(u * 1.5, 1.0)) - 500 * u ** 2
    pitch *= 1 + 0.02 * np.sin(2 * np.pi * 32 * u * length)
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    tone = sum(a * np.sin(h * phase) for h, a in ((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.1))
               if h * 2300 < RATE / 2)
    envelope = np.sin(np.pi * u) ** 0.6 * (1 - 0.3 * u)
    rough = 1 + 0.15 * rng.standard_normal(n).cumsum() / np.sqrt(n)
    return tone * envelope * rough


def chirp(length=0.09, f0=3200, f1=4200):
    n = int(length * RATE)
    u = np.linspace(0, 1, n)
    phase = 2 * np.pi * np.cumsum(f0 + (f1 - f0) * u) / RATE
    return np.sin(phase) * np.sin(np.pi * u) ** 2


def place(track, sound, at, gain, pan):
    start = int(at * RATE)
    idx = (np.arange(len(sound)) + start) % N
    track[0, idx] += sound * gain * (1 - pan) / 2
    track[1, idx] += sound * gain * (1 + pan) / 2


def birds(rng):
    track = np.zeros((2, N))
    for at, count, gain, pan in ((7.3, 3, 0.45, -0.6), (21.8, 2, 0.36, 0.7), (33.2, 2, 0.3, 0.1)):
        for i in range(count):
            place(track, gull_call(rng, 0.38 + 0.08 * rng.random()), at + i * 0.55, gain, pan)
    # A small bird in the palms, further back.
    for at, pan in ((14.6, 0.4), (28.1, -0.3)):
        for i in range(5):
            place(track, chirp(f0=3000 + 150 * i, f1=3900 + 100 * i), at + i * 0.13, 0.2, pan)
    return track


def render(seed=39):
    rng = np.random.default_rng(seed)
    t = np.arange(N) / RATE
    mix = surf(rng, t) + wind(rng, t) + birds(rng)
    mix *= 0.7 / np.max(np.abs(mix))
    return mix


def main(out_dir):
    host = os.path.join(out_dir, "host")
    os.makedirs(host, exist_ok=True)
    pcm = np.round(render().T * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        plain = os.path.join(tmp, "plain.wav")
        with wave.open(plain, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        # -D: no dither, so the same input gives the same bytes.
        subprocess.run(["sox", "-D", plain, "-e", "ms-adpcm", os.path.join(host, "SoundName.wav")],
                       check=True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets")
