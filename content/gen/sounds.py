"""Every sound the game plays or preloads, synthesized: the effects under "soundkiller/"
and "soundpuzzle/" (MP3, 44.1 kHz mono) plus "soundkiller/zuan_pickup.wav", and the music
loop "soundkiller/beijing.mp3" (24 s, A minor, seamless: note tails wrap to the start).
"""

import synth as S


def USED_BY(path):
    return SOUND_USERS.get(path, "preloaded with the common effects (sound manager), not played")


SOUND_USERS = {
    "soundkiller/beijing.mp3": "music, started by the logo screen",
    "soundkiller/click.mp3": "every button's touch-down",
    "soundkiller/start_level.mp3": "level start", "soundkiller/att_killenemy.mp3": "level: a kill",
    "soundkiller/zuan_break.mp3": "level: diamonds burst out",
    "soundkiller/zuan_pickup.wav": "level: diamonds collected",
    "soundkiller/gun_ready.mp3": "guard raises its gun", "soundkiller/att_gun.mp3": "guard shoots",
    "soundkiller/alarm.mp3": "level: the alarm starts (a sighting or a kill)",
    "soundkiller/hurt.mp3": "level: a shot hits the hero",
    "soundkiller/fail.mp3": "level lost", "soundkiller/win.mp3": "win panel",
    "soundkiller/relivetime.mp3": "revive countdown (loops)",
    "soundkiller/getzuan.mp3": "result panels: rewards collected",
    "soundkiller/getbox.mp3": "pre-win gift opens",
    "soundkiller/score.mp3": "diamonds added (home, roles, login, online panels)",
    "soundkiller/upgrade.mp3": "roles screen: unlock or select",
    "soundkiller/walk.mp3": "preloaded with the common effects",
    "soundpuzzle/touchback.mp3": "roles screen: an unlock the diamonds cannot pay",
}


SR = 44100
MUSIC_SR = 32000


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def buf(seconds, sr=SR):
    return S.silence(seconds, sr)


def click():
    b = buf(0.07)
    S.mix_into(b, S.tone(1900, 0.05, SR, "sine", decay=0.012, glide_to=1200), 0, SR)
    S.mix_into(b, S.noise(0.01, SR, 1, 0.3, cutoff=6000), 0, SR)
    return b


def start_level():
    b = buf(1.0)
    for i, m in enumerate((57, 64, 69)):
        S.mix_into(b, S.tone(hz(m), 0.6 - i * 0.1, SR, "tri", 0.5, decay=0.25), i * 0.12, SR)
    S.mix_into(b, S.noise(0.5, SR, 2, 0.25, cutoff=400, sweep_to=3000, attack=0.2), 0, SR)
    return b


def kill():
    b = buf(0.4)
    S.mix_into(b, S.noise(0.18, SR, 3, 0.6, cutoff=1500, sweep_to=5000, attack=0.04), 0, SR)
    S.mix_into(b, S.tone(110, 0.25, SR, "sine", 1.0, glide_to=40, decay=0.08), 0.12, SR)
    return b


def zuan_break():
    b = buf(0.45)
    for i, (f, at) in enumerate(((2637, 0), (3520, 0.04), (2960, 0.09), (3951, 0.13),
                                 (3136, 0.18))):
        S.mix_into(b, S.tone(f, 0.22, SR, "sine", 0.35, decay=0.05), at, SR)
    S.mix_into(b, S.noise(0.06, SR, 4, 0.4, cutoff=7000, decay=0.02), 0, SR)
    return b


def zuan_pickup():
    b = buf(0.3)
    S.mix_into(b, S.tone(1319, 0.12, SR, "sine", 0.6, decay=0.04), 0, SR)
    S.mix_into(b, S.tone(1760, 0.18, SR, "sine", 0.6, decay=0.06), 0.07, SR)
    return b


