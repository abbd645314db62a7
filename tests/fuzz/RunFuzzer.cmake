# cmake -DSOURCE=... -DBUILD=... -DCOMPILER=... -DGENERATOR=... -DSECONDS=... -P RunFuzzer.cmake
# Configures and builds the evaluation data fuzzers with clang, then runs them for SECONDS in
# all: two thirds on files and streams, one third on grown streams. A crash, a sanitizer report
# or a leak fails the run and leaves the input in BUILD/artifacts.
# Other fuzzer projects name their targets and times: -DTARGETS=name:seconds[,name:seconds].
# A target starts from SOURCE/seeds when there is one and uses SOURCE/<target>.dict if present.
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
if(TARGETS)
    string(REPLACE "," ";" TARGETS "${TARGETS}")
else()
    math(EXPR FAST_SECONDS "${SECONDS} * 2 / 3")
    math(EXPR GROWN_SECONDS "${SECONDS} - ${FAST_SECONDS}")
    set(TARGETS eval_data_fuzzer:${FAST_SECONDS} grown_stream_fuzzer:${GROWN_SECONDS})
endif()
foreach(target_seconds ${TARGETS})
    string(REPLACE ":" ";" pair ${target_seconds})
    list(GET pair 0 target)
    list(GET pair 1 seconds)
    file(MAKE_DIRECTORY ${BUILD}/${target}.corpus ${BUILD}/artifacts)
    set(extra)
    if(EXISTS ${SOURCE}/${target}.dict)
        list(APPEND extra -dict=${SOURCE}/${target}.dict)
    endif()
    if(IS_DIRECTORY ${SOURCE}/seeds)
        list(APPEND extra ${SOURCE}/seeds)
    endif()
    run(${BUILD}/${target} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=1024 -max_len=1024
        -len_control=0 -print_final_stats=1 -artifact_prefix=${BUILD}/artifacts/ ${BUILD}/${target}.corpus
        ${extra})
endforeach()
