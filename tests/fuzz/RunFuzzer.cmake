# cmake -DSOURCE=... -DBUILD=... -DCOMPILER=... -DGENERATOR=... -DSECONDS=... -P RunFuzzer.cmake
# Configures and builds the evaluation data fuzzers with clang, then runs them for SECONDS in
# all: half on small files and streams, a quarter on grown streams, a quarter on whole data
# files grown from the shipped one (-DDATA_FILE=...). A crash, a sanitizer report or a leak
# fails the run and leaves the input in BUILD/artifacts.
# Other fuzzer projects name their targets and times: -DTARGETS=name:seconds[:max_len][,...],
# max_len 1024 unless given, 0 for as long as the longest seed.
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
    math(EXPR FAST_SECONDS "${SECONDS} / 2")
    math(EXPR GROWN_SECONDS "${SECONDS} / 4")
    math(EXPR FILE_SECONDS "${SECONDS} - ${FAST_SECONDS} - ${GROWN_SECONDS}")
    set(TARGETS eval_data_fuzzer:${FAST_SECONDS} grown_stream_fuzzer:${GROWN_SECONDS}
        data_file_fuzzer:${FILE_SECONDS}:0)
endif()
foreach(target_seconds ${TARGETS})
    string(REPLACE ":" ";" pair ${target_seconds})
    list(GET pair 0 target)
    list(GET pair 1 seconds)
    set(max_len 1024)
    list(LENGTH pair fields)
    if(fields GREATER 2)
        list(GET pair 2 max_len)
    endif()
    file(MAKE_DIRECTORY ${BUILD}/${target}.corpus ${BUILD}/artifacts)
    set(extra)
    if(target STREQUAL "data_file_fuzzer" AND DATA_FILE)
        # A copy outside the source tree: libFuzzer may write into the directories it reads.
        file(MAKE_DIRECTORY ${BUILD}/data_file_seeds)
        file(COPY ${DATA_FILE} DESTINATION ${BUILD}/data_file_seeds)
        list(APPEND extra ${BUILD}/data_file_seeds)
    endif()
    if(EXISTS ${SOURCE}/${target}.dict)
        list(APPEND extra -dict=${SOURCE}/${target}.dict)
    endif()
    if(IS_DIRECTORY ${SOURCE}/seeds)
        list(APPEND extra ${SOURCE}/seeds)
    endif()
    run(${BUILD}/${target} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=1024 -max_len=${max_len}
        -len_control=0 -print_final_stats=1 -artifact_prefix=${BUILD}/artifacts/ ${BUILD}/${target}.corpus
        ${extra})
endforeach()
