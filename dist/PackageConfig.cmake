# Read by cpack for each package it makes, before installing into it. The .tar.gz is unpacked
# anywhere, so its manual page names its places from where it is unpacked (see ManualPage.cmake).
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(ENV{SPINDLE_CRASH_MANUAL_PREFIX} "DIR")
else()
    unset(ENV{SPINDLE_CRASH_MANUAL_PREFIX})
endif()
