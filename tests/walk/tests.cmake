# The walk drives the program's window on a private X server with xdotool and reads the screen
# back for its screenshots (Xlib, cairo). The main window reads the shipped language files
# beside the program, which for this test is the test program: a link to them goes beside it.
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::X11 PkgConfig::CAIRO)
add_custom_command(TARGET ${TEST_TARGET} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${BRIMLOW_OUT_DIR}/language
            $<TARGET_FILE_DIR:${TEST_TARGET}>/language)
