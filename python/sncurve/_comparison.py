"""sncurve.compare(): the comparison of conditions, and its result."""

from __future__ import annotations

import copy
import json
import os
import tempfile
from typing import Any, Optional, Sequence, Union

from . import _sncurve
from ._results import _table

PathLike = Union[str, "os.PathLike[str]"]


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
                             "strength_wald_upper": f["strength_wald"][1]})
        return _table(rows, ["model", "group", "life", "life_wald_lower", "life_wald_upper",
                             "life_profile_lower", "life_profile_upper", "strength",
                             "strength_wald_lower", "strength_wald_upper"])

    @property
    def use(self) -> dict:
        """Which curve to use for each line: "separate", "common_slope" or "one_curve"."""
        return {m["model"]: m["use"] for m in self._document["comparison"]["models"]}

    def __repr__(self) -> str:
        return self._summary


def compare(*data: Any, group: Optional[str] = None, reference: Optional[str] = None,
            model: Optional[str] = None, details: bool = False, format: Optional[str] = None,
            columns: Optional[Sequence[str]] = None, delimiter: Optional[str] = None,
            decimal_comma: bool = False) -> Comparison:
    """Compare conditions, as `sncurve FILE FILE...` or `sncurve TABLE --group COLUMN` does.

    data: several files' paths, each a group named by its base name without the extension; or
        one file's path or one pandas DataFrame with group, the name of its column that names
        each record's group.
    reference: the group the life and strength factors are measured from (the first when left
        out).
    model: "weibull" or "lognormal" for that line alone; both when left out.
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
