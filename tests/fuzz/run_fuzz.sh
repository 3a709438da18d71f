#!/bin/sh
# Builds the datasheet and web-reply fuzz target with libFuzzer, AddressSanitizer and UBSan and
# runs it over a copy of the committed seed corpus, to which the hand-held file
# fixtures are added behind their selector bytes (see datasheet_fuzz.cpp).
#   run_fuzz.sh <source dir> <work dir> <seconds>
# Exit 77 (test skipped) when clang++ or its fuzzer runtime is missing.
set -eu
SRC=$1
WORK=$2
SECS=${3:-30}
CXX=${KN_FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null 2>&1; then
  echo "clang++ not found: fuzz test skipped"
  exit 77
fi
mkdir -p "$WORK"
BIN="$WORK/datasheet_fuzz"
# The GPX reader uses QtCore's XML reader.
QT_CORE_FLAGS=$(pkg-config --cflags --libs Qt6Core)
if ! "$CXX" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -DKN_VERSION_MAJOR=1 -DKN_VERSION_MINOR=0 -DKN_VERSION_REVISION=0 \
    -DKN_SUPPORT_DIR_DEFAULT="\"$SRC/support\"" \
    -I"$SRC/src" "$SRC/tests/fuzz/datasheet_fuzz.cpp" \
    "$SRC"/src/common/*.cpp "$SRC"/src/datasheet/*.cpp "$SRC"/src/geodesy/*.cpp \
    "$SRC"/src/handheld/*.cpp "$SRC"/src/webimport/*.cpp $QT_CORE_FLAGS \
    -o "$BIN"; then
  # A missing fuzzer runtime is a machine without the tools, not a fault.
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long){return 0;}' |
      "$CXX" -x c++ -fsanitize=fuzzer - -o "$WORK/probe" >/dev/null 2>&1; then
    echo "libFuzzer runtime not available: fuzz test skipped"
    exit 77
  fi
  exit 1
fi
CORPUS="$WORK/corpus"
rm -rf "$CORPUS"
mkdir -p "$CORPUS"
cp "$SRC"/tests/fuzz/corpus/* "$CORPUS"/
# Hand-held file seeds: the selector byte, then the fixture (for delimited
# text also the delimiter and two option bytes).
HH="$SRC/tests/fixtures/handheld"
for f in "$HH"/*.gpx; do { printf '\361'; cat "$f"; } >"$CORPUS/hh_gpx_$(basename "$f")"; done
{ printf '\362'; cat "$HH/garmin_export.txt"; } >"$CORPUS/hh_garmin"
{ printf '\363,\002\000'; cat "$HH/field_delimited.txt"; } >"$CORPUS/hh_delimited"
{ printf '\363,\012\021'; cat "$HH/field_delimited.txt"; } >"$CORPUS/hh_delimited_ll"
{ printf '\364'; cat "$HH/positions.dat"; } >"$CORPUS/hh_positions"
cd "$WORK"
export KN_SUPPORT_DIR="$SRC/support"
# A fixed seed by default, so that a run in CI explores what a longer run with
# the same seed already explored; KN_FUZZ_SEED=0 picks a new one each run.
# libFuzzer reports a crash with exit code 77 unless told otherwise, which
# CTest would take for the "skipped" of a machine without the tools.
# The target's work files go to a folder of this run, removed when it ends
# (a timed libFuzzer run exits without the target's own clean-up).
SHM=/dev/shm
[ -d "$SHM" ] && [ -w "$SHM" ] || SHM=${TMPDIR:-/tmp}
KN_FUZZ_TMP=$(mktemp -d "$SHM/kn_fuzz.XXXXXX")
export KN_FUZZ_TMP
trap 'rm -rf "$KN_FUZZ_TMP"' EXIT
set +e
"$BIN" -seed="${KN_FUZZ_SEED:-1}" -max_total_time="$SECS" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -error_exitcode=1 -timeout_exitcode=1 \
  -print_final_stats=1 "$CORPUS"
exit $?
