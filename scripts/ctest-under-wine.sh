#!/usr/bin/env bash
# Runs ctest with one persistent wineserver for the whole run, so that each test starts
# quickly. Wine's background services start first with their output going nowhere: they
# would otherwise inherit the first test's output pipe and hold it open.
set -euo pipefail
build=$1
# Wine has no timeout.exe, which the self-deletion commands rely on: the prefix gets ours.
if [ -f "$build/tests/tools/timeout.exe" ]; then
    cp "$build/tests/tools/timeout.exe" "$WINEPREFIX/drive_c/windows/system32/timeout.exe"
fi
# A small drive T: for the full-disk test: a 4 MB tmpfs (mounting needs root; without it the
# test skips). Several worktrees may run at once, so each build folder mounts its own.
small_drive=$build/small-drive
mkdir -p "$small_drive"
if mountpoint -q "$small_drive" || mount -t tmpfs -o size=4m fetchora-small "$small_drive" 2>/dev/null; then
    ln -sfn "$small_drive" "$WINEPREFIX/dosdevices/t:"
else
    rm -f "$WINEPREFIX/dosdevices/t:"
fi
wineserver -p
trap 'wineserver -k 2>/dev/null || true; umount "$small_drive" 2>/dev/null || true' EXIT
wine cmd /c exit >/dev/null 2>&1 </dev/null
# The desktop process and the COM service start on first use; a test that started them would
# wait for ever on its output pipe, which they inherit.
wine rundll32.exe >/dev/null 2>&1 </dev/null
# Under load Wine now and then ends a test process before it has written a line (seen as a
# failure in 0.01 s with no output). Only such a test runs once more, named in the output: a
# test prints its first line before any of its own code runs, so a test that failed after
# printing, timed out or did not run is a real failure and fails the run, as does a rerun.
results=$build/Testing/Temporary/FetchoraResults.xml
summary=$build/Testing/Temporary/FetchoraSummary.txt
mkdir -p "$build/Testing/Temporary"
rm -f "$results"
status=0
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --output-junit "$results" ${FETCHORA_CTEST_ARGS:-} |
    tee "$summary" || status=$?
if [ "$status" -eq 0 ] || [ ! -f "$results" ]; then
    exit "$status"
fi
# The names of the failed tests without output; none, and a non-zero exit, when any other failed.
silent=$(python3 - "$results" "$summary" <<'PY'
import re, sys, xml.etree.ElementTree as tree
# ctest's closing list of failed tests: "  12 - Name (Failed)", the reason in brackets.
reasons = {}
listed = False
for line in open(sys.argv[2], encoding="utf-8", errors="replace"):
    found = re.match(r"\s+\d+ - (.+) \(([^()]*)\)\s*$", line)
    if listed and found:
        reasons[found.group(1)] = found.group(2)
    elif line.startswith("The following tests FAILED:"):
        listed = True
    else:
        listed = False
outputs = {case.get("name"): (case.findtext("system-out") or "").strip()
           for case in tree.parse(sys.argv[1]).getroot().iter("testcase")}
silent = [name for name, reason in reasons.items()
          if reason not in ("Timeout", "Not Run") and name in outputs and not outputs[name]]
if not reasons or len(silent) < len(reasons):
    sys.exit(1)
print("\n".join(silent))
PY
) || exit "$status"
while IFS= read -r name; do
    echo "rerun: $name"
done <<<"$silent"
pattern="^($(sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$silent" | paste -sd '|'))\$"
ctest --test-dir "$build" --output-on-failure -R "$pattern"
