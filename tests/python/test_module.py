"""The Python package gives what the command line gives for the same data and options."""

import json
import os
import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pandas as pd
import pytest

import sncurve

# Options that keep the runs short; every figure still goes through the whole analysis.
QUICK = {"iterations": 100, "bootstrap": 100}


def cli_arguments(options: dict) -> list:
    """The command line's arguments for the package's keywords used in these tests."""
    spelled = {"iterations": "-n", "bootstrap": "--bootstrap", "seed": "--seed",
               "at_life": "--at-life", "model": "--model", "threads": "--threads",
               "design": "--design", "probabilities": "-p", "unit": "--unit", "slope": "--slope"}
    args = []
    for key, value in options.items():
        if key == "fix":
            for name, fixed in value.items():
                args += ["--fix", f"{name}={fixed}"]
            continue
        if key == "standard":
            for name in value:
                args += ["--standard", name]
            continue
        listed = isinstance(value, (list, tuple))
        args += [spelled[key], ",".join(map(str, value)) if listed else str(value)]
    return args


@pytest.mark.parametrize("data, options, written", [
    ("synthetic", {}, True),
    ("synthetic", {**QUICK, "model": "auto", "at_life": [2e6, 1e7], "seed": 7, "unit": "MPa"},
     True),
    ("synthetic", {**QUICK, "fix": {"a1": -4.0}}, False),
    ("synthetic", {**QUICK, "model": "lognormal"}, False),
    ("synthetic", {**QUICK, "standard": ["mean-2sd", "astm-e739", "characteristic"],
                   "slope": "data", "at_life": 1e6}, False),
    ("horizons", {**QUICK, "standard": ["din50100", "mean-2sd"], "at_life": 1e6}, False),
    ("weak", {**QUICK, "design": (0.05, 0.9), "probabilities": [0.05, 0.5], "at_life": 1e6},
     False),
])
def test_dictionary_diagram_and_result_file_are_the_programs(request, program, tmp_path, data,
                                                              options, written):
    path = request.getfixturevalue(data)
    result_file = tmp_path / "run.txt"
    done = program.run(path, *(["-o", result_file] if written else ["--no-result-file"]),
                       "--json", tmp_path / "run.json", "--svg", tmp_path / "run.svg", "-q",
                       *cli_arguments(options))
    assert done.returncode == 0, done.stderr
    document = json.loads((tmp_path / "run.json").read_text())
    text = result_file.read_text() if written else None
    if written:
        result_file.unlink()

    result = sncurve.analyse(str(path), output=str(result_file) if written else None, **options)

    assert result.to_dict() == document
    assert result.svg() == (tmp_path / "run.svg").read_text()
    assert result._repr_svg_() == result.svg()
    # The HTML report carries the same document; a notebook shows it in a frame without scripts.
    report = result.html()
    assert report.startswith("<!DOCTYPE html>")
    embedded = report.split('<script type="application/json" id="sncurve-json">\n')[1]
    assert json.loads(embedded.split("</script>")[0]) == document
    assert result._repr_html_().startswith('<iframe sandbox="" ')
    if written:
        assert result.result_file_text == text == result_file.read_text()
    else:
        assert not result_file.exists()
    # The attributes are the document's figures of the analysed model, by its parameters' names.
    analysed = next(m for m in document["models"] if m["name"] == document["model"])
    assert result.parameters == {k: document["estimate"][k] for k in analysed["parameters"]}
    assert result.standard_errors.keys() == result.parameters.keys()
    assert result.aic == analysed["aic"]
    assert result.log_likelihood == document["estimate"]["log_likelihood"]
    # A design life to quote is never NaN: None where the quoted method gives no bound, with the
    # document's note of why.
    curve = result.design_curve
    assert list(curve["lower"]) == [d["lower"] for d in document["design"]]
    for i, (lower, note) in enumerate(zip(curve["lower"], curve["note"])):
        if lower is None:
            assert note in document["notes"] and note.startswith(f"design[{i}].lower is null: ")
        else:
            assert note is None
    assert len(result.quantiles) == len(document["quantiles"])
    assert result.standards == document.get("standards", [])
    assert [r["name"] for r in result.standards] == options.get("standard", [])


@pytest.mark.parametrize("details", [False, True])
def test_summary_is_the_programs(program, weak, details):
    options = {**QUICK, "at_life": 1e6}
    done = program.run(weak, "--no-result-file", *(["--details"] if details else []),
                       *cli_arguments(options))
    assert done.returncode == 0, done.stderr
    assert repr(sncurve.analyse(weak, details=details, **options)) == done.stdout


