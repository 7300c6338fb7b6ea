#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts the client.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/release -j "$(nproc)"

client=build/release/Rivozor/Rivozor
if [ ! -x "$client" ]; then
  echo "Built. The client has no start window yet, so there is nothing to run."
  exit 0
fi
exec "$client" "$@"
