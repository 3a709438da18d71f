# The core tests that run pieces on threads (the index build, the datasheet-file
# check, the compress, the runners themselves), built with ThreadSanitizer by
# run_tsan.sh as a project of its own in the build tree and run; a data race
# fails the test. Skipped where the compiler cannot build or run such programs.
add_test(NAME tsan.parallel
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tsan/run_tsan.sh ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/tsan
    ${CMAKE_COMMAND} ${CMAKE_CTEST_COMMAND} ${CMAKE_GENERATOR}
    ${KN_VERSION_MAJOR} ${KN_VERSION_MINOR} ${KN_VERSION_REVISION})
set_tests_properties(tsan.parallel PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS tsan)
