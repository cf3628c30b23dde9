#!/usr/bin/env bash
# Runs every end-to-end group RUNS times in a row against the built app, by hand (not part of
# `make test`), and tells per run which groups failed, how often the interface's web process
# died unasked (the web_process group kills one on purpose and is not counted), and how many
# segfaults the kernel logged meanwhile.
#   scripts/e2e-repeat.sh RUNS OUT_FOLDER      (after a build; BUILD names another build tree)
# The app's own server always takes port 3306, so one run at a time per machine, or each in a
# network namespace of its own (as root: unshare -nm, then `ip link set lo up` and a private /tmp).
set -uo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: $0 RUNS OUT_FOLDER" >&2; exit 2; }
runs=$1
out=$(realpath -m "$2")
build=$(realpath "${BUILD:-build}")
mkdir -p "$out"

# The connection group needs the test run's private MariaDB, as under ctest.
info="$out/test-mariadb/info"
"$build/tests/support/korvel_test_mariadb" start "$info" >"$out/test-mariadb.log" 2>&1 || {
  echo "the private MariaDB did not start (see $out/test-mariadb.log)" >&2
  exit 1
}
trap '"$build/tests/support/korvel_test_mariadb" stop "$info" >>"$out/test-mariadb.log" 2>&1' EXIT

# The kernel names the crashing thread, and WebKit's painting threads have names of their own.
segfaults() { dmesg 2>/dev/null | grep -ci 'segfault' || true; }
total_failed=0
total_ends=0
for run in $(seq 1 "$runs"); do
  folder="$out/run-$run"
  mkdir -p "$folder"
  before=$(segfaults)
  failed=()
  for group in tests/e2e/flows/*.test.js; do
    name=$(basename "$group" .test.js)
    KORVEL_APP="$build/src/korvel" KORVEL_E2E_OUT="$folder" KORVEL_TEST_DB_INFO="$info" \
      timeout 900 node --test "$group" >"$folder/$name.tap" 2>&1 || failed+=("$name")
  done
  ends=0
  for log in "$folder"/*/app.log; do
    [ "$log" = "$folder/web_process/app.log" ] || ends=$((ends + $(grep -c "web process ended" "$log")))
  done
  echo "run $run: ${#failed[@]} failed group(s) ${failed[*]:-}; web process died ${ends} time(s); kernel segfault lines: $(($(segfaults) - before))"
  total_failed=$((total_failed + ${#failed[@]}))
  total_ends=$((total_ends + ends))
done
echo "all $runs runs: $total_failed failed group run(s); web process died $total_ends time(s)"
