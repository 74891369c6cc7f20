# System libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Toolkit: drawing, text, image decoding and the X11 window system.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
# pango's fontconfig font map: told to reload when the toolkit registers a private font file.
pkg_check_modules(PANGOFT2 REQUIRED IMPORTED_TARGET pangoft2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext xi xtst)

# Program: storage, devices, sound, network, archives, signatures, keyboard layouts, D-Bus.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse)
# Screen pictures for the screen light, on a connection of its own (shrunk by Render, read
# through shared memory).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-shm xcb-render)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip zlib)
# Ed25519 signatures of update packages.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(XKBCOMMON REQUIRED IMPORTED_TARGET xkbcommon)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
# Screen pictures on Wayland sessions: the desktop portal hands out a PipeWire stream.
pkg_check_modules(PIPEWIRE REQUIRED IMPORTED_TARGET libpipewire-0.3)
# The active program on wlroots desktops (and the tests' virtual pointer): Wayland client code
# made at build time by wayland-scanner from the protocols' XML as Debian installs it.
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
# wlroots' own protocols ship with Debian's sources of the Rust protocol crate.
file(GLOB WLR_PROTOCOL_CANDIDATES LIST_DIRECTORIES true
     /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable)
find_path(WLR_PROTOCOLS_DIR wlr-foreign-toplevel-management-unstable-v1.xml
          PATHS ${WLR_PROTOCOL_CANDIDATES} NO_DEFAULT_PATH REQUIRED)

# Adds the client code of the protocol described by `xml` to `target`: its header
# (<name>-client-protocol.h, on the target's include path) and its interface tables.
function(brimlow_wayland_protocol target xml)
    get_filename_component(name ${xml} NAME_WE)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
    add_custom_command(
        OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client-protocol.h
        COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}-protocol.c
        DEPENDS ${xml}
        COMMENT "Making the Wayland client code of ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
    set_source_files_properties(${out}/${name}-protocol.c PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_include_directories(${target} SYSTEM PRIVATE ${out})
endfunction()
