"""The functions of the package: the request to the compiled core, and its faults."""


from __future__ import annotations

import numbers
import os
import re
from typing import Any, Mapping, Optional, Sequence, Union

import numpy as np

from . import _sncurve
from ._results import Analysis, Search, Staircase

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
    "standard": "--standard",
    "slope": "--slope",
    "standard_survival": "--standard-survival",
    "standard_confidence": "--standard-confidence",
    "staircase": "--staircase",
}

# The options that describe how a file is read, which data in memory do not have.
_FILE_OPTIONS = ("format", "delimiter", "decimal_comma")

# Names of data in memory, as the messages and the diagram show them.
_ARRAYS_NAME = "<arrays>"
_FRAME_NAME = "<DataFrame>"

PathLike = Union[str, "os.PathLike[str]"]
ArrayLike = Any


def _value_text(keyword: str, value: Any) -> str:
    """A keyword's value as the command line writes it: numbers so that they read back the same,
    texts as UTF-8."""
    if isinstance(value, str):
        try:
            value.encode("utf-8")
        except UnicodeEncodeError:
            raise ValueError(f"{keyword}: the text holds a character that is not one (a lone "
                             f"surrogate) and cannot be written as UTF-8") from None
        return value
    if isinstance(value, (bool, np.bool_)):
        return "1" if value else "0"
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        return repr(float(value))
    raise TypeError(f"{keyword}: expected a number or a text, got {type(value).__name__}")


def _option_value(option: str, value: str) -> list[str]:
    """An option and its value as separate arguments, so that an empty value is a value; a value
    that starts with a dash is joined to its option, so that no parser takes it for one."""
    return [f"{option}={value}"] if value.startswith("-") else [option, value]


def _option_arguments(keyword: str, value: Any) -> list[str]:
    """The command-line arguments of one keyword; none for None (the command line's default)."""
    option = _OPTIONS[keyword]
    if value is None:
        return []
    if keyword in ("decimal_comma", "details", "staircase"):
        return [option] if value else []
    if keyword == "design" and value is False:
        return [option, "none"]
    if keyword == "standard":
        names = [value] if isinstance(value, str) else list(value)
        if not names:
            raise ValueError(f"{keyword} is empty; give at least one name or leave it out")
        return [argument for name in names
                for argument in _option_value(option, _value_text(keyword, name))]
    if isinstance(value, Mapping):
        if not value:
            raise ValueError(f"{keyword} is empty; give at least one item or leave it out")
        return [argument for name, v in value.items()
                for argument in _option_value(option, f"{name}={_value_text(keyword, v)}")]
    if isinstance(value, (str, numbers.Number)):
        return _option_value(option, _value_text(keyword, value))
    items = [_value_text(keyword, item) for item in value]
    if not items:
        raise ValueError(f"{keyword} is empty; give at least one value or leave it out")
    return _option_value(option, ",".join(items))


def _column(values: ArrayLike, name: str) -> np.ndarray:
    """An array-like as a one-dimensional array of doubles; complex numbers and dates are no
    stresses, lives or flags."""
    given = np.asarray(values)
    if given.dtype.kind == "c":
        raise TypeError(f"{name} holds complex numbers; give real numbers")
    if given.dtype.kind in "mM":
        raise TypeError(f"{name} holds dates or times; give numbers")
    column = given.astype(float)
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
        if self.output == "":
            raise ValueError("output: the file name is empty")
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
        self.args = ["--format", "csv"] if self.table is not None else []
        for keyword, value in options.items():
            self.args += _option_arguments(keyword, value)
        # After "--" the data's name is a name, whatever it starts with; a path goes as the bytes
        # the system knows it by.
        self.args += ["--", name if self.data_file is None else os.fsencode(self.data_file)]
        if self.output is not None:
            self.output = os.fsencode(self.output)

    def run(self, function: Any) -> Any:
        """Calls the compiled core's `function`; its messages name the caller's keywords."""
        try:
            return function(self.args, self.table, self.sa, self.n, self.flag, self.output)
        except ValueError as error:
            raise ValueError(_in_keywords(str(error))) from None


# The keywords by the command line's names of their options, long and short.
_KEYWORDS = {**{option: keyword for keyword, option in _OPTIONS.items()},
             "-n": "iterations", "-p": "probabilities", "-o": "output", "--output": "output"}


def _in_keywords(message: str) -> str:
    """A message of the command line with every option it names written as the keyword."""
    return re.sub(r"(?<![\w-])(--[a-z][a-z-]*|-[a-z])(?![\w-])",
                  lambda m: _KEYWORDS.get(m.group(1), m.group(1)), message)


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
    text, best, costs, points = request.run(_sncurve.search)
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
            delimiter: Optional[str] = None, decimal_comma: bool = False,
            standard: Union[str, Sequence[str], None] = None,
            slope: Union[float, str, None] = None, standard_survival: Optional[float] = None,
            standard_confidence: Optional[float] = None) -> Analysis:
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
    standard: a standard's design-curve recipe, or a list of them, computed beside the program's
        answer: "astm-e739", "characteristic", "mean-2sd" (the command line's --standard).
    slope: the slope m of the characteristic and mean-2sd lines, or "data" for the data's.
    standard_survival, standard_confidence: of the characteristic curve (0.95 and 0.75).

    Every keyword left out (None) takes the command line's default. Returns an Analysis whose
    to_dict() is the command line's JSON document for the same data and options (and
    --no-result-file without output). The interpreter's lock is released while the search and
    the bootstrap run.
    """
    options = dict(iterations=iterations, model=model, fix=fix, design=design, at_life=at_life,
                   bootstrap=bootstrap, seed=seed, threads=threads, probabilities=probabilities,
                   unit=unit, life_unit=life_unit, title=title, details=details, format=format,
                   columns=columns, delimiter=delimiter, decimal_comma=decimal_comma,
                   standard=standard, slope=slope, standard_survival=standard_survival,
                   standard_confidence=standard_confidence)
    request = _Request(data, sa, n, failed, output, options)
    texts = request.run(_sncurve.analyse)
    return Analysis(*texts, data_file=request.data_file)


def staircase(data: Union[PathLike, Any, None] = None, *, sa: ArrayLike = None,
              n: ArrayLike = None, failed: ArrayLike = None,
              design: Union[Sequence[float], str, bool, None] = None,
              probabilities: Optional[Sequence[float]] = None, unit: Optional[str] = None,
              life_unit: Optional[str] = None, title: Optional[str] = None,
              details: bool = False, format: Optional[str] = None,
              columns: Optional[Sequence[str]] = None, delimiter: Optional[str] = None,
              decimal_comma: bool = False) -> Staircase:
    """Evaluate a staircase (up-and-down) test, as the command line's --staircase does.

    data, sa, n, failed: the tests in the order they were run, as for search(); a table's order
        column, where it has one, gives the order.
    design: (P, C): the sentence to quote bounds S_P at confidence C, and every bound is at C.
    probabilities: further failure probabilities P whose strengths S_P the exact likelihood
        bounds.
    unit, life_unit, title, details, format, columns, delimiter, decimal_comma: as for analyse().

    No search runs. Returns a Staircase whose to_dict() is the command line's JSON document.
    """
    options = dict(staircase=True, design=design, probabilities=probabilities, unit=unit,
                   life_unit=life_unit, title=title, details=details, format=format,
                   columns=columns, delimiter=delimiter, decimal_comma=decimal_comma)
    request = _Request(data, sa, n, failed, None, options)
    _, document, svg, summary, _ = request.run(_sncurve.analyse)
    return Staircase(document, svg, summary, data_file=request.data_file)
