# The package tests share one package, which a test of its own builds before them.
list(APPEND properties FIXTURES_REQUIRED debian_package)
set(TEST_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package-test)
add_test(NAME package_build
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DOUT=${TEST_PACKAGE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/build_package.cmake)
set_tests_properties(package_build PROPERTIES FIXTURES_SETUP debian_package TIMEOUT 300)
target_compile_definitions(${TEST_TARGET} PRIVATE BRIMLOW_TEST_PACKAGE_DIR="${TEST_PACKAGE_DIR}")
# Everything the package holds is built before the tests run.
get_property(program_folder_executables GLOBAL PROPERTY BRIMLOW_PROGRAM_FOLDER_EXECUTABLES)
add_dependencies(${TEST_TARGET} ${program_folder_executables} man_page package_changelog)
