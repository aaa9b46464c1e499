#!/usr/bin/env bash
# Builds and runs every test: the normal build, the ASan+UBSan build, a build of the
# core libraries alone (which must not need Qt), and a short fuzzing run of every file
# format's loader.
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

echo "== the window on a real X server (Xvfb)"
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$top/build/bin/vantor_tests_gui"
echo "-- the program itself on the demonstration recording"
"$top/scripts/screenshot.sh" "" "$top/build/vantor-screenshot.png"

echo "== core libraries without Qt"
cmake -S "$top" -B "$top/build-core" -G Ninja -DVANTOR_CORE_ONLY=ON -DVANTOR_BENCH=OFF \
  -DVANTOR_TESTS=OFF -DCMAKE_FIND_PACKAGE_DISABLE_Qt6=ON
cmake --build "$top/build-core" -j "$jobs"

echo "== fuzzing every file format under the sanitizers"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTOR_FUZZ=ON -DVANTOR_CORE_ONLY=ON -DVANTOR_TESTS=OFF
cmake --build "$top/build-fuzz" -j "$jobs"
fuzz_work="$top/build-fuzz/fuzz-run"
rm -rf "$fuzz_work"
"$top/build-fuzz/bin/fuzz_seeds" "$fuzz_work/corpus"
for target in fuzz_recording fuzz_sensor_list fuzz_unit_list fuzz_alarm_list fuzz_recorder_import; do
  corpus="$fuzz_work/corpus/$target"
  if [ -d "$top/fuzz/corpus/$target" ]; then cp "$top/fuzz/corpus/$target"/* "$corpus"/; fi
  echo "-- $target"
  # A crash, a sanitizer report, a leak, a slow unit or too much memory stops the
  # target with a non-zero status and leaves the input in $fuzz_work.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$top/build-fuzz/bin/$target" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz_work/$target-" "$corpus" \
    > "$fuzz_work/$target.log" 2>&1 || { tail -n 60 "$fuzz_work/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$fuzz_work/$target.log" || true
done

echo "all tests passed"
