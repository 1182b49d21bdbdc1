"""The harder-step curve the draw scripts (pick_draws.py, survey_draws.py) build their
candidates on: how many steps beyond the generator's own curve a level's candidates sit
around, with the rhythm of the tens on top. MAX_HARDER is the generator's kMaxHarder
(tools/mapgen/MapGenLayout.h)."""

MAX_HARDER = 10

# Steps the rhythm of a ten adds to the climb: the eighth rises, the ninth peaks (with room
# above the last step of the climb), the first and fifth ease.
RHYTHM_STEPS = {1: -4, 5: -4, 8: 1, 9: 2}


def harder_curve(level):
    """No steps up to level 40, 8 by level 440, the rhythm of the ten on top."""
    if level <= 40:
        return 0
    climb = min(8, round((level - 40) / 50))
    return max(0, min(MAX_HARDER, climb + RHYTHM_STEPS.get(level % 10, 0)))
