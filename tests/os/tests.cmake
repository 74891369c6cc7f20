# The file dialog tests run a stand-in desktop portal with GDBus. Only its headers and
# libraries: its compile definitions would not match the shared precompiled header.
target_include_directories(${TEST_TARGET} SYSTEM PRIVATE ${GIO_INCLUDE_DIRS})
target_link_libraries(${TEST_TARGET} PRIVATE ${GIO_LINK_LIBRARIES})

# The key code tests read the system's keymaps with xkbcommon.
target_link_libraries(${TEST_TARGET} PRIVATE ${XKBCOMMON_LINK_LIBRARIES})
