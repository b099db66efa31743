"""The results of sncurve.analyse() and sncurve.search()."""

from __future__ import annotations

import copy
import json
from html import escape as html_escape
from typing import Any, Optional, Sequence

import numpy as np

try:
    import pandas as _pandas
except ImportError:  # the tables are dictionaries of NumPy arrays then
    _pandas = None

# The members of the document's estimate that are not parameters of the model.
_ESTIMATE_FIGURES = ("log_likelihood", "converged", "gap", "failed", "reason")
# The parameters of the Weibull line, which the search estimates, as the documents name them.
_SEARCH_PARAMETERS = ("a1", "a0", "beta")
_METHODS = ("wald", "profile", "bootstrap")


def _table(rows: Sequence[dict], columns: Sequence[str], nullable: Sequence[str] = ()) -> Any:
    """A pandas DataFrame of the rows, or without pandas a dict of NumPy arrays; null is NaN,
    but None in the columns `nullable` (a figure to quote, which a NaN would let through)."""
    values = {c: [row.get(c) for row in rows] for c in columns}
    arrays = {}
    for c, column in values.items():
        if any(isinstance(v, str) for v in column) or (
                c in nullable and any(v is None for v in column)):
            arrays[c] = np.array(column, dtype=object)
        elif column and all(isinstance(v, bool) for v in column):
            arrays[c] = np.array(column, dtype=bool)
        elif column and all(isinstance(v, int) and not isinstance(v, bool) for v in column):
            arrays[c] = np.array(column, dtype=np.int64)
        else:
            arrays[c] = np.array([np.nan if v is None else v for v in column], dtype=float)
    if _pandas is not None:
        return _pandas.DataFrame(arrays, columns=list(columns))
    return arrays


def _interval_columns(row: dict) -> dict:
    """A quantile's intervals by method as flat columns such as wald_lower and wald_upper."""
    flat = {}
    for method in _METHODS:
        interval = row.get(method)
        flat[method + "_lower"] = None if interval is None else interval["lower"]
        flat[method + "_upper"] = None if interval is None else interval["upper"]
    return flat


