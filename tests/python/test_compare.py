"""sncurve.compare() gives what the command line gives for the same groups and options."""

import json

import pandas as pd
import pytest

import sncurve

BASE = "400 2.1e4 1\n400 3.5e4 1\n300 1.2e5 1\n300 2.6e5 1\n250 6.0e5 1\n250 1.1e6 1\n" \
       "200 4.0e6 1\n200 1.0e7 0\n"
PEENED = "400 7.0e4 1\n400 9.9e4 1\n300 3.1e5 1\n300 8.8e5 1\n250 2.2e6 1\n250 3.0e6 1\n" \
         "200 1.0e7 0\n200 1.0e7 0\n"


@pytest.fixture
def groups(tmp_path):
    base = tmp_path / "base.txt"
    peened = tmp_path / "peened.txt"
    base.write_text(BASE)
    peened.write_text(PEENED)
    return base, peened


def test_files_and_a_frame_give_the_programs_document(groups, program, tmp_path):
    base, peened = groups
    out = tmp_path / "cli.json"
    assert program.run(base, peened, "--reference", "peened", "--json", out, "-q").returncode == 0
    from_files = sncurve.compare(base, peened, reference="peened")
    assert from_files.to_dict() == json.loads(out.read_text())

    rows = [dict(zip(("Sa", "N", "flag"), map(float, line.split())), treatment=name)
            for name, text in (("base", BASE), ("peened", PEENED))
            for line in text.splitlines()]
    from_frame = sncurve.compare(pd.DataFrame(rows), group="treatment", reference="peened")
    assert from_frame.to_dict() == from_files.to_dict()

    tests = from_files.tests
    assert list(tests["test"][:4]) == ["same_scatter", "same_slope", "same_position",
                                      "all_at_once"]
    factors = from_files.factors
    assert list(factors["group"]) == ["base", "base"]
    assert (factors["life_profile_lower"] < factors["life"]).all()
    assert (factors["life"] < factors["life_profile_upper"]).all()
    assert "Life factor base / peened" in repr(from_files)
    assert set(from_files.use) == {"weibull", "lognormal"}


@pytest.mark.parametrize("arguments, options, message", [
    (("base",), {}, "two groups at least"),
    (("base", "peened"), {"reference": "x"}, "names no group"),
    (("base", "peened"), {"model": "rfl-normal-normal"}, "lines"),
])
def test_bad_groups_raise_the_programs_message(groups, arguments, options, message):
    paths = {"base": groups[0], "peened": groups[1]}
    with pytest.raises(ValueError, match=message):
        sncurve.compare(*[paths[a] for a in arguments], **options)


def test_at_life_gives_each_groups_and_the_pools_strength(groups):
    base, peened = groups
    result = sncurve.compare(base, peened, model="lognormal", at_life=1e6, design=(0.1, 0.9))
    designs = result.designs
    assert list(designs["group"][:2]) == ["base", "peened"]
    assert list(designs["pooled"]) == [False, False, True]
    assert (designs["design_c"] < designs["quantile_c"]).all()
    strengths = result.strengths
    assert list(strengths["life"]) == [1e6] * 3
    assert (strengths["design_lower"] < strengths["design_sa"]).all()
    assert (strengths["design_sa"] < strengths["median_sa"]).all()
    factors = result.factors
    assert (factors["strength_profile_lower"] < factors["strength"]).all()
    assert (factors["strength"] < factors["strength_profile_upper"]).all()
    assert sncurve.compare(base, peened, design=False).strengths.empty
