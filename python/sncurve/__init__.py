"""The S-N curve and its scatter from fatigue test results, in Python.

The same search and analysis as the command line ``sncurve``, from the same libraries, with the
same numbers::

    import sncurve
    result = sncurve.analyse("examples/synthetic.txt")
    print(result)

The data are a file (plain, CSV or TSV, read by the program's own loaders), a pandas DataFrame
whose columns are found by their names as in a CSV table, or the arrays ``sa``, ``n`` and
``failed`` (lists, NumPy arrays, pandas Series). The keywords stand for the command line's
options of the same names: ``model``, ``design``, ``at_life``, ``bootstrap``, ``seed``,
``threads``, ``probabilities``, ``iterations`` and so on. Bad data or options raise
``ValueError`` with the command line's message, files that cannot be read or written
``OSError``.
"""

from __future__ import annotations

import numbers
import os
from typing import Any, Mapping, Optional, Sequence, Union

import numpy as np

from . import _sncurve
from ._comparison import Comparison, compare
from ._results import Analysis, Search

__all__ = ["analyse", "compare", "search", "Analysis", "Comparison", "Search"]

# The keywords that stand for options of the command line, with their options. A new option of
# the command line is one more entry here and one more keyword below.
_OPTIONS = {
    "iterations": "--iterations",
    "model": "--model",
    "fix": "--fix",
    "design": "--design",
    "at_life": "--at-life",
    "bootstrap": "--bootstrap",
    "seed": "--seed",
    "threads": "--threads",
    "probabilities": "--probabilities",
    "unit": "--unit",
    "life_unit": "--life-unit",
    "title": "--title",
    "details": "--details",
    "format": "--format",
    "columns": "--columns",
    "delimiter": "--delimiter",
    "decimal_comma": "--decimal-comma",
}

# The options that describe how a file is read, which data in memory do not have.
_FILE_OPTIONS = ("format", "delimiter", "decimal_comma")

# Names of data in memory, as the messages and the diagram show them.
_ARRAYS_NAME = "<arrays>"
_FRAME_NAME = "<DataFrame>"

PathLike = Union[str, "os.PathLike[str]"]
ArrayLike = Any


def _value_text(value: Any) -> str:
    """A keyword's value as the command line writes it: numbers so that they read back the same."""
    if isinstance(value, str):
        return value
    if isinstance(value, (bool, np.bool_)):
        return "1" if value else "0"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        return repr(float(value))
    raise TypeError(f"expected a number or a text, got {type(value).__name__}")


def _option_arguments(keyword: str, value: Any) -> list[str]:
    """The command-line arguments of one keyword; none for None (the command line's default)."""
    option = _OPTIONS[keyword]
    if value is None:
        return []
    if keyword in ("decimal_comma", "details"):
        return [option] if value else []
    if keyword == "design" and value is False:
        return [option + "=none"]
    if isinstance(value, Mapping):
        return [f"{option}={name}={_value_text(v)}" for name, v in value.items()]
    if isinstance(value, (str, numbers.Number)):
        return [option + "=" + _value_text(value)]
    return [option + "=" + ",".join(_value_text(item) for item in value)]


def _column(values: ArrayLike, name: str) -> np.ndarray:
    """An array-like as a one-dimensional array of doubles."""
    column = np.asarray(values, dtype=float)
    if column.ndim != 1:
        raise ValueError(f"{name} must be one-dimensional, got {column.ndim} dimensions")
    return column


def _is_frame(data: Any) -> bool:
    """Whether the data are a DataFrame (anything with columns that writes itself as CSV)."""
    return hasattr(data, "to_csv") and hasattr(data, "columns")


class _Request:
    """The arguments of the compiled core for the data and options of one call."""

    def __init__(self, data: Any, sa: Any, n: Any, failed: Any, output: Optional[PathLike],
                 options: Mapping[str, Any]) -> None:
        """Checks that the data are given once and turns them and the options into arguments."""
        self.table: Optional[str] = None
        self.sa: Optional[np.ndarray] = None
        self.n: Optional[np.ndarray] = None
        self.flag: Optional[np.ndarray] = None
        self.output = None if output is None else os.fspath(output)
        in_memory = data is None or _is_frame(data)
        if data is None:
            if sa is None or n is None:
                raise TypeError("give the data: a file's path, a DataFrame, or sa and n")
            self.sa = _column(sa, "sa")
            self.n = _column(n, "n")
            self.flag = (np.ones_like(self.sa) if failed is None
                         else _column(failed, "failed"))
            self.data_file: Optional[str] = None
            name = _ARRAYS_NAME
            if options.get("columns") is not None:
                raise ValueError("columns names the columns of a table, not of arrays")
        else:
            if sa is not None or n is not None or failed is not None:
                raise TypeError("give either data or sa, n and failed, not both")
            if _is_frame(data):
                self.table = data.to_csv(index=False)
                self.data_file = None
                name = _FRAME_NAME
            else:
                self.data_file = os.fspath(data)
                name = self.data_file
        if in_memory:
            given = [k for k in _FILE_OPTIONS if options.get(k) not in (None, False)]
            if given:
                raise ValueError(", ".join(given) + " describe a file; the data are in memory")
        self.args = [name]
        if self.table is not None:
            self.args.append("--format=csv")
        for keyword, value in options.items():
            self.args += _option_arguments(keyword, value)


