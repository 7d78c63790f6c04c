# The storage engine's tests on their own (the same sources test_services runs), for
# building while the rest of the services layer is in flux. Not registered with CTest,
# so nothing runs twice.
file(GLOB table_test_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/table/*.cpp)
add_executable(test_table EXCLUDE_FROM_ALL ${table_test_srcs})
target_link_libraries(test_table PRIVATE reelix_services reelix_testing GTest::gtest_main)

# The Python that sees Debian's python3-dbf and python3-dbfread (a python3 earlier on
# PATH, such as a pyenv shim, may not).
find_program(REELIX_PEER_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT REELIX_PEER_PYTHON)
  find_program(REELIX_PEER_PYTHON NAMES python3)
endif()
foreach(target test_services test_table)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
  endif()
endforeach()
target_compile_definitions(test_table PRIVATE REELIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
