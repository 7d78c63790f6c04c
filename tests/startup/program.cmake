# The start-up tests run the built program too: build it first.
add_dependencies(test_startup reelix)
