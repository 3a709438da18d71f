# The plot benchmark draws with the real plot window on the offscreen platform.
target_link_libraries(plot_bench PRIVATE kn_ui)
if(KN_BUILD_TESTS)
  set_tests_properties(bench.plot_bench PROPERTIES ENVIRONMENT "KN_BENCH_QUICK=1;QT_QPA_PLATFORM=offscreen")
endif()
