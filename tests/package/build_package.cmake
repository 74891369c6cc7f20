# Script mode: builds the Debian package of the build in BUILD_DIR into OUT with CPACK, from an
# empty folder, for the package tests to share.
file(REMOVE_RECURSE ${OUT})
execute_process(
    COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack could not build the package")
endif()
