"""The aims the draw scripts (pick_draws.py, survey_draws.py) share: the person player's
aimed first-try rate for every level, and the harder-step curve their candidates sit
around. MAX_HARDER is the generator's kMaxHarder (tools/mapgen/MapGenLayout.h).

The aim per block of fifty falls by about 0.03 a block, from 1.00 on the first fifty (the
controls are learnt there) to about 0.785 on the last. Inside each ten the first and fifth
levels are breathers, well above the others, and the ninth is the peak, well below them:
the aims of a ten's shooting levels average to the block's."""

MAX_HARDER = 10

# The aimed first-try rate of each block of fifty, over its shooting levels.
BLOCK_AIM = (1.00, 0.98, 0.96, 0.935, 0.91, 0.885, 0.86, 0.835, 0.81, 0.785)
BREATHER_LIFT = 0.25  # a breather's aim above the ten's ordinary levels (at most BREATHER_CAP)
BREATHER_FLOOR = 0.95  # and at least this: a breather is felt as one
BREATHER_CAP = 0.98
PEAK_DROP = 0.15      # the ninth's aim below them
AIM_FLOOR = 0.62      # no level is aimed lower: below it a play is lost too often


def ten_aims(block_aim):
    """(breather, ordinary, ninth) aims whose mean over a ten's nine shooting levels is
    block_aim: two breathers, six ordinary levels and the ninth."""
    lo, hi = 0.0, 1.0
    for _ in range(40):  # the mean rises with the ordinary aim: halve the interval
        o = (lo + hi) / 2
        b = max(BREATHER_FLOOR, min(BREATHER_CAP, o + BREATHER_LIFT))
        mean = (2 * b + 6 * o + max(0.0, o - PEAK_DROP)) / 9
        lo, hi = (o, hi) if mean < block_aim else (lo, o)
    o = (lo + hi) / 2
    return max(BREATHER_FLOOR, min(BREATHER_CAP, o + BREATHER_LIFT)), o, max(0.0, o - PEAK_DROP)


def role(level):
    """'breather' (the first and fifth of a ten), 'peak' (the ninth) or 'ordinary'."""
    pos = level % 10
    return 'breather' if pos in (1, 5) else 'peak' if pos == 9 else 'ordinary'


# What the chosen maps of a block measured on fresh seeds against the aim they were picked
# on (+ easier), from a whole pick on this generator: picking selects maps that were lucky
# on the picking plays, and the tail rounds put out the hardest, by amounts that differ from
# block to block (summed over three picks; the figure of one block is only good to 0.02).
# The pick aims that much harder.
FRESH_SHIFT = (0.0, -0.005, 0.01, -0.01, -0.035, 0.03, 0.02, 0.075, 0.07, 0.085)


def aimed_first_try(level):
    """The person's aimed first-try rate on a shooting level, as the pick aims it."""
    block = min(9, (level - 1) // 50)
    b, o, n = ten_aims(BLOCK_AIM[block] - FRESH_SHIFT[block])
    if block == 0:
        b = o = n = 1.0
    return max(AIM_FLOOR, {'breather': b, 'ordinary': o, 'peak': n}[role(level)])


# Steps the rhythm of a ten adds to the climb: the ninth peaks, the breathers take none.
PEAK_STEPS = 3


def harder_curve(level):
    """The middle of a level's candidates: no steps up to level 150, about one more every 70
    levels after, the ninth three more; a breather none."""
    if level <= 40 or role(level) == 'breather':
        return 0
    climb = max(0, min(5, round((level - 150) / 70)))
    return min(MAX_HARDER, climb + (PEAK_STEPS if role(level) == 'peak' else 0))
