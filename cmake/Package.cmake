# The Debian package, built by CPack: `make package` writes
# build/<config>/brimlow_<version>_<arch>.deb holding
#   /usr/lib/brimlow/                   the program folder as the build assembles it in out/
#   /usr/bin/brimlow                    a link to the program
#   /usr/lib/udev/rules.d/, /usr/lib/modules-load.d/
#                                       the rules that open the keyboards to the user at the seat,
#                                       and uinput loaded at boot
#   /usr/share/applications/, /usr/share/icons/hicolor/, /usr/share/man/man1/,
#   /usr/share/doc/brimlow/             desktop entry, icons, manual page, copyright, changelog
# with the maintainer scripts of packaging/, which reload udev after install and removal. The
# package's name, version and home page are the catalogue's; its dependencies come from the
# libraries its executables link (dpkg-shlibdeps) and from the files it links to.

set(BRIMLOW_CATALOGUE ${PROJECT_SOURCE_DIR}/data/config.xml)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BRIMLOW_CATALOGUE})
file(READ ${BRIMLOW_CATALOGUE} catalogue_text)
if(NOT catalogue_text MATCHES "<software[^>]* version=\"([^\"]+)\"")
    message(FATAL_ERROR "${BRIMLOW_CATALOGUE}: the software element names no version")
endif()
set(BRIMLOW_PACKAGE_VERSION ${CMAKE_MATCH_1})
if(NOT catalogue_text MATCHES "<website url=\"([^\"]+)\"")
    message(FATAL_ERROR "${BRIMLOW_CATALOGUE}: the software element names no website")
endif()
set(BRIMLOW_PACKAGE_HOMEPAGE ${CMAKE_MATCH_1})

set(program_dir ${BRIMLOW_PROGRAM_INSTALL_DIR})
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The program folder. Its executables and the toolkit library are installed as targets, so
# that the package carries them stripped; files copied from other packages become links.
get_property(executables GLOBAL PROPERTY BRIMLOW_PROGRAM_FOLDER_EXECUTABLES)
# Developer tools that draw with the program folder's files live there in the build, but users
# get none of them.
set(developer_tools gallery screens)
list(REMOVE_ITEM executables ${developer_tools})
install(TARGETS ${executables} lumoui
    RUNTIME DESTINATION ${program_dir}
    LIBRARY DESTINATION ${program_dir}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(installed_apart ${executables}
    ${CMAKE_SHARED_LIBRARY_PREFIX}lumoui${CMAKE_SHARED_LIBRARY_SUFFIX})
get_property(links GLOBAL PROPERTY BRIMLOW_PACKAGE_LINKS)
while(links)
    list(POP_FRONT links file target)
    get_filename_component(name ${file} NAME)
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND installed_apart ${name})
    # Relative, as links inside /usr should be; the package installs below /usr.
    file(RELATIVE_PATH relative /usr/${program_dir}/${folder} ${target})
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_dir}/${file}\")
        get_filename_component(folder \"\${link}\" DIRECTORY)
        file(MAKE_DIRECTORY \"\${folder}\")
        file(CREATE_LINK \"${relative}\" \"\${link}\" SYMBOLIC)")
endwhile()
set(exclusions)
foreach(name IN LISTS developer_tools)
    list(APPEND exclusions PATTERN ${name} EXCLUDE)
endforeach()
foreach(name IN LISTS installed_apart)
    list(APPEND exclusions PATTERN ${name} EXCLUDE)
endforeach()
install(DIRECTORY ${BRIMLOW_OUT_DIR}/ DESTINATION ${program_dir} USE_SOURCE_PERMISSIONS
    ${exclusions})
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK \"../${program_dir}/brimlow\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/brimlow\"
         SYMBOLIC)")

# The system's side.
install(FILES ${BRIMLOW_OUT_DIR}/udev/70-brimlow.rules DESTINATION lib/udev/rules.d)
install(FILES ${packaging}/modules-load.conf DESTINATION lib/modules-load.d RENAME brimlow.conf)
install(FILES ${packaging}/brimlow.desktop DESTINATION share/applications)
install(DIRECTORY ${BRIMLOW_PACKAGE_ICON_THEME}/ DESTINATION share/icons/hicolor)
install(FILES ${BRIMLOW_PACKAGE_DIR}/man/brimlow.1.gz DESTINATION share/man/man1)

# The changelog is compressed as Debian's documentation is: highest level, no name or time.
set(changelog ${BRIMLOW_PACKAGE_DIR}/doc/changelog)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${packaging}/changelog ${changelog}
    COMMAND gzip -9nf ${changelog}
    DEPENDS ${packaging}/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${packaging}/copyright ${changelog}.gz DESTINATION share/doc/brimlow)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlow)
set(CPACK_PACKAGE_VERSION ${BRIMLOW_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT "Brimlow developers <packages@brimlow.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configure the keys, macros and lighting of a gaming keyboard")
# The long description as the control file shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [[
Brimlow remaps the keys of a family of gaming keyboards, by cable or wireless,
records macros, sets light modes with their brightness, speed, direction and
colour, colours single keys, lets the lighting follow the music or the screen,
and keeps profiles that can be exported and imported as XML files. Its
interface speaks English and French.
.
Keys that the keyboard cannot carry out itself are carried out on the
computer. The package lets the user at the seat open the keyboards without
root rights.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BRIMLOW_PACKAGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The update check and downloads speak HTTPS, trusting the system's certificate store.
set_property(GLOBAL APPEND PROPERTY BRIMLOW_PACKAGE_DEPENDS ca-certificates)
get_property(depends GLOBAL PROPERTY BRIMLOW_PACKAGE_DEPENDS)
list(REMOVE_DUPLICATES depends)
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging}/postinst ${packaging}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
