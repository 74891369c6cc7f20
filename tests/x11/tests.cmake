# The X11 tests drive their own X server (XTest, screen reads) besides the toolkit.
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::X11)
