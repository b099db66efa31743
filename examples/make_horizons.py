#!/usr/bin/env python3
"""Draws a synthetic finite-life and horizon test programme from a known S-N curve with a knee.

Every specimen has its own fatigue strength, log-normal with median 240 and a standard deviation
of 0.02 in log10 Sa. Above its strength its life is log-normal about the line
log10 N = 18.2 - 5 log10 Sa (slope k = 5) with a standard deviation of 0.15 in log10 N; at or
below its strength it never fails, so the median curve has its knee at Sa 240 and 2e6 cycles.
Tests stop at 1e7 cycles: such a run-out is written as N = 1e7 with flag 0, as is a life drawn
beyond it. Finite-life levels 400, 340 and 290 (6 tests each) and horizons 260, 250, 240, 230 and
220 (8 tests each); seed 20251217.
Command (from the project root): python3 examples/make_horizons.py > examples/horizons.txt
"""

import math
import random
import sys

LOG_C = 18.2
K = 5.0
SIGMA_LIFE = 0.15
MEDIAN_STRENGTH = 240.0
SIGMA_STRENGTH = 0.02
SEED = 20251217
RUN_OUT_CYCLES = 10_000_000
LEVELS = [(400, 6), (340, 6), (290, 6), (260, 8), (250, 8), (240, 8), (230, 8), (220, 8)]


def main():
    rng = random.Random(SEED)
    out = sys.stdout
    for sa, count in LEVELS:
        for _ in range(count):
            strength = 10.0 ** rng.gauss(math.log10(MEDIAN_STRENGTH), SIGMA_STRENGTH)
            cycles = round(10.0 ** rng.gauss(LOG_C - K * math.log10(sa), SIGMA_LIFE))
            if sa <= strength or cycles >= RUN_OUT_CYCLES:
                out.write(f"{sa} {RUN_OUT_CYCLES} 0\n")
            else:
                out.write(f"{sa} {max(cycles, 1)} 1\n")


if __name__ == "__main__":
    main()
