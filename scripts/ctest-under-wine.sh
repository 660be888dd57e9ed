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
# A test that fails runs once more: under load Wine now and then ends a test process before it
# has written a line (seen as a failure in 0.01 s with no output). A real fault fails both times,
# and the first failure stays in the log. Arguments with a --repeat of their own replace it.
repeat=(--repeat until-pass:2)
case " ${FETCHORA_CTEST_ARGS:-} " in *" --repeat "*) repeat=() ;; esac
# shellcheck disable=SC2086
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${repeat[@]}" ${FETCHORA_CTEST_ARGS:-}
