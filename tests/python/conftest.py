"""Fixtures of the Python package's tests: the program it is compared with and the data."""

import os
import pathlib
import shutil
import subprocess

import pytest

SOURCE_DIR = pathlib.Path(os.environ.get("SNCURVE_SOURCE_DIR",
                                         pathlib.Path(__file__).parents[2]))

# A weak data set: six tests at two stress levels, two of them run-outs, so the design
# analysis works at its limits and the document carries notes.
WEAK_DATA = """\
300 21000 1
300 34000 1
300 52000 1
150 900000 1
150 10000000 0
150 10000000 0
"""


class Program:
    """The command line the package is compared with."""

    def __init__(self, exe: str) -> None:
        self.exe = exe

    def run(self, *args, cwd=None) -> subprocess.CompletedProcess:
        return subprocess.run([self.exe, *map(str, args)], cwd=cwd, capture_output=True,
                              text=True, check=False)

    def message(self, *args, cwd=None) -> str:
        """The program's one-line message for a run that must fail, without its name."""
        done = self.run(*args, cwd=cwd)
        assert done.returncode != 0, done.stdout
        first = done.stderr.splitlines()[0]
        assert first.startswith("sncurve: ")
        return first[len("sncurve: "):]


@pytest.fixture(scope="session")
def program() -> Program:
    return Program(os.environ["SNCURVE_EXE"])


@pytest.fixture
def synthetic(tmp_path) -> pathlib.Path:
    """A copy of the shipped example, in a folder of its own."""
    path = tmp_path / "synthetic.txt"
    shutil.copy(SOURCE_DIR / "examples" / "synthetic.txt", path)
    return path


@pytest.fixture
def s34mnv(tmp_path) -> pathlib.Path:
    """A copy of the shipped staircase example, in a folder of its own."""
    path = tmp_path / "s34mnv_staircase.txt"
    shutil.copy(SOURCE_DIR / "examples" / "s34mnv_staircase.txt", path)
    return path


@pytest.fixture
def horizons(tmp_path) -> pathlib.Path:
    """A copy of the shipped finite-life and horizon example."""
    path = tmp_path / "horizons.txt"
    shutil.copy(SOURCE_DIR / "examples" / "horizons.txt", path)
    return path


@pytest.fixture
def weak(tmp_path) -> pathlib.Path:
    path = tmp_path / "weak.txt"
    path.write_text(WEAK_DATA)
    return path
