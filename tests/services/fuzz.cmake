# Bounded runs of the file parsers' fuzz targets (fuzz/): built once with clang, then
# each target, side by side, replays its kept seeds and what earlier runs found and
# fuzzes on for REELIX_FUZZ_SECONDS. A short run keeps ./test quick; .ci/run gives each
# target a longer one. A crash fails the test and leaves its input in build/fuzz/findings/.
set(REELIX_FUZZ_SECONDS 5 CACHE STRING "Seconds each fuzz target runs in the tests")
file(GLOB fuzz_targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
add_test(NAME Fuzz.Build COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run 0)
set_tests_properties(Fuzz.Build PROPERTIES FIXTURES_SETUP fuzz_build TIMEOUT 600 LABELS fuzz)
foreach(source ${fuzz_targets})
  get_filename_component(target ${source} NAME_WE)
  add_test(NAME Fuzz.${target} COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run ${REELIX_FUZZ_SECONDS} ${target})
  set_tests_properties(Fuzz.${target} PROPERTIES FIXTURES_REQUIRED fuzz_build
    ENVIRONMENT REELIX_FUZZ_BUILT=1 TIMEOUT 900 LABELS fuzz)
endforeach()
