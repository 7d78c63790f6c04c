# The record form on a real terminal: a driver program that runs GET_INFO alone, which
# the pty test starts; and the Python that sees Debian's python3-dbfread.
set(form_driver_source ${CMAKE_CURRENT_LIST_DIR}/form_driver.cpp)
get_target_property(entry_test_sources test_entry SOURCES)
list(REMOVE_ITEM entry_test_sources ${form_driver_source})
set_property(TARGET test_entry PROPERTY SOURCES ${entry_test_sources})

add_executable(form_driver ${form_driver_source})
target_link_libraries(form_driver PRIVATE reelix_entry reelix_machine)
add_dependencies(test_entry form_driver)
target_compile_definitions(test_entry PRIVATE REELIX_FORM_DRIVER="$<TARGET_FILE:form_driver>"
                                              REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
