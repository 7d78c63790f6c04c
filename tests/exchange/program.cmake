# The exchange tests run the import and export as the command line does, and some run
# the built program: build it first. MOVIE.DAT is read back with Debian's python3-dbfread.
add_dependencies(test_exchange reelix)
target_compile_definitions(test_exchange PRIVATE REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