def test_search_text_is_the_programs_result_file(program, synthetic, tmp_path):
    done = program.run(synthetic, "-n", 60, "-q", "--design", "none")
    assert done.returncode == 0, done.stderr
    expected = (tmp_path / "synthetic_MinCompare_itMax60.txt").read_text()

    found = sncurve.search(synthetic, iterations=60, output=tmp_path / "again.txt")

    assert found.result_file_text == expected
    assert (tmp_path / "again.txt").read_text() == expected
    best = found.repetitions.iloc[found.best - 1]
    assert best["cost"] == found.costs.min()


@pytest.mark.parametrize("link", ["to a file", "to a new name", "to an open file"])
def test_output_through_a_link_writes_its_target_and_keeps_the_link(synthetic, tmp_path, link):
    """A regular target or a new name is replaced; a file the process has open is written
    through its descriptor's link, as the shell's redirection would be."""
    target = tmp_path / "real.txt"
    held = None
    if link == "to a file":
        target.write_text("old\n")
    if link == "to an open file":
        held = open(target, "w", encoding="ascii")
        os.symlink(f"/proc/self/fd/{held.fileno()}", tmp_path / "out.txt")
    else:
        os.symlink("real.txt", tmp_path / "out.txt")
    try:
        found = sncurve.search(synthetic, iterations=0, output=tmp_path / "out.txt")
    finally:
        if held is not None:
            held.close()
    assert (tmp_path / "out.txt").is_symlink()
    assert target.read_text() == found.result_file_text
    assert sorted(p.name for p in tmp_path.iterdir()) == ["out.txt", "real.txt", "synthetic.txt"]


def without_sources(document: dict) -> dict:
    document["data"]["file"] = None
    return document


def test_din50100_is_the_programs_section(program, synthetic, horizons, tmp_path):
    done = program.run(horizons, "--no-result-file", "-q", "--json", tmp_path / "run.json",
                       *cli_arguments(QUICK))
    assert done.returncode == 0, done.stderr
    section = json.loads((tmp_path / "run.json").read_text())["din50100"]

    result = sncurve.analyse(str(horizons), **QUICK)

    assert result.din50100 == section
    assert section["horizons"]["S_D"] > 0 and section["N_D"] > 0
    # The example's three run-outs stand at its lowest level alone: no horizons.
    assert sncurve.analyse(synthetic, **QUICK).din50100 is None


def test_files_arrays_and_frames_give_one_result(synthetic, tmp_path):
    records = np.loadtxt(synthetic)
    sa, n, flag = records.T
    from_file = without_sources(sncurve.analyse(synthetic, **QUICK).to_dict())
    table = pd.DataFrame({"Specimen": [f"S{i}" for i in range(len(sa))],
                          "Stress amplitude [MPa]": sa, "Cycles to failure": n,
                          # a run-out column reads the other way round
                          "Run-out": np.where(flag == 1, "no", "yes")})
    csv = tmp_path / "tests.csv"
    table.to_csv(csv, index=False)

    inputs = {
        "lists": dict(sa=list(sa), n=list(n), failed=[bool(f) for f in flag]),
        "arrays": dict(sa=sa, n=n, failed=flag),
        "series": dict(sa=pd.Series(sa), n=pd.Series(n), failed=pd.Series(flag == 1)),
        "frame": dict(data=table),
        "csv path": dict(data=csv),
    }
    # A table's header "Stress amplitude [MPa]" names the unit of Sa; nothing else differs.
    from_table = {**from_file, "units": {**from_file["units"], "stress": "MPa"}}
    for name, data in inputs.items():
        expected = from_table if name in ("frame", "csv path") else from_file
        assert without_sources(sncurve.analyse(**data, **QUICK).to_dict()) == expected, name


def test_threads_do_not_change_the_result(synthetic):
    one = sncurve.analyse(synthetic, threads=1, **QUICK)
    two = sncurve.analyse(synthetic, threads=2, **QUICK)
    assert one.to_dict() == two.to_dict()
    assert one.result_file_text == two.result_file_text


