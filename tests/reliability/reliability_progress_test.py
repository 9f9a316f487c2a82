#!/usr/bin/env python3
"""scripts/reliability's progress: each test is shown as it starts and as it ends, while the
suite runs, with the lines a long test prints about itself.

Usage: reliability_progress_test.py ROOT [EMULATOR] TEST_BINARY
"""
import re
import subprocess
import sys

# The test program, after the emulator that runs it in a cross build.
ROOT, BINARY = sys.argv[1], sys.argv[2:]
FILTER = [sys.executable, f"{ROOT}/scripts/test-progress", "reliability"]


def live_lines_come_at_once(failures):
    """Each line the tests print is shown before the next one comes, not when the run ends."""
    shown = subprocess.Popen(FILTER, stdin=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
    steps = [
        ("[==========] Running 2 tests from 1 test suite.\n", None),
        ("[ RUN      ] SaveReliabilityTest.Killed\n", "reliability: [1/2] SaveReliabilityTest.Killed ..."),
        ("progress: 100 of 1000 kill rounds\n", "reliability:     100 of 1000 kill rounds"),
        ("[       OK ] SaveReliabilityTest.Killed (84213 ms)\n", "reliability: [1/2] SaveReliabilityTest.Killed ok (84.2 s)"),
        ("[ RUN      ] FailingBackEndTest.Slow/Every500\n", "reliability: [2/2] FailingBackEndTest.Slow/Every500 ..."),
        ("[  FAILED  ] FailingBackEndTest.Slow/Every500, where GetParam() = 500 (1500 ms)\n",
         "reliability: [2/2] FailingBackEndTest.Slow/Every500 FAILED (1.5 s)"),
        # The summary at the end names the failure again, without a time: not a test of its own.
        ("[  FAILED  ] FailingBackEndTest.Slow/Every500, where GetParam() = 500\n", None),
    ]
    for text, expected in steps:
        shown.stdin.write(text)
        shown.stdin.flush()
        if expected is not None:
            line = shown.stderr.readline().rstrip("\n")
            if line != expected:
                failures.append(f"after {text!r} the progress showed {line!r}, not {expected!r}")
    shown.stdin.close()
    rest = shown.stderr.read()
    if shown.wait(timeout=30) != 0 or not re.fullmatch(r"reliability: done in \d+ s\n", rest):
        failures.append(f"the end of the progress was {rest!r}")


def a_real_run_is_shown_test_by_test(failures):
    tests = subprocess.run([*BINARY, "--gtest_filter=FramePacerTest.*"], capture_output=True, text=True, timeout=120)
    shown = subprocess.run(FILTER, input=tests.stdout, capture_output=True, text=True, timeout=30)
    lines = shown.stderr.splitlines()
    started = [line for line in lines if re.fullmatch(r"reliability: \[\d+/\d+\] FramePacerTest\.\w+ \.\.\.", line)]
    ended = [line for line in lines if re.fullmatch(r"reliability: \[\d+/\d+\] FramePacerTest\.\w+ ok \(\d+\.\d s\)", line)]
    if tests.returncode != 0 or not started or len(started) != len(ended) or len(lines) != 2 * len(started) + 1:
        failures.append("a real run was shown as:\n" + shown.stderr)


def main():
    failures = []
    live_lines_come_at_once(failures)
    a_real_run_is_shown_test_by_test(failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
