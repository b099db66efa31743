"""sncurve.compare(): the comparison of conditions, and its result."""

from __future__ import annotations

import copy
import json
import os
import tempfile
from typing import Any, Optional, Sequence, Union

from . import _sncurve
from ._api import _option_arguments
from ._results import _table

PathLike = Union[str, "os.PathLike[str]"]


_DESIGN_KEYS = ["slope_k", "median_c", "quantile_p", "quantile_c", "design_c",
                "design_confidence", "design_method"]


class Comparison:
    """The comparison of groups: the command line's JSON document and summary for the same data
    and options."""

    def __init__(self, document: str, summary: str) -> None:
        self._document = json.loads(document)
        self._summary = summary

    def to_dict(self) -> dict:
        """The JSON document of `sncurve ... --json`, as a dictionary (a copy)."""
        return copy.deepcopy(self._document)

    @property
    def groups(self) -> Any:
        """The groups: name, records, failures, runouts, failure_levels, too_small."""
        rows = self._document["comparison"]["groups"]
        return _table(rows, ["name", "records", "failures", "runouts", "failure_levels",
                             "too_small"])

    @property
    def tests(self) -> Any:
        """The four likelihood-ratio tests of each line: model, test, statistic,
        degrees_of_freedom, p_value, difference_shown."""
        rows = [{"model": m["model"], **t}
                for m in self._document["comparison"]["models"] for t in m["tests"]]
        return _table(rows, ["model", "test", "statistic", "degrees_of_freedom", "p_value",
                             "difference_shown"])

    @property
    def fits(self) -> Any:
        """The four fits of each line: model, fit, log_likelihood, parameters, converged."""
        rows = [{"model": m["model"], **f}
                for m in self._document["comparison"]["models"] for f in m["fits"]]
        return _table(rows, ["model", "fit", "log_likelihood", "parameters", "converged"])

    @property
    def factors(self) -> Any:
        """Each group's life and strength factors against the reference, with their 95 %
        intervals, for each line."""
        rows = []
        for m in self._document["comparison"]["models"]:
            for f in m["factors"]:
                rows.append({"model": m["model"], "group": f["group"], "life": f["life"],
                             "life_wald_lower": f["life_wald"][0],
                             "life_wald_upper": f["life_wald"][1],
                             "life_profile_lower": f["life_profile"][0],
                             "life_profile_upper": f["life_profile"][1],
                             "strength": f["strength"],
                             "strength_wald_lower": f["strength_wald"][0],
                             "strength_wald_upper": f["strength_wald"][1],
                             "strength_profile_lower": f["strength_profile"][0],
                             "strength_profile_upper": f["strength_profile"][1]})
        return _table(rows, ["model", "group", "life", "life_wald_lower", "life_wald_upper",
                             "life_profile_lower", "life_profile_upper", "strength",
                             "strength_wald_lower", "strength_wald_upper",
                             "strength_profile_lower", "strength_profile_upper"])

    @property
    def designs(self) -> Any:
        """Each group, and the groups pooled (group None, pooled True), as a data set of its own
        under each line: model, group, pooled, slope_k, median_c, quantile_p, quantile_c,
        design_c, design_confidence, design_method and its cautions' codes separated by
        blanks."""
        rows = []
        for m in self._document["comparison"]["models"]:
            for d in m["designs"]:
                rows.append({"model": m["model"], "group": d["group"], "pooled": d["pooled"],
                             **{key: d.get(key) for key in _DESIGN_KEYS},
                             "cautions": " ".join(c["code"] for c in d["cautions"])})
        return _table(rows, ["model", "group", "pooled", *_DESIGN_KEYS, "cautions"])

    @property
    def strengths(self) -> Any:
        """The fatigue strength of each group and of the pool at each life of at_life, under
        each line: model, group, pooled, life, median_sa, design_p, design_sa, design_lower,
        extrapolation."""
        rows = []
        for m in self._document["comparison"]["models"]:
            for d in m["designs"]:
                for s in d.get("strength_at_life", []):
                    rows.append({"model": m["model"], "group": d["group"],
                                 "pooled": d["pooled"], "life": s["life"],
                                 "median_sa": s["median"]["sa"], "design_p": s["design"]["p"],
                                 "design_sa": s["design"]["sa"],
                                 "design_lower": s["design"]["lower"],
                                 "extrapolation": s["median"]["extrapolation"]
                                 or s["design"]["extrapolation"]})
        return _table(rows, ["model", "group", "pooled", "life", "median_sa", "design_p",
                             "design_sa", "design_lower", "extrapolation"])

    @property
    def use(self) -> dict:
        """Which curve to use for each line: "separate", "common_slope" or "one_curve"."""
        return {m["model"]: m["use"] for m in self._document["comparison"]["models"]}

    def __repr__(self) -> str:
        return self._summary


def compare(*data: Any, group: Optional[str] = None, reference: Optional[str] = None,
            model: Optional[str] = None, at_life: Union[float, Sequence[float], None] = None,
            design: Union[Sequence[float], str, bool, None] = None, details: bool = False,
            format: Optional[str] = None,
            columns: Optional[Sequence[str]] = None, delimiter: Optional[str] = None,
            decimal_comma: bool = False) -> Comparison:
    """Compare conditions, as `sncurve FILE FILE...` or `sncurve TABLE --group COLUMN` does.

    data: several files' paths, each a group named by its base name without the extension; or
        one file's path or one pandas DataFrame with group, the name of its column that names
        each record's group.
    reference: the group the life and strength factors are measured from (the first when left
        out).
    model: "weibull" or "lognormal" for that line alone; both when left out.
    at_life: a number of cycles, or a list of them, at which to give each group's and the pool's
        fatigue strength.
    design: (P, C), the design lines' failure probability and confidence, such as (0.1, 0.95);
        False or "none" for none.
    details: whether the summary (repr) ends with the four fits of each line.
    format, columns, delimiter, decimal_comma: how to read the files, as for analyse().

    Returns a Comparison whose to_dict() is the command line's JSON document for the same data
    and options. Bad data or options raise ValueError with the command line's message.
    """
    if not data:
        raise TypeError("give the groups: several files, or one table and group")
    options = {"--group": group, "--reference": reference, "--model": model,
               "--format": format, "--delimiter": delimiter}
    args = []
    for option, value in options.items():
        if value is not None:
            args += [option, str(value)]
    if columns is not None:
        args += ["--columns", ",".join(columns)]
    args += _option_arguments("at_life", at_life) + _option_arguments("design", design)
    if details:
        args.append("--details")
    if decimal_comma:
        args.append("--decimal-comma")
    if len(data) == 1 and hasattr(data[0], "to_csv"):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "groups.csv")
            data[0].to_csv(path, index=False)
            return Comparison(*_sncurve.compare([path, "--format=csv"] + args))
    return Comparison(*_sncurve.compare([os.fspath(p) for p in data] + args))
