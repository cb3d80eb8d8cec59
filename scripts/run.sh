#!/usr/bin/env bash
# Installs what is missing, builds and starts the game; headless when no display can be opened.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
mkdir -p "$root/build"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=OFF
exec "$root/build/release/app/quarvel" "$@"
