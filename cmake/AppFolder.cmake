# Lays out the ready app folder in ${PALTRUNE_APP_DIR}: the sample templates, an archive with a
# sample skin, and device/ standing in for the handheld's Nand disk and storage card.

file(GLOB_RECURSE paltrune_template_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/templates/*)
set(paltrune_copied_templates "")
foreach(source IN LISTS paltrune_template_files)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    set(target_file ${PALTRUNE_APP_DIR}/${rel})
    add_custom_command(OUTPUT ${target_file}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${target_file}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND paltrune_copied_templates ${target_file})
endforeach()

add_custom_target(paltrune_app_folder ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory
        ${PALTRUNE_APP_DIR}/archive
        "${PALTRUNE_APP_DIR}/device/nand disk/my documents/skins"
        "${PALTRUNE_APP_DIR}/device/storage card/my documents/skins"
    DEPENDS ${paltrune_copied_templates}
    COMMENT "Laying out the app folder"
    VERBATIM)

# The sample skin, built by the command line from the Horizon template and our landscape: its
# page 99 has a mask, so the skin's preview shows the picture too. It is rebuilt when the command
# line, the template or the picture changes.
set(PALTRUNE_SAMPLE_SKIN "Autumn Lake")
set(stamp ${CMAKE_BINARY_DIR}/sample-skin.stamp)
file(GLOB sample_template_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/templates/Horizon/*)
add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:paltrune-cli> -DAPP_DIR=${PALTRUNE_APP_DIR}
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DPICTURE=${CMAKE_SOURCE_DIR}/resources/landscape.jpg
            "-DNAME=${PALTRUNE_SAMPLE_SKIN}" -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/BuildSampleSkin.cmake
    DEPENDS paltrune-cli ${sample_template_files} ${CMAKE_SOURCE_DIR}/resources/landscape.jpg
            ${CMAKE_SOURCE_DIR}/cmake/BuildSampleSkin.cmake
    COMMENT "Building the sample skin \"${PALTRUNE_SAMPLE_SKIN}\""
    VERBATIM)
add_custom_target(paltrune_sample_skin ALL DEPENDS ${stamp})
add_dependencies(paltrune_sample_skin paltrune_app_folder)
