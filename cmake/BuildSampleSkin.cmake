cmake_minimum_required(VERSION 3.25)
# Builds the sample skin into the app folder's archive with `paltrune-cli build`, run through
# EMULATOR (wine) when the build is for another system.
# Scale 244 fits the landscape's whole height on the page; position 40 keeps its tall trees in view.
execute_process(COMMAND ${EMULATOR} "${CLI}" build --app-dir "${APP_DIR}" --template Horizon
        --picture "${PICTURE}" --scale 244 --hpos 40 --name "${NAME}" --yes
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    # No stamp: the next build tries again.
    file(REMOVE "${STAMP}")
    message(WARNING "paltrune-cli build failed (${rc}); the archive has no sample skin")
    return()
endif()
file(WRITE "${STAMP}" "built\n")
