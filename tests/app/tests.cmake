# Program code is linked whole; the link test checks that with a library made the same way,
# holding a file that only registers itself.
brimlow_add_program_library(link_probe
    ${CMAKE_CURRENT_LIST_DIR}/../fixtures/link_probe/probe_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../fixtures/link_probe/self_registered.cpp)
target_include_directories(link_probe_archive PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../fixtures)
target_link_libraries(${TEST_TARGET} PRIVATE link_probe)
# The main window reads the shipped language files beside the program, which for the tests is
# the test program: a link to the program folder's language folder goes beside it. The tray
# tests run a stand-in tray host with GDBus (its headers and libraries only: its compile
# definitions would not match the shared precompiled header).
add_custom_command(TARGET ${TEST_TARGET} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${BRIMLOW_OUT_DIR}/language
            $<TARGET_FILE_DIR:${TEST_TARGET}>/language)
target_include_directories(${TEST_TARGET} SYSTEM PRIVATE ${GIO_INCLUDE_DIRS})
target_link_libraries(${TEST_TARGET} PRIVATE ${GIO_LINK_LIBRARIES})