def gun_ready():
    """The warning that a guard has the hero in sight, the one sound the player must not
    miss: a short cocking rattle, then a two-note chirp, high then higher, held long enough
    (and in the ear's most sensitive range) to stand out over the music and the other
    effects. The content check keeps it the loudest effect."""
    b = buf(0.34)
    S.mix_into(b, S.noise(0.03, SR, 5, 0.8, cutoff=3000, decay=0.008), 0, SR)
    for at, f in ((0.03, 1320), (0.17, 1760)):
        S.mix_into(b, S.tone(f, 0.13, SR, "tri", 0.9, attack=0.004, release=0.02), at, SR)
        S.mix_into(b, S.tone(f / 2, 0.13, SR, "sine", 0.2, attack=0.004, release=0.02), at, SR)
    return b


def gun():
    b = buf(0.4)
    S.mix_into(b, S.noise(0.3, SR, 7, 1.0, cutoff=3500, sweep_to=300, decay=0.06, attack=0.001),
               0, SR)
    S.mix_into(b, S.tone(90, 0.3, SR, "sine", 0.9, glide_to=45, decay=0.09, attack=0.001), 0, SR)
    return b


def alarm():
    """The alarm going up: a two-tone siren rising twice, low enough in the mix that the
    gun's warning, which often comes with it, stays on top (the content check keeps
    gun_ready the loudest effect). It says the guards now hurry and some hunt."""
    b = buf(0.95)
    for at in (0.0, 0.45):
        S.mix_into(b, S.tone(620, 0.42, SR, "square", 0.16, attack=0.02, release=0.08,
                             glide_to=930), at, SR)
        S.mix_into(b, S.tone(310, 0.42, SR, "tri", 0.22, attack=0.02, release=0.08,
                             glide_to=465), at, SR)
    return [v * 0.6 for v in S.normalize(b)]


def hurt():
    """The hero hit: a dull thud with a short falling grunt, under the shot's bang."""
    b = buf(0.3)
    S.mix_into(b, S.tone(180, 0.22, SR, "sine", 0.9, glide_to=70, decay=0.07), 0, SR)
    S.mix_into(b, S.tone(330, 0.14, SR, "soft", 0.35, glide_to=200, decay=0.05), 0.01, SR)
    S.mix_into(b, S.noise(0.05, SR, 12, 0.4, cutoff=1200, decay=0.015), 0, SR)
    return [v * 0.6 for v in S.normalize(b)]


def fail():
    b = buf(1.4)
    for i, m in enumerate((64, 60, 57, 52)):
        S.mix_into(b, S.tone(hz(m), 0.5, SR, "soft", 0.45, decay=0.3, vibrato=0.004),
                   i * 0.22, SR)
    return b


def win():
    b = buf(1.5)
    for i, m in enumerate((60, 64, 67, 72, 76)):
        S.mix_into(b, S.tone(hz(m), 0.7, SR, "tri", 0.35, decay=0.3), i * 0.1, SR)
        S.mix_into(b, S.tone(hz(m + 12), 0.5, SR, "sine", 0.15, decay=0.15), i * 0.1, SR)
    for i in range(6):
        S.mix_into(b, S.tone(hz(88 + (i * 5) % 12), 0.15, SR, "sine", 0.1, decay=0.05),
                   0.55 + i * 0.07, SR)
    return b


def relive_tick():
    """A loopable second: tick at 0, tock at 0.5 s."""
    b = buf(1.0)
    S.mix_into(b, S.tone(1500, 0.05, SR, "sine", 0.7, decay=0.012), 0, SR)
    S.mix_into(b, S.noise(0.02, SR, 8, 0.3, cutoff=5000, decay=0.006), 0, SR)
    S.mix_into(b, S.tone(1000, 0.05, SR, "sine", 0.6, decay=0.012), 0.5, SR)
    return b


def getzuan():
    b = buf(0.9)
    for i, m in enumerate((84, 86, 88, 91, 93, 96)):
        S.mix_into(b, S.tone(hz(m), 0.25, SR, "sine", 0.4, decay=0.07), i * 0.07, SR)
    return b


