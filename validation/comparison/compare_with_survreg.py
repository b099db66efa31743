#!/usr/bin/env python3
"""Checks sncurve's comparison of two groups against the survival package of R.

For each pair of data files, runs `sncurve FIRST SECOND --json` and survreg_fits.R on the same
files, and compares the log-likelihoods of the four nested fits, the likelihood-ratio statistics
and their p-values, and the life and strength factors with their Wald and profile intervals, for
the Weibull and the log-normal line. The pairs: the shared hcf_r05 and hcf_rm1 data (when present) and a
simulated pair of Weibull groups whose second group lives twice as long.

Usage: compare_with_survreg.py SNCURVE [SN_DATA_FOLDER]
Exits 1 when a figure differs by more than its tolerance.
"""
import json
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOLERANCE = 1e-6  # relative, on every figure
FITS = ["separate", "common_scatter", "common_slope", "one_curve"]
TESTS = ["same_scatter", "same_slope", "same_position", "all_at_once"]


def simulated_pair(folder, seed=2, per_level=6, factor=2.0):
    """Two Weibull groups at five levels, run-outs at 1e7; B's lives are `factor` times A's."""
    rng = random.Random(seed)
    a1, a0, beta = -5.0, 18.5, 3.0
    paths = []
    for name, shift in (("A", 1.0), ("B", factor)):
        lines = []
        for sa in (400.0, 350.0, 300.0, 260.0, 230.0):
            eta = shift * 10.0 ** (a0 + a1 * math.log10(sa))
            for _ in range(per_level):
                n = eta * (-math.log(1.0 - rng.random())) ** (1.0 / beta)
                lines.append(f"{sa:g} {n:.6e} 1" if n < 1e7 else f"{sa:g} 1e7 0")
        path = os.path.join(folder, name + ".txt")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        paths.append(path)
    return paths


def survreg_figures(first, second):
    out = subprocess.run(["Rscript", os.path.join(HERE, "survreg_fits.R"), first, second],
                         check=True, capture_output=True, text=True).stdout
    return {k: float(v) for k, v in (line.split() for line in out.splitlines() if line.strip())}


def program_figures(sncurve, first, second, folder):
    json_path = os.path.join(folder, "comparison.json")
    subprocess.run([sncurve, first, second, "--json", json_path, "--quiet"], check=True)
    with open(json_path) as f:
        document = json.load(f)
    figures = {}
    for model in document["comparison"]["models"]:
        m = model["model"]
        for fit in model["fits"]:
            figures[f"{m}.loglik.{fit['fit']}"] = fit["log_likelihood"]
        for test in model["tests"]:
            figures[f"{m}.statistic.{test['test']}"] = test["statistic"]
            figures[f"{m}.p_value.{test['test']}"] = test["p_value"]
        factor = model["factors"][0]
        figures[f"{m}.life"] = factor["life"]
        for key in ("life_wald", "life_profile", "strength_wald", "strength_profile"):
            figures[f"{m}.{key}.lower"], figures[f"{m}.{key}.upper"] = factor[key]
        figures[f"{m}.strength"] = factor["strength"]
        figures[f"{m}.common_slope_k"] = model["common_slope_k"]
    return figures


def relative(a, b):
    return abs(a - b) / max(abs(b), 1e-300)


def check_pair(label, sncurve, first, second, folder):
    ours = program_figures(sncurve, first, second, folder)
    theirs = survreg_figures(first, second)
    worst = 0.0
    failed = False
    print(f"\n{label}: {os.path.basename(first)} against {os.path.basename(second)}")
    print(f"  {'figure':38s} {'sncurve':>24s} {'survreg':>24s} {'rel. diff':>9s}")
    for key in sorted(ours):
        diff = relative(ours[key], theirs[key])
        worst = max(worst, diff)
        mark = "" if diff <= TOLERANCE else "  <-- beyond 1e-6"
        failed |= diff > TOLERANCE
        print(f"  {key:38s} {ours[key]:24.15g} {theirs[key]:24.15g} {diff:9.1e}{mark}")
    for dist in ("weibull", "lognormal"):
        strata = theirs[f"{dist}.separate.strata"]
        print(f"  {dist}: survreg's strata fit of the separate curves, unconstrained: "
              f"{strata:.12g}; the shape bound acted in the constrained fits: "
              f"{'yes' if relative(strata, theirs[dist + '.loglik.separate']) > 1e-9 else 'no'}")
    print(f"  largest relative difference: {worst:.2e}")
    return not failed


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sncurve = os.path.abspath(sys.argv[1])
    data = sys.argv[2] if len(sys.argv) > 2 else "/work/shared/sn-data"
    ok = True
    with tempfile.TemporaryDirectory() as folder:
        r05 = os.path.join(data, "hcf_r05.txt")
        rm1 = os.path.join(data, "hcf_rm1.txt")
        if os.path.exists(r05) and os.path.exists(rm1):
            ok &= check_pair("Shared data", sncurve, r05, rm1, folder)
        else:
            print(f"hcf_r05.txt and hcf_rm1.txt are not in {data}: that pair is skipped")
        first, second = simulated_pair(folder)
        ok &= check_pair("Simulated pair, true life factor 2", sncurve, first, second, folder)
    print("\nAll figures agree to 1e-6." if ok else "\nSome figures differ beyond 1e-6.")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
