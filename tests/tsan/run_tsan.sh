#!/bin/sh
# Builds the core tests that run the parallel paths with ThreadSanitizer (the
# project in this folder, in a build folder of its own that later runs update)
# and runs them; a data race fails the test.
#   run_tsan.sh <source dir> <work dir> <cmake> <ctest> <generator> <version major> <minor> <revision>
# Exit 77 (test skipped) when the compiler cannot build or run a program with
# -fsanitize=thread.
set -eu
SRC=$1
WORK=$2
CMAKE=$3
CTEST=$4
GEN=$5
CXX=${KN_TSAN_CXX:-c++}
mkdir -p "$WORK"
LOG="$WORK/probe.log"
printf '#include <thread>\nint main() { int x = 0; std::thread t([&] { x = 1; }); t.join(); return x - 1; }\n' >"$WORK/probe.cpp"
if ! "$CXX" -std=c++20 -fsanitize=thread "$WORK/probe.cpp" -o "$WORK/probe" >"$LOG" 2>&1; then
  echo "$CXX cannot build with -fsanitize=thread (see $LOG): ThreadSanitizer test skipped"
  exit 77
fi
# The ThreadSanitizer of older compilers cannot map its shadow memory under
# the stronger address randomization of newer kernels (vm.mmap_rnd_bits above
# 28): such programs then run with randomization turned off.
RUN=
if ! "$WORK/probe" >>"$LOG" 2>&1; then
  if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R "$WORK/probe" >>"$LOG" 2>&1; then
    RUN="setarch $(uname -m) -R"
    echo "ThreadSanitizer runs only without address randomization here: running the tests under $RUN"
  else
    echo "ThreadSanitizer programs do not run on this machine (vm.mmap_rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo '?');" \
      "see $LOG): ThreadSanitizer test skipped"
    exit 77
  fi
fi
"$CMAKE" -S "$SRC/tests/tsan" -B "$WORK/build" -G "$GEN" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_COMPILER="$CXX" \
  -DKN_SOURCE_DIR="$SRC" -DKN_VERSION_MAJOR="$6" -DKN_VERSION_MINOR="$7" -DKN_VERSION_REVISION="$8" >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; exit 1; }
"$CMAKE" --build "$WORK/build" -j 4
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$WORK/build"
exec $RUN "$CTEST" --output-on-failure -j 4
