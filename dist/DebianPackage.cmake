# Run by cpack on what it installed for a package, before packing it (CPACK_PRE_BUILD_SCRIPTS).
#
# Both packages: the ELF files lose their .comment and .note sections (the compiler's name and
# version, nothing a player's machine needs), as Debian's own packages do.
#
# The .deb also
#   - puts the program in /usr/games, where a game of Debian's lives (an install under a prefix
#     keeps bin/; the program finds its data and module from its own directory either way);
#   - reads its dependencies from the libraries its ELF files link, with dpkg-shlibdeps. CPack's
#     own reading of them (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) would also give the package ldconfig
#     calls in postinst and postrm, for the desktop module in /usr/lib/spindle-crash, which no
#     other program links and which ldconfig need never know of: with them a removed package
#     stays behind in dpkg's "rc" state. So the package has no maintainer scripts at all.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(CPACK_GENERATOR STREQUAL "DEB")
    set(usr "${root}${CPACK_PACKAGING_INSTALL_PREFIX}")
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${usr}/bin/spindle-crash" "${usr}/games/spindle-crash")
    file(REMOVE_RECURSE "${usr}/bin")
endif()

set(elves)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
foreach(f IN LISTS files)
    if(NOT IS_SYMLINK "${root}/${f}")
        file(READ "${root}/${f}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND elves "${f}")
        endif()
    endif()
endforeach()
foreach(f IN LISTS elves)
    execute_process(COMMAND "${CPACK_SC_STRIP}" --remove-section=.comment --remove-section=.note "${f}"
                    WORKING_DIRECTORY "${root}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "strip could not take the .comment section out of ${f}")
    endif()
endforeach()

if(CPACK_GENERATOR STREQUAL "DEB")
    # dpkg-shlibdeps wants a debian/control to stand in, and resolves $ORIGIN from DEBIAN/.
    file(WRITE "${root}/debian/control" "")
    file(MAKE_DIRECTORY "${root}/DEBIAN")
    execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${elves}
                    WORKING_DIRECTORY "${root}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(REMOVE_RECURSE "${root}/debian" "${root}/DEBIAN")
    if(NOT rc EQUAL 0 OR NOT out MATCHES "shlibs:Depends=(.+)")
        message(FATAL_ERROR "dpkg-shlibdeps could not read the package's dependencies: ${err}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
