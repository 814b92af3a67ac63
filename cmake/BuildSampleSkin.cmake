cmake_minimum_required(VERSION 3.25)
# Builds the sample skin into the app folder's archive with `paltrune-cli build`. A command line
# without that subcommand yet leaves the archive empty and says so; the build goes on.
execute_process(COMMAND "${CLI}" build --help
    RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE help_err)
if(NOT rc EQUAL 0 OR NOT help MATCHES "--picture")
    message(STATUS "paltrune-cli cannot build skins yet; the archive gets no sample skin")
    file(WRITE "${STAMP}" "skipped\n")
    return()
endif()
# Scale 244 fits the landscape's whole height on the page; position 40 keeps its tall trees in view.
execute_process(COMMAND "${CLI}" build --app-dir "${APP_DIR}" --template Horizon
        --picture "${PICTURE}" --scale 244 --hpos 40 --name "${NAME}" --yes
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    # No stamp: the next build tries again.
    file(REMOVE "${STAMP}")
    message(WARNING "paltrune-cli build failed (${rc}); the archive has no sample skin")
    return()
endif()
file(WRITE "${STAMP}" "built\n")
