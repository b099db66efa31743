#!/usr/bin/env python3
"""Recomputes the DIN 50100 evaluation of an S-N data set with SciPy and compares it with the
"din50100" section of sncurve's JSON document.

    python3 validation/din50100_check.py DATA JSON [--tolerance 1e-6]

DATA is a plain data file ("Sa N flag" per line, flag 1 = failure, anything else a run-out), JSON
the document `sncurve DATA --json JSON` wrote for it. The evaluation is done here from the
formulas alone, with scipy.stats.norm.ppf for the normal quantiles and scipy.stats.linregress
for the least-squares lines: the horizons are the levels at or below the highest run-out level;
their failure probabilities (3f - 1)/(3n + 1), or 0.5^(1/n) when all n failed and 1 - 0.5^(1/n)
when none did, give the probit line z = a + b log10 Sa, S_D = 10^(-a/b) and T_S = 10^(2 x 1.2816
/ b); the failures above the highest run-out level give the line log10 N = log10 C - k log10 Sa,
each is moved along it to the mean load, ranked at (3i - 1)/(3n + 1), and the probit line
z = a + b log10 N gives T_N = 10^(2 x 1.2816 / b) and T_S = T_N^(1/k); N_D = C S_D^-k. The exact
likelihood of the horizons' outcomes (a test fails with probability Phi((log10 Sa - mean) / sd))
is maximised with scipy.optimize.minimize (BFGS, then Nelder-Mead to polish), and the profile
likelihood's two-sided interval of the mean is found with scipy.optimize.brentq where twice the
drop of the profile log-likelihood reaches the chi-square quantile of the JSON's confidence.

Prints every figure with its relative difference and exits 1 when one differs by more than the
tolerance.
"""

import argparse
import json
import math
import sys

import numpy as np
from scipy.optimize import brentq, minimize, minimize_scalar
from scipy.stats import chi2, linregress, norm

QUANTILE_90 = 1.2816  # the standard's rounding of the normal 90 % quantile


def read_data(path):
    records = []
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 3:
                records.append((float(fields[0]), float(fields[1]), float(fields[2]) == 1.0))
    return records


def failure_probability(f, n):
    if f == n:
        return 0.5 ** (1.0 / n)
    if f == 0:
        return 1.0 - 0.5 ** (1.0 / n)
    return (3.0 * f - 1.0) / (3.0 * n + 1.0)


def evaluate(records, confidence, probabilities):
    runouts = [sa for sa, _, failed in records if not failed]
    highest = max(runouts)
    figures = {"highest_runout_Sa": highest}

    levels = sorted({sa for sa, _, _ in records if sa <= highest}, reverse=True)
    x, z = [], []
    for i, sa in enumerate(levels):
        n = sum(1 for s, _, _ in records if s == sa)
        f = sum(1 for s, _, failed in records if s == sa and failed)
        p = failure_probability(f, n)
        figures[f"horizons.levels[{i}].probability"] = p
        figures[f"horizons.levels[{i}].z"] = norm.ppf(p)
        x.append(math.log10(sa))
        z.append(norm.ppf(p))
    probit = linregress(x, z)
    sd = 10.0 ** (-probit.intercept / probit.slope)
    figures["horizons.probit_slope"] = probit.slope
    figures["horizons.probit_intercept"] = probit.intercept
    figures["horizons.S_D"] = sd
    figures["horizons.T_S"] = max(1.0, 10.0 ** (2.0 * QUANTILE_90 / probit.slope))

    finite = [(sa, n) for sa, n, failed in records if failed and sa > highest]
    lx = np.log10([sa for sa, _ in finite])
    ly = np.log10([n for _, n in finite])
    line = linregress(lx, ly)
    k = -line.slope
    figures["finite_life.k"] = k
    figures["finite_life.log10_C"] = line.intercept
    figures["finite_life.C"] = 10.0 ** line.intercept
    figures["finite_life.mean_Sa"] = 10.0 ** lx.mean()
    moved = np.sort(ly + k * (lx - lx.mean()))
    count = len(moved)
    ranks = np.arange(1, count + 1)
    scatter = linregress(moved, norm.ppf((3.0 * ranks - 1.0) / (3.0 * count + 1.0)))
    tn = max(1.0, 10.0 ** (2.0 * QUANTILE_90 / scatter.slope))
    figures["finite_life.probit_slope"] = scatter.slope
    figures["finite_life.probit_intercept"] = scatter.intercept
    figures["finite_life.T_N"] = tn
    figures["finite_life.T_S"] = tn ** (1.0 / k)
    figures["N_D"] = 10.0 ** (line.intercept - k * math.log10(sd))

    outcomes = [(math.log10(sa), failed) for sa, _, failed in records if sa <= highest]
    mean, scatter_sd, top, lower, upper = fit_likelihood(outcomes, confidence)
    figures["likelihood.mean_log10_Sa"] = mean
    figures["likelihood.sd_log10_Sa"] = scatter_sd
    figures["likelihood.log_likelihood"] = top
    figures["likelihood.mean_bounds.lower"] = lower
    figures["likelihood.mean_bounds.upper"] = upper
    for i, p in enumerate(probabilities):
        figures[f"likelihood.strengths[{i}].Sa"] = 10.0 ** (mean + norm.ppf(p) * scatter_sd)
    return figures


