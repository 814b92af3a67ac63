# Keeps the core's layers true: run as `cmake -DSOURCE_DIR=<tree> -P CheckCoreLayers.cmake`.
# Fails when a file under core/ includes a Qt header, a file of gui/ or cli/, a header outside the
# core's include root, or a header of a higher core layer. Layers, lowest first; a layer may
# include its own headers and those of the layers before it.
set(layers platform device imaging skin library wizard dialogs)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/core"
    "${SOURCE_DIR}/core/*.h" "${SOURCE_DIR}/core/*.hpp" "${SOURCE_DIR}/core/*.cpp")
if(NOT files)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}/core")
endif()

set(problems "")
foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" own "${file}")
    list(FIND layers "${own}" ownRank)
    if(ownRank LESS 0)
        list(APPEND problems "core/${file}: not in a layer folder (${layers})")
        continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/core/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(quote "${CMAKE_MATCH_1}")
        set(header "${CMAKE_MATCH_2}")
        if(header MATCHES "^(Q|Qt|q[a-z]*\\.h$)")
            list(APPEND problems "core/${file}: includes the Qt header ${header}")
        elseif(quote STREQUAL "\"")
            string(REGEX MATCH "^[^/]+/" top "${header}")
            string(REGEX REPLACE "/$" "" top "${top}")
            list(FIND layers "${top}" rank)
            if(top MATCHES "^(gui|cli)$")
                list(APPEND problems "core/${file}: includes \"${header}\" of the ${top} target")
            elseif(rank LESS 0)
                list(APPEND problems
                    "core/${file}: includes \"${header}\", which is not under a core layer")
            elseif(rank GREATER ownRank)
                list(APPEND problems
                    "core/${file}: the ${own} layer includes \"${header}\" of the higher ${top} layer")
            endif()
        endif()
    endforeach()
endforeach()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "core layering broken:\n  ${text}")
endif()
message(STATUS "core layering holds")
