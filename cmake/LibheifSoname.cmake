# LIBHEIF_SONAME (cached, for the package's dependencies too): the name the loader knows libheif's
# shared library by (libheif.so.1 on Debian), read from the libheif.so that pkg-config's libheif
# names, so the program opens the very ABI it was compiled against. Needs
# pkg_check_modules(LIBHEIF ...) first.
set(libheif_so "")
foreach(libheif_candidate IN LISTS LIBHEIF_LINK_LIBRARIES)
    if(libheif_candidate MATCHES "/libheif\\.so$")
        set(libheif_so ${libheif_candidate})
    endif()
endforeach()
if(NOT libheif_so AND EXISTS "${LIBHEIF_LIBDIR}/libheif.so")
    set(libheif_so "${LIBHEIF_LIBDIR}/libheif.so")
endif()
if(NOT libheif_so)
    message(FATAL_ERROR "libheif: no libheif.so in '${LIBHEIF_LIBDIR}' (pkg-config's libdir); "
        "install the libheif development files (Debian: libheif-dev)")
endif()

set(libheif_soname "")
if(CMAKE_OBJDUMP)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${libheif_so}
        OUTPUT_VARIABLE libheif_dump ERROR_QUIET RESULT_VARIABLE libheif_rc)
    if(libheif_rc EQUAL 0 AND libheif_dump MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
        set(libheif_soname ${CMAKE_MATCH_1})
    endif()
endif()
# Without objdump, the development link's own target (libheif.so -> libheif.so.1).
if(NOT libheif_soname AND IS_SYMLINK ${libheif_so})
    file(READ_SYMLINK ${libheif_so} libheif_target)
    get_filename_component(libheif_target ${libheif_target} NAME)
    if(libheif_target MATCHES "^libheif\\.so\\.[0-9]+")
        set(libheif_soname ${libheif_target})
    endif()
endif()
if(NOT libheif_soname)
    message(FATAL_ERROR "libheif: cannot tell the SONAME of ${libheif_so}: "
        "objdump -p shows none and it is no link to libheif.so.N")
endif()
set(LIBHEIF_SONAME ${libheif_soname} CACHE INTERNAL "libheif's SONAME, opened on the first HEIF decode")
message(STATUS "libheif: opened as ${LIBHEIF_SONAME} when a HEIF picture is decoded")