class Analysis:
    """An analysed run: the command line's JSON document, diagram, summary and result file.

    to_dict() gives the document; the attributes give its main figures. In a notebook the
    object shows its S-N diagram; repr() and print() give the short summary.
    """

    def __init__(self, result_file_text: str, document: str, svg: str, summary: str,
                 html: str, data_file: Optional[str]) -> None:
        self._result_file_text = result_file_text
        self._document = json.loads(document)
        # Data held in memory come from no file.
        self._document["data"]["file"] = data_file
        self._svg = svg
        self._summary = summary
        self._html = html

    def to_dict(self) -> dict:
        """The command line's JSON document for the same data and options, as a dict.

        data.file is None for data held in memory; search.result_file is empty when no result
        file was written (no output given), as with --no-result-file.
        """
        return copy.deepcopy(self._document)

    @property
    def result_file_text(self) -> str:
        """The text of the search's result file, byte for byte the program's."""
        return self._result_file_text

    @property
    def parameters(self) -> dict:
        """The maximum-likelihood estimate of the analysed model (see model), by its parameters'
        names: a1, a0 and beta for the Weibull line, b1, b0 and sigma for the log-normal one."""
        estimate = self._document["estimate"]
        return {k: v for k, v in estimate.items() if k not in _ESTIMATE_FIGURES}

    @property
    def standard_errors(self) -> dict:
        """The standard errors of the analysed model's parameters; None where there is none
        (see notes)."""
        return dict(self._document["standard_errors"] or {})

    @property
    def log_likelihood(self) -> Optional[float]:
        """The log-likelihood of the analysed model at the estimate."""
        return self._document["estimate"]["log_likelihood"]

    @property
    def converged(self) -> bool:
        """For the Weibull line, whether the search's best repetition reached the maximum of the
        likelihood; for another model, whether its refinement reached the maximum."""
        return self._document["estimate"]["converged"]

    @property
    def aic(self) -> Optional[float]:
        """The analysed model's AIC; None without a design analysis."""
        for row in self._document.get("models", []):
            if row["name"] == self._document.get("model"):
                return row["aic"]
        return None

    @property
    def model(self) -> Optional[str]:
        """The model of the design analysis; None without one."""
        return self._document.get("model")

    @property
    def models(self) -> Any:
        """Every model fitted to the data, by increasing AIC: name, converged, log_likelihood,
        parameter_count, aic and bic. Empty without a design analysis."""
        columns = ("name", "converged", "log_likelihood", "parameter_count", "aic", "bic")
        return _table(self._document.get("models", []), columns)

    @property
    def quantiles(self) -> Any:
        """The quantile lives N_p at every tested Sa for every p, with their two-sided
        intervals by each method (wald_lower, wald_upper, profile_..., bootstrap_...)."""
        rows = [{**q, **_interval_columns(q)} for q in self._document["quantiles"] or []]
        columns = ["sa", "p", "n"] + [m + end for m in _METHODS for end in ("_lower", "_upper")]
        return _table(rows, columns)

    def _null_note(self, where: str) -> Optional[str]:
        """The document's note of why the value at `where` (such as design[2].lower) is null;
        None where it has none."""
        return next((n for n in self._document["notes"] if n.startswith(where + " ")), None)

    @property
    def design_curve(self) -> Any:
        """The design curve at the tested Sa: the estimate n of N_P and its one-sided lower
        bound at the confidence by the design's method (lower) and by each method. Where the
        design's method gives no bound, lower is None (not NaN) and note says why."""
        rows = [{**d, "note": self._null_note(f"design[{i}].lower") if d["lower"] is None
                 else None}
                for i, d in enumerate(self._document.get("design") or [])]
        columns = ("sa", "p", "confidence", "n", "method", "lower") + _METHODS + ("note",)
        return _table(rows, columns, nullable=("lower", "note"))

    @property
    def strength_at_life(self) -> Any:
        """The fatigue strength at each life of at_life, by increasing life, a row for the
        median curve and one for the design curve: life, confidence, curve ("median" or
        "design"), p, sa, extrapolation, method, lower and each method's bound. No rows without
        at_life, nor where the data fix no slope (every test at one stress level)."""
        rows = [{"life": s["life"], "confidence": s["confidence"], "curve": curve, **s[curve],
                 "note": self._null_note(f"strength_at_life[{i}].{curve}.lower")
                 if s[curve]["lower"] is None else None}
                for i, s in enumerate(self._document.get("strength_at_life") or [])
                for curve in ("median", "design")]
        columns = ("life", "confidence", "curve", "p", "sa", "extrapolation", "method",
                   "lower") + _METHODS + ("note",)
        return _table(rows, columns, nullable=("lower", "note"))

    @property
    def din50100(self) -> Optional[dict]:
        """The DIN 50100 evaluation of the finite life and the horizons (the finite-life line
        and its pearl string, the horizons' probit line and exact likelihood, the knee, the
        fitted model beside it, the cautions), as the JSON document's "din50100" section; None
        when the data have no horizons (two levels or more, of two tests or more each, at or
        below the highest run-out level)."""
        return copy.deepcopy(self._document.get("din50100"))

    @property
    def standards(self) -> list:
        """The standards' recipes asked for with standard=, in that order: each a dict of the
        JSON document's figures (see the manual); empty without them."""
        return copy.deepcopy(self._document.get("standards", []))

    @property
    def notes(self) -> list:
        """Why any value of the document is null."""
        return list(self._document["notes"])

    def svg(self) -> str:
        """The S-N diagram as a standalone SVG document, as the command line's --svg writes it."""
        return self._svg

    def html(self) -> str:
        """The whole run as one self-contained HTML report, as the command line's --html writes
        it: cautions, the sentence to quote, the diagrams, the tables and the JSON document."""
        return self._html

    def _repr_html_(self) -> str:
        """The HTML report in a notebook, in a frame of its own so that its style stays its own
        and no script runs in it."""
        return ('<iframe sandbox="" style="width:100%;height:40em;border:1px solid #ccc" '
                'srcdoc="' + html_escape(self._html, quote=True) + '"></iframe>')

    def _repr_svg_(self) -> str:
        """The S-N diagram, which a notebook shows in place of the object."""
        return self._svg

    def __repr__(self) -> str:
        """The command line's summary: the short one, with the full tables after details=True."""
        return self._summary

    __str__ = __repr__


