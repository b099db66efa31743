"""What calling through Python adds to an analysis.

Usage: PYTHONPATH=build/release/python /usr/bin/python3 bench/python_overhead.py SNCURVE DATA [RUNS]

Measures, on DATA with the default options and one thread, the processor time of the command line
(`SNCURVE DATA -q --json --svg`, the process as a whole), of the compiled stages alone (load,
search, analysis, document, diagram) and of sncurve.analyse() as a whole, the best of RUNS (3)
each; then the Python side alone (the arguments, reading the JSON document, the result object),
the best of 50 runs, and its share of the compiled stages. Processor time depends less than wall
time on the other load of the machine, but a busy machine still blurs the whole runs; the Python
side alone is measured precisely.
"""

import resource
import subprocess
import sys
import tempfile
import time

import sncurve
from sncurve import _sncurve
from sncurve import _Request
from sncurve._results import Analysis


def children_time() -> float:
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best_of(runs: int, call, clock=time.process_time) -> float:
    """The least processor time of `runs` calls, by `clock`."""
    times = []
    for _ in range(runs):
        start = clock()
        call()
        times.append(clock() - start)
    return min(times)


def main(program: str, data: str, runs: int) -> None:
    with tempfile.TemporaryDirectory() as folder:
        command = [program, data, "-q", "--threads", "1", "-o", f"{folder}/run.txt",
                   "--json", f"{folder}/run.json", "--svg", f"{folder}/run.svg"]
        cli = best_of(runs, lambda: subprocess.run(command, check=True), children_time)
    arguments = [data, "--threads=1"]
    stages = best_of(runs, lambda: _sncurve.analyse(arguments, None, None, None, None, None))
    module = best_of(runs, lambda: sncurve.analyse(data, threads=1))
    texts = _sncurve.analyse(arguments, None, None, None, None, None)

    def python_side():
        _Request(data, None, None, None, None, {"threads": 1})
        Analysis(*texts, data_file=data)

    python = best_of(50, python_side)
    print(f"command line (whole process): {cli:.3f} s")
    print(f"compiled stages:              {stages:.3f} s")
    print(f"sncurve.analyse():            {module:.3f} s")
    print(f"the Python side alone:        {1000 * python:.2f} ms, "
          f"{100 * python / stages:.3f} % of the compiled stages")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 3)
