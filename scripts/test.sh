#!/usr/bin/env bash
# Installs what is needed, builds Zentak twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test in both builds.
# The desktop tests start their own virtual displays and window managers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTAK_BUILD_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZENTAK_SANITIZE=ON -DZENTAK_BUILD_TESTS=ON -DZENTAK_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"

# Qt's and Xlib's own caches are still held at exit; the leak check is for our code.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== tests (plain build)"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300 || status=1
echo "== tests (sanitizer build)"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 600 || status=1
exit $status
