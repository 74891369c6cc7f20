# The Wayland tests run their own PipeWire source and stand-in portal (GDBus), and read back
# the X11 side of the same pictures. Only headers and libraries: the packages' compile
# definitions would not match the shared precompiled header.
target_include_directories(${TEST_TARGET} SYSTEM PRIVATE ${PIPEWIRE_INCLUDE_DIRS} ${GIO_INCLUDE_DIRS})
target_link_libraries(${TEST_TARGET} PRIVATE ${PIPEWIRE_LINK_LIBRARIES} ${GIO_LINK_LIBRARIES}
                      PkgConfig::X11)
