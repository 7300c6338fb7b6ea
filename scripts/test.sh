#!/usr/bin/env bash
# Installs what is missing, builds the sanitized test configuration, runs every test,
# then runs each fuzz target on its seed corpus for a short time.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-10}

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DRIVOZOR_SANITIZE=ON -DRIVOZOR_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 120 --no-tests=error

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRIVOZOR_FUZZ=ON -DRIVOZOR_WERROR=ON
cmake --build build/fuzz -j "$jobs"

failed=0
ran=0
mkdir -p build/fuzz/artifacts
while read -r binary corpus; do
  [ -n "$binary" ] || continue
  work=$(mktemp -d)
  name=$(basename "$binary")
  # New inputs go to a scratch folder; the checked-in seeds stay as they are.
  if "$binary" -max_total_time="$fuzz_seconds" -print_final_stats=0 \
       -artifact_prefix="build/fuzz/artifacts/$name-" "$work" "$corpus" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: ok (${fuzz_seconds}s)"
  else
    echo "fuzz $name: FAILED"; tail -n 40 "build/fuzz/$name.log"; failed=$((failed + 1))
  fi
  ran=$((ran + 1))
  rm -rf "$work"
done < build/fuzz/fuzzers.list
echo "fuzz targets: $ran run, $failed failed"
[ "$failed" -eq 0 ]
