# The update tests build zip archives and sign them.
target_link_libraries(${TEST_TARGET} PRIVATE PkgConfig::MINIZIP PkgConfig::SODIUM)
