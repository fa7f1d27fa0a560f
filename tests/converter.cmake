# The converter's tests: units of the driver and the DEM writer, and end-to-end
# runs of build/kelvador on transfers the tests write themselves.

add_library(kelvador_fixture STATIC kelvador_fixture.cpp)
target_include_directories(kelvador_fixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kelvador_fixture PUBLIC kelvador_test_support kelvador_ddf_writer GTest::gtest)

add_executable(kelvador_end_to_end_tests
  kelvador_conversion_test.cpp
  kelvador_command_line_test.cpp
  kelvador_modules_test.cpp
  kelvador_profiles_test.cpp
  kelvador_write_errors_test.cpp
  kelvador_1107_test.cpp
)
target_link_libraries(kelvador_end_to_end_tests PRIVATE kelvador_fixture GTest::gtest_main)
add_dependencies(kelvador_end_to_end_tests kelvador)
gtest_discover_tests(kelvador_end_to_end_tests DISCOVERY_TIMEOUT 60)

add_executable(converter_unit_tests
  driver_decimal_conversions_test.cpp
  driver_cell_store_test.cpp
  dem_record_buffer_test.cpp
  dem_grid_origin_test.cpp
  dem_cell_store_reader_test.cpp
)
target_link_libraries(converter_unit_tests PRIVATE kelvador_dem kelvador_transfer GTest::gtest_main)
gtest_discover_tests(converter_unit_tests DISCOVERY_TIMEOUT 60)