class Search:
    """The ten repetitions of a search and the text of their result file."""

    def __init__(self, result_file_text: str, best: int, costs: np.ndarray,
                 points: np.ndarray) -> None:
        self._result_file_text = result_file_text
        self._best = best
        self._costs = costs
        self._points = points

    @property
    def result_file_text(self) -> str:
        """The text of the result file, byte for byte the program's."""
        return self._result_file_text

    @property
    def best(self) -> int:
        """The number of the best repetition, from 1 as the result file counts them."""
        return self._best

    @property
    def costs(self) -> np.ndarray:
        """Every repetition's smallest cost (the negative log-likelihood), in order."""
        return self._costs.copy()

    @property
    def points(self) -> np.ndarray:
        """Every repetition's point, one row each: a1, a0, beta."""
        return self._points.copy()

    @property
    def repetitions(self) -> Any:
        """The repetitions as a table: rep (from 1), cost, a1, a0 and beta."""
        rows = [{"rep": k + 1, "cost": float(self._costs[k]),
                 **dict(zip(_SEARCH_PARAMETERS, map(float, self._points[k])))}
                for k in range(len(self._costs))]
        return _table(rows, ("rep", "cost") + _SEARCH_PARAMETERS)

    def __repr__(self) -> str:
        """One line: the repetitions and the best one."""
        return (f"<sncurve.Search: {len(self._costs)} repetitions, the best is repetition "
                f"{self._best} with cost {self._costs[self._best - 1]:.10g}>")


class Staircase:
    """An evaluated staircase test: the command line's JSON document, diagram and summary.

    to_dict() gives the document; dixon_mood, iabg and exact_likelihood its sections (None where
    a method was not evaluated). In a notebook the object shows the staircase's diagram; repr()
    and print() give the summary.
    """

    def __init__(self, document: str, svg: str, summary: str, data_file: Optional[str]) -> None:
        self._document = json.loads(document)
        self._document["data"]["path"] = data_file
        self._svg = svg
        self._summary = summary

    def to_dict(self) -> dict:
        """The command line's JSON document for the same data and options, as a dict."""
        return copy.deepcopy(self._document)

    @property
    def dixon_mood(self) -> Optional[dict]:
        """Dixon-Mood's figures: mean, sd, fallback, median_bounds and the sums; None if none."""
        return copy.deepcopy(self._document["staircase"]["dixon_mood"])

    @property
    def iabg(self) -> Optional[dict]:
        """The IABG variant's figures, in log10 Sa; None where it was not evaluated."""
        return copy.deepcopy(self._document["staircase"]["iabg"])

    @property
    def exact_likelihood(self) -> Optional[dict]:
        """The exact likelihood's estimate, bounds and strengths; None for too few tests."""
        return copy.deepcopy(self._document["staircase"]["exact_likelihood"])

    @property
    def cautions(self) -> list:
        """The cautions, each a dict of code and sentence."""
        return copy.deepcopy(self._document["cautions"])

    def svg(self) -> str:
        """The staircase's diagram: every test as its mark, S_D with its interval."""
        return self._svg

    def _repr_svg_(self) -> str:
        """The diagram, which a notebook shows for the object."""
        return self._svg

    def __repr__(self) -> str:
        """The command line's summary: the short one, with the full tables after details=True."""
        return self._summary

    __str__ = __repr__
