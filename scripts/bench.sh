#!/usr/bin/env bash
# Sets up, builds an optimised program with its benchmarks and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target picture-bench
build/picture-bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true "$@"
