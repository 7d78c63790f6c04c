# Real-terminal tests: a probe program on the terminal platform, run on a pty and read
# back through libvterm by the shared PtyTerminal harness.
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
target_link_libraries(reelix_testing PUBLIC PkgConfig::VTERM util)

# The probe and the measuring tool have their own main(); keep them out of the test
# program that globbing put them in.
set(terminal_tools
  ${CMAKE_CURRENT_LIST_DIR}/terminal/terminal_probe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal/terminal_measure.cpp)
get_target_property(platform_test_sources test_platform SOURCES)
list(REMOVE_ITEM platform_test_sources ${terminal_tools})
set_property(TARGET test_platform PROPERTY SOURCES ${platform_test_sources})

add_executable(terminal_probe ${CMAKE_CURRENT_LIST_DIR}/terminal/terminal_probe.cpp)
target_link_libraries(terminal_probe PRIVATE reelix_machine)

# Idle CPU and bytes per changed cell, printed; run on demand (measure.sh). It needs
# only the harness and the codec, not the layers reelix_testing brings.
add_executable(terminal_measure ${CMAKE_CURRENT_LIST_DIR}/terminal/terminal_measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../support/pty_terminal.cpp)
target_include_directories(terminal_measure PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(terminal_measure PRIVATE reelix_codec PkgConfig::VTERM util)
target_compile_definitions(terminal_measure PRIVATE
  REELIX_TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")
add_dependencies(terminal_measure terminal_probe)

add_dependencies(test_platform terminal_probe)
target_compile_definitions(test_platform PRIVATE
  REELIX_TERMINAL_PROBE="$<TARGET_FILE:terminal_probe>")
