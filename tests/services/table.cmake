# The storage engine's tests on their own (the same sources test_services runs), for
# building while the rest of the services layer is in flux. Not registered with CTest,
# so nothing runs twice.
file(GLOB table_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/table/*.cpp)
add_executable(test_table EXCLUDE_FROM_ALL ${table_test_srcs})
target_link_libraries(test_table PRIVATE reelix_services reelix_testing GTest::gtest_main)
