# Profile-guided optimisation of the release engine (REVERSI_PGO).
#
# reversi_engine_training, the release engine's sources built to count where their code runs,
# trains on a short search_bench run (the FFO suites and the mid-game positions, a few seconds,
# no records needed), and the release engine is compiled from its counts. A change to an engine source
# rebuilds the training copy, which reruns the training, which rewrites the profile header
# every release object includes: so no release object is ever compiled from a stale profile.
# Only the engine libraries and the benchmark that trains them are instrumented; the sanitizer
# and web builds never use a profile.

set(REVERSI_PROFILE_DIR ${CMAKE_BINARY_DIR}/engine-profile)
set(REVERSI_PROFILE_RAW ${REVERSI_PROFILE_DIR}/raw)
set(REVERSI_PROFILE_USE ${REVERSI_PROFILE_DIR}/use)
set(REVERSI_PROFILE_HEADER ${REVERSI_PROFILE_DIR}/EngineProfile.h)
# One training thread: counters without atomics.
set(REVERSI_PROFILE_GENERATE -fprofile-generate=${REVERSI_PROFILE_RAW} -fprofile-update=single)

if(REVERSI_PGO AND (REVERSI_SANITIZE OR REVERSI_WEB OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"))
    message(STATUS "REVERSI_PGO is for the native GCC release build only: off here")
    set(REVERSI_PGO OFF)
endif()

# The release engine `target` and its object libraries compiled from the trained profile.
function(reversi_use_engine_profile target)
    foreach(t ${target} ${ARGN})
        # Functions the short training never reached stay optimised as without a profile.
        # GCC writes no counts for a function the training never ran and would warn of each;
        # such functions stay optimised as without a profile.
        target_compile_options(${t} PRIVATE -fprofile-use=${REVERSI_PROFILE_USE}
                               -fprofile-partial-training -Wno-missing-profile
                               -include ${REVERSI_PROFILE_HEADER})
        add_dependencies(${t} reversi_engine_profile)
    endforeach()
endfunction()

# The training run of `bench` (search_bench built on reversi_engine_training) and the step that
# turns its counts into the release engine's profile.
function(reversi_train_engine_profile bench)
    target_link_options(${bench} PRIVATE ${REVERSI_PROFILE_GENERATE})
    add_custom_command(
        OUTPUT ${REVERSI_PROFILE_HEADER}
        COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:${bench}> -DRAW=${REVERSI_PROFILE_RAW}
                -DUSE=${REVERSI_PROFILE_USE} -DHEADER=${REVERSI_PROFILE_HEADER}
                -P ${PROJECT_SOURCE_DIR}/cmake/TrainEngineProfile.cmake
        DEPENDS ${bench} ${PROJECT_SOURCE_DIR}/cmake/TrainEngineProfile.cmake
        COMMENT "Training the engine's profile (search_bench on the FFO suites and mid-game)"
        VERBATIM)
    add_custom_target(reversi_engine_profile DEPENDS ${REVERSI_PROFILE_HEADER})
endfunction()