def getbox():
    b = buf(0.9)
    S.mix_into(b, S.noise(0.12, SR, 9, 0.8, cutoff=900, decay=0.04), 0, SR)
    S.mix_into(b, S.tone(140, 0.2, SR, "sine", 0.7, glide_to=70, decay=0.06), 0, SR)
    for m in (72, 76, 79, 84):
        S.mix_into(b, S.tone(hz(m), 0.6, SR, "sine", 0.2, decay=0.25, attack=0.05), 0.12, SR)
    return b


def score():
    b = buf(0.5)
    S.mix_into(b, S.tone(hz(88), 0.15, SR, "sine", 0.5, decay=0.05), 0, SR)
    S.mix_into(b, S.tone(hz(95), 0.3, SR, "sine", 0.5, decay=0.1), 0.08, SR)
    S.mix_into(b, S.tone(hz(100), 0.3, SR, "sine", 0.2, decay=0.08), 0.08, SR)
    return b


def upgrade():
    b = buf(0.9)
    S.mix_into(b, S.tone(300, 0.4, SR, "tri", 0.3, glide_to=1200, attack=0.02), 0, SR)
    for m in (72, 76, 79):
        S.mix_into(b, S.tone(hz(m), 0.5, SR, "tri", 0.25, decay=0.2), 0.35, SR)
    return b


def walk():
    b = buf(0.16)
    S.mix_into(b, S.noise(0.1, SR, 10, 0.5, cutoff=500, decay=0.03), 0, SR)
    S.mix_into(b, S.tone(80, 0.08, SR, "sine", 0.4, decay=0.02), 0, SR)
    return b


def blip(base, steps, length, shape, seed):
    """Short interface sounds for the preloaded puzzle set: a few notes up or down."""
    b = buf(length + 0.1)
    for i, st in enumerate(steps):
        S.mix_into(b, S.tone(hz(base + st), length / max(1, len(steps)) + 0.05, SR, shape,
                             0.45, decay=0.06), i * length / max(1, len(steps)), SR)
    S.mix_into(b, S.noise(0.015, SR, seed, 0.15, cutoff=4000), 0, SR)
    return b


PUZZLE = {
    "hover": (79, [0], 0.08, "sine"), "pop_star": (84, [0, 7], 0.16, "sine"),
    "ready": (67, [0, 5, 12], 0.45, "tri"), "ready_theme_1": (62, [0, 3, 7, 12], 0.6, "tri"),
    "rate_good": (72, [0, 4], 0.3, "tri"), "rate_cool": (72, [0, 4, 7], 0.4, "tri"),
    "rate_excellent": (72, [0, 4, 7, 12], 0.55, "tri"),
    "achieveOneAch": (76, [0, 7, 12, 16], 0.6, "sine"), "t_touch": (81, [0], 0.06, "sine"),
    "touchback": (74, [0, -5], 0.12, "sine"), "t_put": (64, [0], 0.1, "soft"),
    "exp_line": (60, [0, 12, 24], 0.3, "square"), "exp_jewel": (88, [0, 5, 9], 0.25, "sine"),
    "w_touch": (77, [0], 0.06, "tri"), "w_put": (62, [0], 0.1, "tri"),
    "w_line_one": (65, [0, 7], 0.25, "square"), "c_touch": (83, [0], 0.06, "sine"),
    "c_put": (67, [0], 0.1, "soft"), "c_line": (69, [0, 4, 9], 0.3, "square"),
}

QUIETER = ("soundkiller/alarm.mp3", "soundkiller/hurt.mp3")

