# The program_folder target assembles build/<config>/out: the files of data/ copied beside the
# executable, and the folders the program expects there. Other parts of the build (generated
# skins, staged fonts, udev rules) add themselves as dependencies of this target.
add_custom_target(program_folder ALL
    COMMAND ${CMAKE_COMMAND} -DDATA_DIR=${PROJECT_SOURCE_DIR}/data -DOUT_DIR=${BRIMLOW_OUT_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/AssembleProgramFolder.cmake
    COMMENT "Assembling the program folder"
    VERBATIM)

# Where the package installs the program folder, below /usr.
set(BRIMLOW_PROGRAM_INSTALL_DIR lib/brimlow)
# Files the package makes for the desktop rather than for the program folder (icons, manual
# page, documentation).
set(BRIMLOW_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(BRIMLOW_PACKAGE_ICON_THEME ${BRIMLOW_PACKAGE_DIR}/icons/hicolor)

# A file of the program folder copied from another Debian package: the package installs it as a
# link to that package's file (`target`, an absolute path) and depends on that package.
function(brimlow_package_link file target debian_package)
    set_property(GLOBAL APPEND PROPERTY BRIMLOW_PACKAGE_LINKS ${file} ${target})
    set_property(GLOBAL APPEND PROPERTY BRIMLOW_PACKAGE_DEPENDS ${debian_package})
endfunction()

include(StagedFonts)