def log_likelihood(mean, sd, outcomes):
    total = 0.0
    for x, failed in outcomes:
        z = (x - mean) / sd
        total += norm.logcdf(z) if failed else norm.logsf(z)
    return total


def fit_likelihood(outcomes, confidence):
    """The maximum likelihood of a log-normal strength and the profile interval of its mean."""
    cost = lambda t: -log_likelihood(t[0], math.exp(t[1]), outcomes)
    xs = [x for x, _ in outcomes]
    start = [float(np.mean(xs)), math.log(0.25 * (max(xs) - min(xs)))]
    best = minimize(cost, start, method="BFGS", options={"gtol": 1e-12})
    best = minimize(cost, best.x, method="Nelder-Mead",
                    options={"xatol": 1e-13, "fatol": 1e-15, "maxiter": 20000})
    mean, tau = best.x
    top = -best.fun

    def profile(m):
        inner = minimize_scalar(lambda t: -log_likelihood(m, math.exp(t), outcomes),
                                bracket=(tau - 1.0, tau + 1.0), tol=1e-12)
        return -inner.fun

    cut = chi2.ppf(confidence, 1) / 2.0
    drop = lambda m: top - profile(m) - cut
    sd = math.exp(tau)
    step = sd
    while drop(mean - step) < 0:
        step *= 2.0
    lower = brentq(drop, mean - step, mean, xtol=1e-14, rtol=1e-14)
    step = sd
    while drop(mean + step) < 0:
        step *= 2.0
    upper = brentq(drop, mean, mean + step, xtol=1e-14, rtol=1e-14)
    return mean, sd, top, lower, upper


def lookup(section, key):
    value = section
    for part in key.replace("]", "").split("."):
        name, _, index = part.partition("[")
        value = value[name]
        if index:
            value = value[int(index)]
    return value


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("data")
    parser.add_argument("json")
    parser.add_argument("--tolerance", type=float, default=1e-6)
    args = parser.parse_args()
    with open(args.json) as f:
        section = json.load(f)["din50100"]
    worst = 0.0
    print(f"{'figure':34} {'SciPy':>24} {'sncurve':>24} {'rel. diff.':>10}")
    likelihood = section["likelihood"]
    probabilities = [s["failure_probability"] for s in likelihood["strengths"]]
    figures = evaluate(read_data(args.data), likelihood["confidence"], probabilities)
    for key, expected in figures.items():
        actual = lookup(section, key)
        diff = abs(actual - expected) / abs(expected) if expected else abs(actual)
        worst = max(worst, diff)
        print(f"{key:34} {expected:24.17g} {actual:24.17g} {diff:10.2e}")
    verdict = "agree" if worst <= args.tolerance else "DIFFER"
    print(f"largest relative difference {worst:.2e}: the figures {verdict} "
          f"(tolerance {args.tolerance:g})")
    return 0 if worst <= args.tolerance else 1


if __name__ == "__main__":
    sys.exit(main())
