#!/usr/bin/env python3
"""Draws a synthetic fatigue test data set from a known S-N curve.

True parameters: a1 = -4, a0 = 15, BETA = 3; seed 20240611.
N at stress amplitude Sa is Weibull with shape BETA and scale ETA = 10^(a0 + a1 * log10(Sa)).
Tests are stopped at 1e7 cycles: such a run-out is written as N = 1e7 with flag 0.
Command (from the project root): python3 examples/make_synthetic.py > examples/synthetic.txt
"""

import math
import random
import sys

A1 = -4.0
A0 = 15.0
BETA = 3.0
SEED = 20240611
RUN_OUT_CYCLES = 10_000_000
# Stress amplitudes and tests per level; at 100 the scale is 1e7 cycles, so about a third of
# the tests there run out.
LEVELS = [(100, 6), (125, 6), (160, 6), (200, 6), (250, 6)]


def main():
    rng = random.Random(SEED)
    out = sys.stdout
    for sa, count in LEVELS:
        eta = 10.0 ** (A0 + A1 * math.log10(sa))
        for _ in range(count):
            cycles = round(rng.weibullvariate(eta, BETA))
            if cycles >= RUN_OUT_CYCLES:
                out.write(f"{sa} {RUN_OUT_CYCLES} 0\n")
            else:
                out.write(f"{sa} {max(cycles, 1)} 1\n")


if __name__ == "__main__":
    main()
