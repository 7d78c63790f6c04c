# The start-up tests run the built program too: build it first.
add_dependencies(test_startup reelix)
# Whole-program flows read MOVIE.DAT back with Debian's python3-dbfread.
find_program(REELIX_PEER_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
target_compile_definitions(test_startup PRIVATE REELIX_PEER_PYTHON="${REELIX_PEER_PYTHON}")