def search(data: Union[PathLike, Any, None] = None, *, sa: ArrayLike = None,
           n: ArrayLike = None, failed: ArrayLike = None, iterations: Optional[int] = None,
           threads: Optional[int] = None, output: Optional[PathLike] = None,
           format: Optional[str] = None, columns: Optional[Sequence[str]] = None,
           delimiter: Optional[str] = None, decimal_comma: bool = False) -> Search:
    """Run the ten repetitions of the search, as the command line does.

    data: a file's path, or a pandas DataFrame with columns named as in a CSV table; or leave it
        out and give sa (stress amplitudes), n (cycles) and failed (true or 1 for a failure,
        false or 0 for a run-out; all failures when left out) as array-likes.
    iterations: of each repetition (the command line's -n, 2000 when left out).
    threads: of the repetitions (every core when left out); the result is the same for any.
    output: where to write the result file; nothing is written when left out.
    format, columns, delimiter, decimal_comma: how to read a file, as the command line's
        --format, --columns, --delimiter and --decimal-comma.

    Returns a Search whose result_file_text is byte for byte the program's result file. The
    interpreter's lock is released while the repetitions run.
    """
    options = dict(iterations=iterations, threads=threads, format=format, columns=columns,
                   delimiter=delimiter, decimal_comma=decimal_comma)
    request = _Request(data, sa, n, failed, output, options)
    text, best, costs, points = _sncurve.search(request.args, request.table, request.sa,
                                                request.n, request.flag, request.output)
    return Search(text, best, costs, points)


def analyse(data: Union[PathLike, Any, None] = None, *, sa: ArrayLike = None,
            n: ArrayLike = None, failed: ArrayLike = None, model: Optional[str] = None,
            fix: Optional[Mapping[str, float]] = None,
            design: Union[Sequence[float], str, bool, None] = None,
            at_life: Union[float, Sequence[float], None] = None,
            bootstrap: Optional[int] = None, seed: Optional[int] = None,
            threads: Optional[int] = None, probabilities: Optional[Sequence[float]] = None,
            iterations: Optional[int] = None, unit: Optional[str] = None,
            life_unit: Optional[str] = None, title: Optional[str] = None,
            details: bool = False, output: Optional[PathLike] = None,
            format: Optional[str] = None, columns: Optional[Sequence[str]] = None,
            delimiter: Optional[str] = None, decimal_comma: bool = False) -> Analysis:
    """Search, refine and analyse, as the command line's argument mode does.

    data, sa, n, failed: the data, as for search().
    model: the model of the design analysis, bounds, strength and diagram, a name of the
        command line's --model such as "weibull", or "auto" for the lowest AIC.
    fix: parameters of the model held at given values, not estimated, such as {"a1": -4.0}
        (the command line's --fix NAME=VALUE, once per parameter).
    design: (P, C), the design curve's failure probability and confidence, such as (0.1, 0.95);
        False or "none" for no design analysis.
    at_life: a number of cycles, or a list of them, at which to give the fatigue strength too.
    bootstrap: replicates of the parametric bootstrap, 0 for none.
    seed: of the bootstrap's simulations.
    threads: of the search and the bootstrap (every core when left out); the result is the same
        for any.
    probabilities: the failure probabilities of the quantile curves, such as [0.1, 0.5, 0.9].
    iterations: of each repetition of the search (the command line's -n).
    unit, life_unit: of Sa (none when left out) and of N ("cycles"), named in the texts, the
        document and the diagram.
    title: of the diagram (one naming the data and the model when left out).
    details: whether the summary (repr) ends with the full tables, as with --details.
    output: where to write the result file; nothing is written when left out, as with the
        command line's --no-result-file.
    format, columns, delimiter, decimal_comma: how to read a file, as for search().

    Every keyword left out (None) takes the command line's default. Returns an Analysis whose
    to_dict() is the command line's JSON document for the same data and options (and
    --no-result-file without output). The interpreter's lock is released while the search and
    the bootstrap run.
    """
    options = dict(iterations=iterations, model=model, fix=fix, design=design, at_life=at_life,
                   bootstrap=bootstrap, seed=seed, threads=threads, probabilities=probabilities,
                   unit=unit, life_unit=life_unit, title=title, details=details, format=format,
                   columns=columns, delimiter=delimiter, decimal_comma=decimal_comma)
    request = _Request(data, sa, n, failed, output, options)
    texts = _sncurve.analyse(request.args, request.table, request.sa, request.n, request.flag,
                             request.output)
    return Analysis(*texts, data_file=request.data_file)
