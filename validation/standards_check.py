#!/usr/bin/python3
"""Recomputes the standards' design-curve recipes with SciPy and compares them with the program.

For each data set the script runs `sncurve DATA --standard ... --json FILE`, recomputes every
figure of the JSON document's `standards` from the data alone (NumPy least squares, SciPy's F and
noncentral t distributions) and prints the largest relative difference of each recipe. It exits
1 when a difference exceeds the tolerance (1e-6 unless --tolerance says otherwise).

    validation/standards_check.py build/release/sncurve ../shared/sn-data/hcf_r05.txt ...
"""

import argparse
import json
import math
import subprocess
import sys
import tempfile

import numpy as np
from scipy import stats

LIVES = [1e6, 2e6]
CATEGORIES = [36, 40, 45, 50, 56, 63, 71, 80, 90, 100, 112, 125, 140, 160]
RECIPES = ["astm-e739", "characteristic", "mean-2sd"]


def load(path):
    rows = np.loadtxt(path, ndmin=2)
    return rows[:, 0], rows[:, 1], rows[:, 2] == 1


def points(line, x_levels):
    """The median and the design line (or band) of a recipe at each log10 Sa."""
    out = []
    for x in x_levels:
        y = line["intercept"] + line["slope"] * x
        p = {"sa": 10.0**x, "median": 10.0**y}
        if line.get("band"):
            n, xbar, sxx = line["n"], line["x_mean"], line["sxx"]
            w = line["k"] * line["s"] * math.sqrt(1.0 / n + (x - xbar) ** 2 / sxx)
            p["lower"], p["upper"] = 10.0 ** (y - w), 10.0 ** (y + w)
        else:
            p["lower"] = 10.0 ** (line["design_intercept"] + line["slope"] * x)
        out.append(p)
    return out


def expected_recipes(Sa, N, failed, slope_fixed, survival, confidence):
    x_all, x, y = np.log10(Sa), np.log10(Sa[failed]), np.log10(N[failed])
    n = len(x)
    levels = sorted(set(x_all), reverse=True)
    B, A = np.polyfit(x, y, 1)
    rss = float(((y - (A + B * x)) ** 2).sum())
    common = {"failures": n, "run_outs": int((~failed).sum()), "x_mean": float(x.mean()),
              "sxx": float(((x - x.mean()) ** 2).sum())}
    out = {}

    # The least-squares band.
    s = math.sqrt(rss / (n - 2))
    F = stats.f.ppf(0.95, 2, n - 2)
    e739 = dict(common, slope=B, intercept=A, s=s, F=F, k=math.sqrt(2 * F), n=n, band=True)
    uniq = sorted(set(x))
    if len(uniq) >= 3 and n > len(uniq):
        means = {u: y[x == u].mean() for u in uniq}
        sspe = float(sum(((y[x == u] - means[u]) ** 2).sum() for u in uniq))
        sslf = float(sum((x == u).sum() * (means[u] - (A + B * u)) ** 2 for u in uniq))
        d1, d2 = len(uniq) - 2, n - len(uniq)
        stat = (sslf / d1) / (sspe / d2)
        e739["linearity"] = {"statistic": stat, "critical": stats.f.ppf(0.95, d1, d2),
                             "p_value": stats.f.sf(stat, d1, d2)}
    out["astm-e739"] = e739

    # The characteristic curve: fixed slope, or the data's.
    m = {None: 3.0, "data": -B}.get(slope_fixed, slope_fixed)
    logc = y + m * x
    k = stats.nct.ppf(confidence, n - 1, stats.norm.ppf(survival) * math.sqrt(n)) / math.sqrt(n)
    sd = float(logc.std(ddof=1))
    design = float(logc.mean()) - k * sd
    fat = 10.0 ** ((design - math.log10(2e6)) / m)
    out["characteristic"] = dict(common, slope=-m, intercept=float(logc.mean()), s=sd, k=k,
                                 design_intercept=design, fat=fat,
                                 detail_category=max([c for c in CATEGORIES if c <= fat],
                                                     default=None))

    # The mean minus two standard deviations: the data's slope unless one is fixed.
    if slope_fixed in (None, "data"):
        out["mean-2sd"] = dict(common, slope=B, intercept=A, s=s, k=2.0,
                               design_intercept=A - 2.0 * s)
    else:
        out["mean-2sd"] = dict(common, slope=-m, intercept=float(logc.mean()), s=sd, k=2.0,
                               design_intercept=float(logc.mean()) - 2.0 * sd)
    for line in out.values():
        line["at_levels"] = points(line, levels)
        line["at_lives"] = points(line, [(math.log10(L) - line["intercept"]) / line["slope"]
                                         for L in LIVES])
    return out


def relative(a, b):
    return abs(a - b) / max(abs(b), 1e-300)


def compare(expected, got, where, worst):
    """Every number of `expected` against the program's figure of the same key."""
    if isinstance(expected, dict):
        for key, value in expected.items():
            if key in ("band", "n"):
                continue
            compare(value, got[key], f"{where}.{key}", worst)
    elif isinstance(expected, list):
        if len(expected) != len(got):
            raise SystemExit(f"{where}: {len(got)} entries, expected {len(expected)}")
        for i, (e, g) in enumerate(zip(expected, got)):
            compare(e, g, f"{where}[{i}]", worst)
    elif expected is None or got is None:
        if expected is not got:
            worst[:] = [math.inf, where, got, expected]
    else:
        difference = relative(float(got), float(expected))
        if difference > worst[0]:
            worst[:] = [difference, where, got, expected]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("data", nargs="+")
    parser.add_argument("--tolerance", type=float, default=1e-6)
    parser.add_argument("--slope", type=lambda t: t if t == "data" else float(t), default=None,
                        help="a fixed slope m, or data (default: the programs' defaults)")
    args = parser.parse_args()
    failed_any = False
    for path in args.data:
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            command = [args.program, path, "-n", "50", "--no-result-file", "--bootstrap", "0",
                       "-q", "--json", out.name, "--at-life",
                       ",".join(f"{L:g}" for L in LIVES)]
            for name in RECIPES:
                command += ["--standard", name]
            if args.slope is not None:
                command += ["--slope", str(args.slope)]
            subprocess.run(command, check=True)
            document = json.load(open(out.name))
        got = {r["name"]: r for r in document["standards"]}
        Sa, N, failed = load(path)
        expected = expected_recipes(Sa, N, failed, args.slope, 0.95, 0.75)
        for name in RECIPES:
            worst = [0.0, "", None, None]
            compare(expected[name], got[name], name, worst)
            line = got[name]
            print(f"{path.split('/')[-1]:<16} {name:<15} n = {line['failures']:>3} "
                  f"slope = {line['slope']:.6f} s = {line['s']:.6f} k = {line['k']:.6f} "
                  f"max rel. diff. {worst[0]:.2e} ({worst[1] or '-'})")
            extra = ""
            if name == "characteristic":
                extra = f"FAT = {line['fat']:.6g}, category {line['detail_category']}"
            if name == "astm-e739" and line["linearity"]["done"]:
                extra = (f"linearity F = {line['linearity']['statistic']:.6g}, "
                         f"critical {line['linearity']['critical']:.6g}")
            c = line["comparison"]
            print(f"{'':<32} program/recipe on life at Sa = {c['sa']:.6g}: "
                  f"{c['factor']:.4g}  {extra}")
            if worst[0] > args.tolerance:
                failed_any = True
    return 1 if failed_any else 0


if __name__ == "__main__":
    sys.exit(main())
