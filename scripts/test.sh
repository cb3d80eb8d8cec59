#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then every test again under the
# address and undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
mkdir -p "$root/build"
jobs="$(nproc)"
"$root/scripts/build.sh" "$root/build/test"
(cd "$root/build/test" && ctest --output-on-failure -j"$jobs" --timeout 300)
"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BENCH=OFF
(cd "$root/build/asan" && ctest --output-on-failure -j"$jobs" --timeout 300)
