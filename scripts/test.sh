#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test configuration with clang (the fuzz
# targets beside the tests, on the same compiled libraries), runs every test, then runs each
# fuzz target on its seed corpus for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=${JOBS:-$(nproc)}
fuzz_seconds=${FUZZ_SECONDS:-10}

CC=clang CXX=clang++ cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DRIVOZOR_SANITIZE=ON -DRIVOZOR_FUZZ=ON -DRIVOZOR_WERROR=ON -DRIVOZOR_LINE_TABLES_ONLY=ON
cmake --build build/test -j "$jobs"
# The long tests wait on a program, a display or a lab for a third of their time: two tests a
# processor keep the processors busy. A test's waits are bounded by its progress, not by a
# machine of its own.
ctest --test-dir build/test -j "$((2 * jobs))" --output-on-failure --timeout 120 --no-tests=error

runs=build/test/fuzz-runs
mkdir -p "$runs/artifacts" "$runs/logs"
# Each target runs on its own core, in a home of its own as every test does: new inputs go to a
# scratch folder, the checked-in seeds stay as they are. The files a target writes for its readers
# go to a temporary folder of the run's own, removed with the scratch folder.
run_fuzzer() {
  local binary=$1 corpus=$2 name work
  name=$(basename "$binary")
  work=$(mktemp -d)
  mkdir "$work/inputs" "$work/tmp"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TMPDIR=$work/tmp tests/harness/own-home.sh "$binary" \
    -max_total_time="$fuzz_seconds" -print_final_stats=0 -artifact_prefix="$runs/artifacts/$name-" "$work/inputs" \
    "$corpus" >"$runs/logs/$name.log" 2>&1
  local rc=$?
  rm -rf "$work"
  return $rc
}

pids=()
names=()
while read -r binary corpus; do
  [ -n "$binary" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_fuzzer "$binary" "$corpus" &
  pids+=($!)
  names+=("$(basename "$binary")")
done < build/test/fuzzers.list

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok (${fuzz_seconds}s)"
  else
    echo "fuzz ${names[$i]}: FAILED"; tail -n 40 "$runs/logs/${names[$i]}.log"; failed=$((failed + 1))
  fi
done
echo "fuzz: $((${#pids[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
