# cmake -DSOURCE=... -DBUILD=... -DCOMPILER=... -DGENERATOR=... -DSECONDS=... -P RunFuzzer.cmake
# Configures and builds the evaluation data fuzzers with clang, then runs them for SECONDS in
# all: two thirds on files and streams, one third on grown streams. A crash, a sanitizer report
# or a leak fails the run and leaves the input in BUILD/artifacts.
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
    -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${BUILD})
math(EXPR FAST_SECONDS "${SECONDS} * 2 / 3")
math(EXPR GROWN_SECONDS "${SECONDS} - ${FAST_SECONDS}")
foreach(target_seconds eval_data_fuzzer:${FAST_SECONDS} grown_stream_fuzzer:${GROWN_SECONDS})
    string(REPLACE ":" ";" pair ${target_seconds})
    list(GET pair 0 target)
    list(GET pair 1 seconds)
    file(MAKE_DIRECTORY ${BUILD}/${target}.corpus ${BUILD}/artifacts)
    run(${BUILD}/${target} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=1024 -max_len=1024
        -len_control=0 -print_final_stats=1 -artifact_prefix=${BUILD}/artifacts/ ${BUILD}/${target}.corpus)
endforeach()
