# The font files of the program folder, taken from Debian's font packages at build time:
# - font/SourceHanSansCN-Regular.otf, the face the toolkit registers under its default face
#   name "SourceHanSansCN-Regular": Open Sans Regular (fonts-open-sans, SIL Open Font
#   License), a humanist sans like the Latin of that face; the interface is English and
#   French, so a face without CJK glyphs serves.
# - lumoui-resources/106.ttf, the toolkit's own font resource: Open Sans Semibold.
# - font/Arial.ttf, registered under the face name "Arial" that edit fields ask for: Liberation
#   Sans Regular (fonts-liberation2, SIL Open Font License), whose letters have Arial's widths.
find_file(BRIMLOW_OPEN_SANS_REGULAR OpenSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/open-sans NO_DEFAULT_PATH)
find_file(BRIMLOW_OPEN_SANS_SEMIBOLD OpenSans-Semibold.ttf
    PATHS /usr/share/fonts/truetype/open-sans NO_DEFAULT_PATH)
if(NOT BRIMLOW_OPEN_SANS_REGULAR OR NOT BRIMLOW_OPEN_SANS_SEMIBOLD)
    message(FATAL_ERROR "Open Sans not found: install fonts-open-sans (scripts/install-deps.sh)")
endif()
find_file(BRIMLOW_LIBERATION_SANS LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH)
if(NOT BRIMLOW_LIBERATION_SANS)
    message(FATAL_ERROR "Liberation Sans not found: install fonts-liberation2 (scripts/install-deps.sh)")
endif()

set(STAGED_PROGRAM_FONT ${BRIMLOW_OUT_DIR}/font/SourceHanSansCN-Regular.otf)
set(STAGED_TOOLKIT_FONT ${BRIMLOW_OUT_DIR}/lumoui-resources/106.ttf)
set(STAGED_ARIAL_FONT ${BRIMLOW_OUT_DIR}/font/Arial.ttf)
add_custom_command(OUTPUT ${STAGED_PROGRAM_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIMLOW_OUT_DIR}/font
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRIMLOW_OPEN_SANS_REGULAR} ${STAGED_PROGRAM_FONT}
    DEPENDS ${BRIMLOW_OPEN_SANS_REGULAR}
    COMMENT "Staging the program's font"
    VERBATIM)
add_custom_command(OUTPUT ${STAGED_TOOLKIT_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIMLOW_OUT_DIR}/lumoui-resources
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRIMLOW_OPEN_SANS_SEMIBOLD} ${STAGED_TOOLKIT_FONT}
    DEPENDS ${BRIMLOW_OPEN_SANS_SEMIBOLD}
    COMMENT "Staging the toolkit's font"
    VERBATIM)
add_custom_command(OUTPUT ${STAGED_ARIAL_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIMLOW_OUT_DIR}/font
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BRIMLOW_LIBERATION_SANS} ${STAGED_ARIAL_FONT}
    DEPENDS ${BRIMLOW_LIBERATION_SANS}
    COMMENT "Staging the edit fields' font"
    VERBATIM)
add_custom_target(staged_fonts DEPENDS ${STAGED_PROGRAM_FONT} ${STAGED_TOOLKIT_FONT}
    ${STAGED_ARIAL_FONT})
add_dependencies(program_folder staged_fonts)

# The package carries no copies of the faces: it links them to the files of fonts-open-sans.
brimlow_package_link(font/SourceHanSansCN-Regular.otf ${BRIMLOW_OPEN_SANS_REGULAR} fonts-open-sans)
brimlow_package_link(lumoui-resources/106.ttf ${BRIMLOW_OPEN_SANS_SEMIBOLD} fonts-open-sans)
