#!/usr/bin/env python3
"""Draws a synthetic test programme from the line with a knee (the model `knee` of the program).

log10 N is normal with standard deviation 0.15 about the line log10 N = 18.2 - 5 log10 Sa
(slope k = 5) down to the knee at N_D = 2e6 cycles, Sa = S_D = 10^((18.2 - log10 2e6) / 5),
about 239.8; below S_D the curve is horizontal: no specimen fails. Tests stop at 1e7 cycles: such
a run-out is written as N = 1e7 with flag 0, as is a life drawn beyond it. Six tests at each of
400, 340, 290, 260, 250, 230, 215 and 200; seed 20261218.
Command (from the project root): python3 examples/make_knee.py > examples/knee.txt
"""

import math
import random
import sys

LOG_C = 18.2
K = 5.0
SIGMA_LIFE = 0.15
KNEE_CYCLES = 2e6
SEED = 20261218
RUN_OUT_CYCLES = 10_000_000
LEVELS = [400, 340, 290, 260, 250, 230, 215, 200]
TESTS_PER_LEVEL = 6


def main():
    rng = random.Random(SEED)
    knee_stress = 10.0 ** ((LOG_C - math.log10(KNEE_CYCLES)) / K)
    out = sys.stdout
    for sa in LEVELS:
        for _ in range(TESTS_PER_LEVEL):
            cycles = round(10.0 ** rng.gauss(LOG_C - K * math.log10(sa), SIGMA_LIFE))
            if sa < knee_stress or cycles >= RUN_OUT_CYCLES:
                out.write(f"{sa} {RUN_OUT_CYCLES} 0\n")
            else:
                out.write(f"{sa} {max(cycles, 1)} 1\n")


if __name__ == "__main__":
    main()
