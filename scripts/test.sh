#!/usr/bin/env bash
# Builds and runs every test: the normal build, the ASan+UBSan build, and a build of
# the core libraries alone (which must not need Qt).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S "$top" -B "$top/$dir" -G Ninja "$@"
  cmake --build "$top/$dir" -j "$jobs"
  ctest --test-dir "$top/$dir" --output-on-failure -j "$jobs"
}

echo "== normal build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== address and undefined-behaviour sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON

echo "== core libraries without Qt"
cmake -S "$top" -B "$top/build-core" -G Ninja -DVANTOR_CORE_ONLY=ON -DVANTOR_BENCH=OFF \
  -DVANTOR_TESTS=OFF -DCMAKE_FIND_PACKAGE_DISABLE_Qt6=ON
cmake --build "$top/build-core" -j "$jobs"

echo "all tests passed"
