# Tests of the sample-transfer tool, and of interoperation with GDAL's
# command-line tools (skipped where gdalinfo is missing, except under CI).

add_executable(tools_tests
  sample_transfer_test.cpp
  gdal_interop_test.cpp
)
target_link_libraries(tools_tests PRIVATE kelvador_sample kelvador_test_support GTest::gtest_main)
add_dependencies(tools_tests make_sample ddfdump)
if(TARGET kelvador)
  add_dependencies(tools_tests kelvador)
endif()
gtest_discover_tests(tools_tests DISCOVERY_TIMEOUT 60)
