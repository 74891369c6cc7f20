# The Wayland tests run their own PipeWire source and stand-in portal (GDBus), and read back
# the X11 side of the same pictures. Only headers and libraries: the packages' compile
# definitions would not match the shared precompiled header.
target_include_directories(${TEST_TARGET} SYSTEM PRIVATE ${PIPEWIRE_INCLUDE_DIRS} ${GIO_INCLUDE_DIRS})
target_link_libraries(${TEST_TARGET} PRIVATE ${PIPEWIRE_LINK_LIBRARIES} ${GIO_LINK_LIBRARIES}
                      PkgConfig::X11)
# The tests move and press the desktop's pointer through a virtual pointer, as a mouse would.
brimlow_wayland_protocol(${TEST_TARGET} ${WLR_PROTOCOLS_DIR}/wlr-virtual-pointer-unstable-v1.xml)
target_include_directories(${TEST_TARGET} SYSTEM PRIVATE ${WAYLAND_CLIENT_INCLUDE_DIRS})
target_link_libraries(${TEST_TARGET} PRIVATE ${WAYLAND_CLIENT_LINK_LIBRARIES})
# The main window reads the shipped language files beside the test program, as in the app
# tests.
add_custom_command(TARGET ${TEST_TARGET} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${BRIMLOW_OUT_DIR}/language
            $<TARGET_FILE_DIR:${TEST_TARGET}>/language)
