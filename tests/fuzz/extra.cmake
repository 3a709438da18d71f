# The datasheet fuzz target (datasheet texts, and the web service's replies
# read by the web updates), built with clang++ (libFuzzer, ASan, UBSan) by its
# script and run for 30 seconds over a copy of the seed corpus. Skipped where
# clang++ is missing.
add_test(NAME fuzz.datasheet
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run_fuzz.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/fuzz 30)
set_tests_properties(fuzz.datasheet PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS fuzz)
