"""A small deterministic synthesizer in pure Python (no numpy): oscillators, noise from a
seeded generator, envelopes and a one-pole filter, mixed into lists of floats in -1..1,
then written as 16-bit mono WAV and encoded to MP3 with lame.

Encodes are cached by a hash of the samples, so an unchanged sound is never re-encoded.
"""

import hashlib
import io
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

TAU = 2 * math.pi


def silence(seconds, sr):
    return [0.0] * int(seconds * sr)


def tone(freq, seconds, sr, shape="sine", amp=1.0, attack=0.005, release=None, decay=None,
         glide_to=None, vibrato=0.0, phase=0.0):
    """One note. decay: exponential decay time constant in seconds (bells, plucks);
    release: linear fade at the end; glide_to: frequency at the end (slides)."""
    n = int(seconds * sr)
    out = [0.0] * n
    ph = phase
    rel = release if release is not None else min(0.05, seconds * 0.3)
    for i in range(n):
        t = i / sr
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / max(1, n - 1))
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        ph += TAU * f / sr
        if shape == "sine":
            v = math.sin(ph)
        elif shape == "tri":
            x = (ph / TAU) % 1.0
            v = 4 * x - 1 if x < 0.5 else 3 - 4 * x
        elif shape == "square":
            v = 0.6 if math.sin(ph) >= 0 else -0.6
        elif shape == "soft":  # a few odd harmonics, a mellow reed
            v = math.sin(ph) + 0.3 * math.sin(3 * ph) + 0.12 * math.sin(5 * ph)
            v *= 0.7
        else:  # saw
            v = 2 * ((ph / TAU) % 1.0) - 1
        env = 1.0
        if t < attack:
            env = t / attack
        if decay:
            env *= math.exp(-t / decay)
        if t > seconds - rel:
            env *= max(0.0, (seconds - t) / rel)
        out[i] = v * env * amp
    return out


def noise(seconds, sr, seed, amp=1.0, attack=0.002, decay=None, cutoff=None, release=0.02,
          sweep_to=None):
    """Filtered white noise; cutoff (Hz) runs a one-pole low-pass, sweeping to sweep_to."""
    rnd = random.Random(seed)
    n = int(seconds * sr)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        t = i / sr
        x = rnd.uniform(-1, 1)
        if cutoff:
            c = cutoff if sweep_to is None else cutoff + (sweep_to - cutoff) * (i / max(1, n - 1))
            a = 1 - math.exp(-TAU * c / sr)
            y += a * (x - y)
            x = y * 1.8
        env = 1.0
        if t < attack:
            env = t / attack
        if decay:
            env *= math.exp(-t / decay)
        if t > seconds - release:
            env *= max(0.0, (seconds - t) / release)
        out[i] = x * env * amp
    return out


def lowpass(samples, cutoff, sr):
    a = 1 - math.exp(-TAU * cutoff / sr)
    y = 0.0
    out = [0.0] * len(samples)
    for i, x in enumerate(samples):
        y += a * (x - y)
        out[i] = y
    return out


def mix_into(buf, part, at, sr, gain=1.0, wrap=False):
    start = int(at * sr)
    n = len(buf)
    for i, v in enumerate(part):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def normalize(samples, peak=0.89):
    m = max((abs(v) for v in samples), default=0.0)
    if m <= 0:
        return samples
    k = peak / m
    return [v * k for v in samples]


def wav_bytes(samples, sr):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767))))
                               for v in samples))
    return buf.getvalue()


LAME_FLAGS = ["--quiet", "--noreplaygain", "-m", "m"]


def mp3_bytes(wav, bitrate, cache):
    """Encodes with lame (constant bit rate, no replay-gain scan; lame's own header carries
    no date, so the bytes only depend on the input). Cached by the input's hash."""
    key = hashlib.sha256(wav + f"{bitrate}{LAME_FLAGS}".encode()).hexdigest()
    cached = os.path.join(cache, "mp3", key + ".mp3") if cache else ""
    if cached and os.path.exists(cached):
        with open(cached, "rb") as f:
            return f.read()
    with tempfile.TemporaryDirectory(prefix="nv-lame-") as tmp:
        src, dst = os.path.join(tmp, "in.wav"), os.path.join(tmp, "out.mp3")
        with open(src, "wb") as f:
            f.write(wav)
        subprocess.run(["lame", *LAME_FLAGS, "-b", str(bitrate), src, dst], check=True)
        with open(dst, "rb") as f:
            data = f.read()
        if cached:
            os.makedirs(os.path.dirname(cached), exist_ok=True)
            part = cached + f".{os.getpid()}.part"
            with open(part, "wb") as f:
                f.write(data)
            shutil.move(part, cached)
    return data
