# Program code is linked whole; the link test checks that with a library made the same way,
# holding a file that only registers itself.
brimlow_add_program_library(link_probe
    ${CMAKE_CURRENT_LIST_DIR}/../fixtures/link_probe/probe_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fixtures/link_probe/self_registered.cpp)
target_include_directories(link_probe_archive PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../fixtures)
target_link_libraries(${TEST_TARGET} PRIVATE link_probe)
