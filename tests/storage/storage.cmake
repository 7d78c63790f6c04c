# The storage engine's tests link the engine alone (and the shared test support), so
# they build and run without the layers above it.
find_program(REELIX_PEER_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT REELIX_PEER_PYTHON)
  # The Python that sees Debian's python3-dbf and python3-dbfread (a python3 earlier on
  # PATH, such as a pyenv shim, may not).
  find_program(REELIX_PEER_PYTHON NAMES python3)
endif()
target_compile_definitions(test_storage PRIVATE REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
