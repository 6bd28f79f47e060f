# Shared settings for the project's own targets.

set(SC_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

# Programs and modules bind every symbol when they load, and keep their relocations read-only after
# (RELRO and BIND_NOW, as Debian's hardened packages are built): a missing symbol shows at start,
# not at its first call, and nothing can rewrite the tables afterwards.
add_link_options(LINKER:-z,relro,-z,now)

# Warnings are errors on our code only; system headers come in through -isystem.
function(sc_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    # GCC 12 reports std::string copies inlined at -O3 as overlapping memcpy (its bug 105651).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    # clang (the fuzz build) warns on private fields kept for their documented place in a record.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        target_compile_options(${target} PRIVATE -Wno-unused-private-field)
    endif()
    target_include_directories(${target} PUBLIC ${SC_SOURCE_ROOT})
endfunction()

# Adds each listed directory that has a CMakeLists.txt, so modules can land one by one.
macro(sc_add_subdirs)
    foreach(dir ${ARGN})
        if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endmacro()

# A platform module: sc_platform_module(core SOURCES a.cpp b.cpp LIBS sc_math)
function(sc_platform_module name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_library(sc_${name} STATIC ${A_SOURCES})
    sc_target_defaults(sc_${name})
    target_link_libraries(sc_${name} PUBLIC ${A_LIBS})
endfunction()

# A GoogleTest binary: sc_add_test_binary(core_tests SOURCES ... LIBS ...)
# Tests see the game binary (for scenario tests) and the source tree through definitions; the
# game itself finds its data beside its own directory, with no path built in.
function(sc_add_test_binary name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT A_SOURCES)
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    sc_target_defaults(${name})
    target_compile_definitions(${name} PRIVATE SC_SOURCE_DIR="${SC_SOURCE_ROOT}")
    target_link_libraries(${name} PRIVATE ${A_LIBS} sc_testhomes sc_testsupport GTest::gtest_main GTest::gmock)
    # Tests of the engine reach the window, GL, sound and the network through the desktop code
    # linked in, registered as the module registers it.
    if("sc_platform" IN_LIST A_LIBS OR "sc_game" IN_LIST A_LIBS)
        target_link_libraries(${name} PRIVATE sc_desktop_linked)
    endif()
    if(TARGET spindle-crash)
        add_dependencies(${name} spindle-crash)
        target_compile_definitions(${name} PRIVATE SC_GAME_BINARY="$<TARGET_FILE:spindle-crash>")
    endif()
    # The leak checker's own record of dynamic TLS (the libraries the desktop module and libepoxy
    # open at run time) guesses a block's bounds from an old glibc's layout when the block happens
    # to sit 16 bytes into a page, then scans a wild range and dies; it is not needed, since those
    # blocks come from malloc and are reached through the thread's TLS vector like any other.
    # (One variable only: the discovered tests' properties are a flat list, so a second entry would
    # be read as a property of its own; the rest of the environment is set by sc_testhomes.)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0")
endfunction()

# Adds sources to the game's library, sc_game, made on first use.
function(sc_game_sources)
    if(NOT TARGET sc_game)
        add_library(sc_game STATIC)
        sc_target_defaults(sc_game)
        target_link_libraries(sc_game PUBLIC sc_art sc_platform)
    endif()
    target_sources(sc_game PRIVATE ${ARGN})
endfunction()
