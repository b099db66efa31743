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
``threads``, ``probabilities``, ``iterations``, ``standard`` and so on. Bad data or options raise
``ValueError`` with the command line's message, files that cannot be read or written
``OSError``.
"""

from ._api import analyse, search, staircase
from ._comparison import Comparison, compare
from ._results import Analysis, Search, Staircase
from ._version import __version__

__all__ = ["analyse", "compare", "search", "staircase", "Analysis", "Comparison", "Search",
           "Staircase", "__version__"]
