# The storage engine's tests link the engine alone (and the shared test support), so
# they build and run without the layers above it.
target_compile_definitions(test_storage PRIVATE REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
