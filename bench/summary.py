#!/usr/bin/env python3
"""Prints the performance figures beside their goals, read from what `./gx bench` collected.

Usage: bench/summary.py DIR [--markdown]

DIR holds one pair of files per benchmark NAME:
  NAME.json  a Google Benchmark program's --benchmark_out (--benchmark_out_format=json)
  NAME.log   everything the program or script printed

A script (or a program) reports a figure with one line of its own on standard output:

    SUMMARY <key> <value>

key: letters, digits, '_' and '.', naming the figure and its unit (downstream_kbps_per_client);
value: a plain number in that unit. When a key is printed more than once the last line counts.
A Google Benchmark figure is named by program, run name and field instead: real_time or cpu_time
(shown in ms, whatever the run's time unit) or one of the run's counters (meanKmh).
"""

import json
import math
import re
import sys
from pathlib import Path

SUMMARY_LINE = re.compile(r"^SUMMARY\s+([A-Za-z0-9_.]+)\s+(\S+)\s*$")
TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def summary(key):
    return ("summary", key)


def bench(program, run, field="cpu_time"):
    return ("bench", program, run, field)


def first_of(*sources):
    return ("first",) + sources


# figure, source, goal (operator and value, or None when the figure is only reported), unit
FIGURES = [
    ("downstream per client, full room of 16 with traffic", summary("downstream_kbps_per_client"),
     ("<=", 64), "kbit/s"),
    ("remote car pose error at 10% loss, 50 ms away (mean)",
     first_of(bench("net_smooth", "BM_RemoteCarAtTenPercentLoss/50/iterations:1", "pos_mean_cm"),
              summary("pose_error_cm_10pct_loss")), None, "cm"),
    ("4000 players per core at 20 Hz: p99 added latency", summary("p99_ms_4000"), ("<=", 20), "ms"),
    ("4000 players per core at 20 Hz: messages lost", summary("lost_4000"), ("==", 0), ""),
    ("1000 players per core at 20 Hz: p99 added latency", summary("p99_ms_1000"), ("<=", 2), "ms"),
    ("City headless frame, 1 player car + 30 traffic", bench("city_scene", "BM_CityHeadlessFrame/1"), None, "ms"),
    ("City headless frame, 16 player cars + 30 traffic", bench("city_scene", "BM_CityHeadlessFrame/16"), None,
     "ms"),
    ("City headless frame, 64 player cars + 30 traffic", bench("city_scene", "BM_CityHeadlessFrame/64"),
     ("<=", 0.5), "ms"),
    # The frame only counts while the cars really drive their loop.
    ("City 64 player cars: mean speed", bench("city_scene", "BM_CityHeadlessFrame/64", "meanKmh"), (">=", 15),
     "km/h"),
]

OPERATORS = {"<=": lambda a, b: a <= b, ">=": lambda a, b: a >= b, "==": lambda a, b: a == b}


def read_summaries(directory):
    values = {}
    for log in sorted(directory.glob("*.log")):
        for line in log.read_text(errors="replace").splitlines():
            match = SUMMARY_LINE.match(line.strip())
            if not match:
                continue
            try:
                values[match.group(1)] = float(match.group(2))
            except ValueError:
                print(f"summary: {log.name}: not a number in \"{line.strip()}\"", file=sys.stderr)
    return values


_runs = {}


def read_bench(directory, program):
    key = (directory, program)
    if key not in _runs:
        path = directory / f"{program}.json"
        runs = {}
        if path.exists():
            try:
                for run in json.loads(path.read_text()).get("benchmarks", []):
                    # Repetitions: the median stands for the run; otherwise the run itself.
                    name = run.get("run_name", run.get("name"))
                    if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                        continue
                    if run.get("error_occurred"):
                        continue
                    if name not in runs or run.get("aggregate_name") == "median":
                        runs[name] = run
            except (ValueError, AttributeError) as e:
                print(f"summary: {path.name}: {e}", file=sys.stderr)
        _runs[key] = runs
    return _runs[key]


def measure(directory, source, summaries):
    if source[0] == "first":
        for alternative in source[1:]:
            value = measure(directory, alternative, summaries)
            if value is not None:
                return value
        return None
    if source[0] == "summary":
        return summaries.get(source[1])
    _, program, run_name, field = source
    run = read_bench(directory, program).get(run_name)
    if run is None or field not in run:
        return None
    value = float(run[field])
    if field in ("real_time", "cpu_time"):
        value *= TO_MS.get(run.get("time_unit", "ns"), 1e-6)
    return value


def number(value):
    if value is None or math.isnan(value):
        return "not run"
    if value == int(value) and abs(value) < 1e6:
        return str(int(value))
    return f"{value:.3g}" if abs(value) < 1 else f"{value:.1f}"


def rows(directory):
    summaries = read_summaries(directory)
    for figure, source, goal, unit in FIGURES:
        value = measure(directory, source, summaries)
        shown = number(value) + (f" {unit}" if value is not None and unit else "")
        if goal is None:
            yield figure, shown, "reported", "-"
            continue
        op, target = goal
        target_text = f"{op} {number(target)}" + (f" {unit}" if unit else "")
        met = "-" if value is None else ("yes" if OPERATORS[op](value, target) else "NO")
        yield figure, shown, target_text, met


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    directory = Path(argv[1])
    table = [("figure", "measured", "goal", "met")] + list(rows(directory))
    if "--markdown" in argv:
        print("| " + " | ".join(table[0]) + " |")
        print("|---|---|---|---|")
        for row in table[1:]:
            print("| " + " | ".join(row) + " |")
        return 0
    widths = [max(len(row[i]) for row in table) for i in range(4)]
    for k, row in enumerate(table):
        print(" | ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
        if k == 0:
            print("-+-".join("-" * w for w in widths))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
