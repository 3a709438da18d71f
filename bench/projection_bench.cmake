# The projection benchmark compares with PROJ's C API; only it links libproj.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KN_PROJ REQUIRED IMPORTED_TARGET proj)
target_link_libraries(projection_bench PRIVATE PkgConfig::KN_PROJ)