EFFECTS = {
    "soundkiller/click.mp3": click, "soundkiller/start_level.mp3": start_level,
    "soundkiller/att_killenemy.mp3": kill, "soundkiller/zuan_break.mp3": zuan_break,
    "soundkiller/zuan_pickup.wav": zuan_pickup, "soundkiller/gun_ready.mp3": gun_ready,
    "soundkiller/att_gun.mp3": gun, "soundkiller/alarm.mp3": alarm,
    "soundkiller/hurt.mp3": hurt, "soundkiller/fail.mp3": fail, "soundkiller/win.mp3": win,
    "soundkiller/relivetime.mp3": relive_tick, "soundkiller/getzuan.mp3": getzuan,
    "soundkiller/getbox.mp3": getbox, "soundkiller/score.mp3": score,
    "soundkiller/upgrade.mp3": upgrade, "soundkiller/walk.mp3": walk,
}


# ---------------------------------------------------------------------------------------
# Music: 80 beats a minute, 8 bars of 4 beats = 24 s; chords Am, F, Dm, E, two bars each.

BEAT = 0.75
CHORDS = [(57, 60, 64), (53, 57, 60), (50, 53, 57), (52, 56, 59)]
MELODY = [76, None, 72, 74, 76, None, 79, 77, 72, None, 69, 72, 74, None, 72, 71,
          69, None, 65, 69, 72, None, 74, 72, 71, None, 68, 71, 76, None, 74, 71]


def music():
    sr = MUSIC_SR
    total = 32 * BEAT
    b = S.silence(total, sr)
    pad_cache, bell_cache = {}, {}
    for c, chord in enumerate(CHORDS):
        at = c * 8 * BEAT
        for m in chord:
            key = m
            if key not in pad_cache:
                a = S.tone(hz(m - 12), 8 * BEAT + 0.8, sr, "soft", 0.16, attack=1.2, release=1.4,
                           vibrato=0.003)
                bb = S.tone(hz(m - 12) * 1.004, 8 * BEAT + 0.8, sr, "sine", 0.12, attack=1.4,
                            release=1.4)
                pad_cache[key] = S.lowpass([x + y for x, y in zip(a, bb)], 1400, sr)
            S.mix_into(b, pad_cache[key], at, sr, wrap=True)
        root = chord[0] - 24
        if root not in bell_cache:
            bell_cache[root] = S.tone(hz(root), BEAT * 0.9, sr, "sine", 0.5, decay=0.35,
                                      attack=0.01)
        for beat in range(8):
            S.mix_into(b, bell_cache[root], at + beat * BEAT, sr, gain=1.0 if beat % 2 == 0
                       else 0.6, wrap=True)
    tick = S.noise(0.05, sr, 11, 0.10, cutoff=7000, decay=0.012)
    for beat in range(32):
        S.mix_into(b, tick, beat * BEAT + BEAT / 2, sr, wrap=True)
    notes = {}
    for i, m in enumerate(MELODY):
        if m is None:
            continue
        if m not in notes:
            notes[m] = S.tone(hz(m), 1.4, sr, "sine", 0.16, decay=0.5, attack=0.01)
        S.mix_into(b, notes[m], i * BEAT, sr, wrap=True)
        S.mix_into(b, notes[m], i * BEAT + 0.375, sr, gain=0.35, wrap=True)  # echo
    return S.normalize(b, 0.8)


def jobs():
    names = sorted(EFFECTS) + [f"soundpuzzle/{n}.mp3" for n in sorted(PUZZLE)]
    return [(build_music, ())] + [(build_effect, (n,)) for n in names]


def build_effect(out, name):
    if name.startswith("soundpuzzle/"):
        key = name[len("soundpuzzle/"):-4]
        base, steps, length, shape = PUZZLE[key]
        samples = blip(base, steps, length, shape, sum(map(ord, key)))
    else:
        samples = EFFECTS[name]()
    # An effect that sets its own level below full scale (the alarm, the hurt) keeps it.
    wav = S.wav_bytes(samples if name in QUIETER else S.normalize(samples), SR)
    if name.endswith(".wav"):
        out.bytes(name, wav)
    else:
        out.bytes(name, S.mp3_bytes(wav, 96, out.cache))


def build_music(out):
    out.bytes("soundkiller/beijing.mp3", S.mp3_bytes(S.wav_bytes(music(), MUSIC_SR), 96,
                                                     out.cache))