def test_errors_raise_the_programs_messages(program, tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("200 1e5 1\n-150 2e5 1\n")
    missing = tmp_path / "missing.txt"
    cases = [
        (ValueError, [bad], dict(data=bad)),
        (OSError, [missing], dict(data=missing)),
        (ValueError, [bad, "--design", "1.5,0.9"], dict(data=bad, design=(1.5, 0.9))),
        (ValueError, [bad, "--model", "gauss"], dict(data=bad, model="gauss")),
        (OSError, [bad.with_name("ok.txt"), "-o", tmp_path / "no" / "run.txt"],
         dict(data=bad.with_name("ok.txt"), output=tmp_path / "no" / "run.txt")),
    ]
    bad.with_name("ok.txt").write_text("200 1e5 1\n150 2e5 1\n")
    for error, args, call in cases:
        # The options the message names are written as the keywords the caller used.
        expected = program.message(*args).replace("--design", "design").replace("--model", "model")
        with pytest.raises(error) as raised:
            sncurve.analyse(**call)
        assert str(raised.value) == expected, args


def test_the_package_has_a_version_and_only_its_own_names(program):
    assert sncurve.__version__ == program.run("--version").stdout.split()[1]
    public = {name for name in dir(sncurve) if not name.startswith("_")}
    assert public == set(sncurve.__all__) - {"__version__"} == {
        "analyse", "compare", "search", "staircase", "Analysis", "Comparison", "Search",
        "Staircase"}


def test_a_path_is_data_whatever_it_starts_with(synthetic, monkeypatch):
    monkeypatch.chdir(synthetic.parent)
    (synthetic.parent / "-x.txt").write_bytes(synthetic.read_bytes())
    assert (sncurve.search("-x.txt", iterations=0).result_file_text
            == sncurve.search(synthetic, iterations=0).result_file_text)
    for name in ("--help", "-n"):
        with pytest.raises(OSError, match="cannot open the data file " + name):
            sncurve.analyse(name)


# Each keyword and its value reach the parser as two items: an empty value is a value and never
# takes the next option, and an empty list is refused rather than read as something else.
@pytest.mark.parametrize("call, error, message", [
    (dict(unit="", life_unit="kc"), None, None),
    (dict(title="", details=True), None, None),
    (dict(title="-starts with a dash"), None, None),
    (dict(at_life=[]), ValueError, "^at_life is empty; give at least one value or leave it out$"),
    (dict(fix={}), ValueError, "^fix is empty; give at least one item or leave it out$"),
    (dict(output=""), ValueError, "^output: the file name is empty$"),
    (dict(title="a\udc80b"), ValueError, "^title: the text holds a character"),
    (dict(model="gauss"), ValueError, "^model: "),
    (dict(probabilities=[0.5, 2]), ValueError, "^probabilities: "),
])
def test_keywords_reach_the_parser_as_given(synthetic, call, error, message):
    options = {"iterations": 0, "bootstrap": 0, **call}
    if error is not None:
        with pytest.raises(error, match=message):
            sncurve.analyse(synthetic, **options)
        return
    result = sncurve.analyse(synthetic, **options)
    if "life_unit" in call:
        assert result.to_dict()["units"] == {"stress": None, "life": "kc"}
    if call.get("title") == "":
        # The default title, and the details asked for after it.
        plain = sncurve.analyse(synthetic, iterations=0, bootstrap=0, details=True)
        assert result.svg() == plain.svg() and repr(result) == repr(plain)
    if call.get("title"):
        assert f'font-weight="bold">{call["title"]}</text>' in result.svg()


@pytest.mark.parametrize("values, kind", [
    (np.array([200 + 1j, 150 + 0j]), "complex numbers"),
    (np.array(["2026-01-01", "2026-01-02"], dtype="datetime64[D]"), "dates or times"),
    (pd.Series(pd.to_datetime(["2026-01-01", "2026-01-02"])), "dates or times"),
])
def test_complex_numbers_and_dates_are_no_data(values, kind):
    with pytest.raises(TypeError, match=f"^sa holds {kind}"):
        sncurve.analyse(sa=values, n=[1e5, 2e5])


def test_every_table_is_a_data_frame(synthetic):
    result = sncurve.analyse(synthetic, iterations=0, bootstrap=0, at_life=[1e6, 1e7])
    strength = result.strength_at_life
    assert isinstance(strength, pd.DataFrame)
    assert list(strength["life"]) == [1e6, 1e6, 1e7, 1e7]
    assert list(strength["curve"]) == ["median", "design"] * 2
    for row, life in zip(result.to_dict()["strength_at_life"], (1e6, 1e7)):
        assert strength[(strength["life"] == life) & (strength["curve"] == "median")]["sa"].item() \
            == row["median"]["sa"]
    for table in (result.models, result.quantiles, result.design_curve):
        assert isinstance(table, pd.DataFrame)
    assert sncurve.analyse(synthetic, iterations=0, bootstrap=0).strength_at_life.empty


def test_data_in_memory_are_checked_as_a_file_is(program, tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("200 1e5 1\n-150 2e5 1\n")
    expected = program.message(bad).replace(str(bad), "<arrays>")
    with pytest.raises(ValueError, match="^" + expected.replace("(", r"\(").replace(")", r"\)")
                       .replace(".", r"\.") + "$"):
        sncurve.analyse(sa=[200, -150], n=[1e5, 2e5], failed=[1, 1])
    with pytest.raises(ValueError, match="no column for N"):
        sncurve.analyse(pd.DataFrame({"Sa": [200.0], "flag": [1]}))
    with pytest.raises(ValueError, match="same length"):
        sncurve.analyse(sa=[200, 150], n=[1e5], failed=[1, 1])


def test_the_search_and_the_bootstrap_let_other_threads_run(synthetic):
    done = threading.Event()

    def analyse():
        # About 0.7 s of processor time with the default options on one thread.
        sncurve.analyse(synthetic, threads=1)
        done.set()

    worker = threading.Thread(target=analyse)
    start = time.perf_counter()
    worker.start()
    last = start
    longest_pause = 0.0
    while not done.is_set():
        now = time.perf_counter()
        longest_pause = max(longest_pause, now - last)
        last = now
    worker.join()
    took = time.perf_counter() - start
    # With the lock held throughout, this thread would stand still while the analysis ran.
    assert took > 0.2
    assert longest_pause < took / 2


# Ten failures at two levels: the random fatigue-limit model's bounds take half a minute there.
TWO_LEVELS = """\
150 2382022.77 1
150 1006170.89 1
150 1248702.52 1
150 1966936.74 1
150 2833269.77 1
250 243507.05 1
250 203903.86 1
250 397385.64 1
250 92844.01 1
250 320115.07 1
"""


def test_ctrl_c_raises_keyboard_interrupt_in_a_long_analysis(tmp_path):
    data = tmp_path / "two_levels.txt"
    data.write_text(TWO_LEVELS)
    script = (
        "import sys\n"
        "import sncurve\n"
        "print('started', flush=True)\n"
        "try:\n"
        f"    sncurve.analyse({str(data)!r}, model='rfl-normal-normal', iterations=50,\n"
        "                    bootstrap=0, threads=1)\n"
        "except KeyboardInterrupt:\n"
        "    sys.exit(3)\n"
        "sys.exit(0)\n")
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(3)
        assert child.poll() is None, "the analysis ended before the signal"
        child.send_signal(signal.SIGINT)
        sent = time.perf_counter()
        child.wait(timeout=30)
        assert time.perf_counter() - sent < 2.0
        assert child.returncode == 3
    finally:
        child.kill()
        child.wait()


def test_staircase_is_the_programs(program, s34mnv, tmp_path):
    done = program.run(s34mnv, "--staircase", "--unit", "MPa", "--json", tmp_path / "s.json",
                       "--svg", tmp_path / "s.svg", "-q")
    assert done.returncode == 0, done.stderr
    result = sncurve.staircase(s34mnv, unit="MPa")
    assert result.to_dict() == json.loads((tmp_path / "s.json").read_text())
    assert result.svg() == (tmp_path / "s.svg").read_text()
    summary = program.run(s34mnv, "--staircase", "--unit", "MPa", "--details")
    assert repr(sncurve.staircase(s34mnv, unit="MPa", details=True)) == summary.stdout
    dixon_mood = result.dixon_mood
    assert dixon_mood["mean"] == pytest.approx(282.0, rel=1e-12)
    assert dixon_mood["sd"] == pytest.approx(10.6, rel=1e-12)
    assert dixon_mood["fallback"] is True

    # A frame in another row order with an order column gives the same evaluation.
    rows = [line.split() for line in s34mnv.read_text().splitlines()]
    frame = pd.DataFrame({"order": range(1, len(rows) + 1),
                          "Sa": [float(r[0]) for r in rows], "N": [float(r[1]) for r in rows],
                          "flag": [int(r[2]) for r in rows]}).iloc[::-1]
    shuffled = sncurve.staircase(frame, unit="MPa")
    assert shuffled.to_dict()["staircase"] == result.to_dict()["staircase"]
