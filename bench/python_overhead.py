"""What calling through Python adds to an analysis.

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/python_overhead.py SNCURVE DATA [RUNS]

Times, on DATA with the default options and one thread, the command line (`SNCURVE DATA -q --json
--svg`, the process as a whole), the compiled stages alone (load, search, analysis, document,
diagram) and sncurve.analyse() as a whole, the best of RUNS (3) each, and prints the share that
the Python side adds to the compiled stages.
"""

import subprocess
import sys
import tempfile
import time

import sncurve
from sncurve import _sncurve


def best_of(runs: int, call) -> float:
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        call()
        times.append(time.perf_counter() - start)
    return min(times)


def main(program: str, data: str, runs: int) -> None:
    with tempfile.TemporaryDirectory() as folder:
        command = [program, data, "-q", "--threads", "1", "-o", f"{folder}/run.txt",
                   "--json", f"{folder}/run.json", "--svg", f"{folder}/run.svg"]
        cli = best_of(runs, lambda: subprocess.run(command, check=True))
    stages = best_of(runs, lambda: _sncurve.analyse([data, "--threads=1"], None, None, None, None,
                                                    None, "result_file_text"))
    module = best_of(runs, lambda: sncurve.analyse(data, threads=1))
    print(f"command line (whole process): {cli:.3f} s")
    print(f"compiled stages:              {stages:.3f} s")
    print(f"sncurve.analyse():            {module:.3f} s "
          f"({100 * (module - stages) / stages:+.2f} % over the compiled stages)")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 3)
