# cmake -DSOURCE=... -DBUILD=... -DCOMPILER=... -DCCOMPILER=... -DGENERATOR=... -DSECONDS=... -P RunReaders.cmake
# Configures and builds the reader fuzzers with clang, then runs each for SECONDS from a copy
# of its committed seed corpus. A crash, a sanitizer report or a leak fails the run and leaves
# the input in BUILD/artifacts.
if(NOT COMPILER)
    message(FATAL_ERROR "clang++ not found: scripts/setup installs clang and libclang-rt-14-dev")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
    -DCMAKE_C_COMPILER=${CCOMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${BUILD})
file(MAKE_DIRECTORY ${BUILD}/artifacts)
foreach(reader plist base64 settings gameData archive sheet strings ads hostFiles)
    set(corpus ${BUILD}/${reader}.corpus)
    file(MAKE_DIRECTORY ${corpus})
    file(COPY ${SOURCE}/corpus/${reader}/ DESTINATION ${corpus})
    run(${BUILD}/${reader}_fuzzer -max_total_time=${SECONDS} -timeout=20 -rss_limit_mb=1024
        -max_len=4096 -print_final_stats=1 -artifact_prefix=${BUILD}/artifacts/${reader}- ${corpus})
endforeach()
