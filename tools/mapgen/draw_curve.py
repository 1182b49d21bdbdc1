"""The aims the draw scripts (pick_draws.py, survey_draws.py) share: the person player's
aimed first-try rate for every level, and the harder-step curve their candidates sit
around. MAX_HARDER is the generator's kMaxHarder (tools/mapgen/MapGenLayout.h).

The aim per block of fifty falls by about 0.032 a block, from 1.00 on the first fifty (the
controls are learnt there) to about 0.71 on the last. Inside each ten the first and fifth
levels are breathers, well above the others, and the ninth is the peak, well below them:
the aims of a ten's shooting levels average to the block's."""

MAX_HARDER = 10

# The aimed first-try rate of each block of fifty, over its shooting levels.
BLOCK_AIM = (1.00, 0.965, 0.933, 0.901, 0.869, 0.837, 0.805, 0.773, 0.741, 0.709)
BREATHER_LIFT = 0.25  # a breather's aim above the ten's ordinary levels (at most BREATHER_CAP)
BREATHER_CAP = 0.99
PEAK_DROP = 0.18      # the ninth's aim below them


def ten_aims(block_aim):
    """(breather, ordinary, ninth) aims whose mean over a ten's nine shooting levels is
    block_aim: two breathers, six ordinary levels and the ninth."""
    lo, hi = 0.0, 1.0
    for _ in range(40):  # the mean rises with the ordinary aim: halve the interval
        o = (lo + hi) / 2
        b = min(BREATHER_CAP, o + BREATHER_LIFT)
        mean = (2 * b + 6 * o + max(0.0, o - PEAK_DROP)) / 9
        lo, hi = (o, hi) if mean < block_aim else (lo, o)
    o = (lo + hi) / 2
    return min(BREATHER_CAP, o + BREATHER_LIFT), o, max(0.0, o - PEAK_DROP)


def role(level):
    """'breather' (the first and fifth of a ten), 'peak' (the ninth) or 'ordinary'."""
    pos = level % 10
    return 'breather' if pos in (1, 5) else 'peak' if pos == 9 else 'ordinary'


# What the chosen maps of a block measured on fresh seeds against its aim (+ easier), from a
# pick on this generator: picking selects maps that were lucky on the picking plays, by an
# amount that differs from block to block. The pick aims that much harder, halved (the
# tail rounds ease the picks further).
FRESH_SHIFT = (0.0, -0.025, -0.06, -0.02, -0.01, -0.03, 0.015, 0.03, 0.06, 0.06)


def aimed_first_try(level):
    """The person's aimed first-try rate on a shooting level, as the pick aims it."""
    block = min(9, (level - 1) // 50)
    b, o, n = ten_aims(BLOCK_AIM[block] - FRESH_SHIFT[block] / 2)
    if block == 0:
        b = o = n = 1.0
    return {'breather': b, 'ordinary': o, 'peak': n}[role(level)]


# Steps the rhythm of a ten adds to the climb: the ninth peaks, the breathers take none.
PEAK_STEPS = 3


def harder_curve(level):
    """The middle of a level's candidates: no steps up to level 200, about one more every 80
    levels after, the ninth three more; a breather none."""
    if level <= 40 or role(level) == 'breather':
        return 0
    climb = max(0, min(4, round((level - 200) / 80)))
    return min(MAX_HARDER, climb + (PEAK_STEPS if role(level) == 'peak' else 0))
