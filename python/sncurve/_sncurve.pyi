"""The compiled core of the sncurve package; use the functions of sncurve itself."""

from typing import Optional, Sequence, Tuple

import numpy as np

def search(args: Sequence[str], table: Optional[str], sa: Optional[np.ndarray],
           n: Optional[np.ndarray], flag: Optional[np.ndarray],
           output: Optional[str]) -> Tuple[str, int, np.ndarray, np.ndarray]: ...

def analyse(args: Sequence[str], table: Optional[str], sa: Optional[np.ndarray],
            n: Optional[np.ndarray], flag: Optional[np.ndarray],
            output: Optional[str]) -> Tuple[str, str, str, str, str]: ...

def compare(args: Sequence[str]) -> Tuple[str, str]: ...
