# Writes the manual page when the game is installed, so that it names the places the game is
# installed in (@PREFIX@ in the include file): help2man makes it from the program's own --help and
# --version, with the hand-kept sections of spindle-crash.h2m.in, and it is installed compressed
# as Debian's policy asks (gzip -9n: no name or time stamp inside, so a build is reproducible).
#
# The install sets SC_HELP2MAN, SC_PROGRAM, SC_INCLUDE, SC_WORK_DIR and SC_NAME before running this.
# A package that is unpacked anywhere (the .tar.gz) sets SPINDLE_CRASH_MANUAL_PREFIX in the
# environment: its places are named from there.

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(note "")
if(DEFINED ENV{SPINDLE_CRASH_MANUAL_PREFIX})
    set(prefix "$ENV{SPINDLE_CRASH_MANUAL_PREFIX}")
    set(note ".PP\n${prefix} below is the directory the archive was unpacked into.\n")
endif()
# A directory of this install's own: installs and packages may be made side by side.
string(RANDOM LENGTH 12 run)
set(work "${SC_WORK_DIR}/manual-${run}")
file(MAKE_DIRECTORY "${work}")
file(READ "${SC_INCLUDE}" include)
string(REPLACE "@PREFIX_NOTE@" "${note}" include "${include}")
string(REPLACE "@PREFIX@" "${prefix}" include "${include}")
file(WRITE "${work}/spindle-crash.h2m" "${include}")

execute_process(
    COMMAND "${SC_HELP2MAN}" --no-info --section=6 --manual=Games "--name=${SC_NAME}"
            "--include=${work}/spindle-crash.h2m" "--output=${work}/spindle-crash.6" "${SC_PROGRAM}"
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man could not write the manual page: ${err}")
endif()
execute_process(COMMAND gzip -9nf "${work}/spindle-crash.6" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the manual page")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man6" TYPE FILE FILES "${work}/spindle-crash.6.gz")
file(REMOVE_RECURSE "${work}")
