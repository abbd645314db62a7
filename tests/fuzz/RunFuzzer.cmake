# cmake -DSOURCE=... -DBUILD=... -DCOMPILER=... [-DCCOMPILER=...] -DGENERATOR=...
#       (-DSECONDS=... | -DTARGETS=... | -DEACH=...) -P RunFuzzer.cmake
# Configures and builds a fuzzer project with clang, then runs its fuzzers. A crash, a
# sanitizer report or a leak fails the run and leaves the input in BUILD/artifacts.
#   SECONDS  the evaluation data fuzzers, SECONDS in all: half on small files and streams, a
#            quarter on grown streams, a quarter on whole data files grown from the shipped
#            one (-DDATA_FILE=...)
#   TARGETS  name:seconds[:max_len][,...]
#   EACH     seconds[:max_len] for every fuzzer the project built (BUILD/*_fuzzer)
# max_len is 1024 unless given, 0 for as long as the longest seed. A fuzzer starts from a copy
# of SOURCE/corpus/<name> (<name>_fuzzer) or else from SOURCE/seeds, and uses
# SOURCE/<target>.dict if present.
if(NOT COMPILER)
    message(FATAL_ERROR "clang++ not found: scripts/setup installs clang and libclang-rt-14-dev")
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "failed (${rc}): ${ARGN}")
    endif()
endfunction()

set(c_compiler)
if(CCOMPILER)
    set(c_compiler -DCMAKE_C_COMPILER=${CCOMPILER})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER}
    ${c_compiler} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${BUILD})
if(TARGETS)
    string(REPLACE "," ";" TARGETS "${TARGETS}")
elseif(EACH)
    file(GLOB built RELATIVE ${BUILD} ${BUILD}/*_fuzzer)
    list(SORT built)
    set(TARGETS)
    foreach(target ${built})
        list(APPEND TARGETS ${target}:${EACH})
    endforeach()
else()
    math(EXPR FAST_SECONDS "${SECONDS} / 2")
    math(EXPR GROWN_SECONDS "${SECONDS} / 4")
    math(EXPR FILE_SECONDS "${SECONDS} - ${FAST_SECONDS} - ${GROWN_SECONDS}")
    set(TARGETS eval_data_fuzzer:${FAST_SECONDS} grown_stream_fuzzer:${GROWN_SECONDS}
        data_file_fuzzer:${FILE_SECONDS}:0)
endif()
file(MAKE_DIRECTORY ${BUILD}/artifacts)
foreach(target_seconds ${TARGETS})
    string(REPLACE ":" ";" pair ${target_seconds})
    list(GET pair 0 target)
    list(GET pair 1 seconds)
    set(max_len 1024)
    list(LENGTH pair fields)
    if(fields GREATER 2)
        list(GET pair 2 max_len)
    endif()
    string(REGEX REPLACE "_fuzzer$" "" name ${target})
    set(corpus ${BUILD}/${target}.corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(extra)
    if(IS_DIRECTORY ${SOURCE}/corpus/${name})
        file(COPY ${SOURCE}/corpus/${name}/ DESTINATION ${corpus})
    elseif(IS_DIRECTORY ${SOURCE}/seeds)
        list(APPEND extra ${SOURCE}/seeds)
    endif()
    if(target STREQUAL "data_file_fuzzer" AND DATA_FILE)
        # A copy outside the source tree: libFuzzer may write into the directories it reads.
        file(MAKE_DIRECTORY ${BUILD}/data_file_seeds)
        file(COPY ${DATA_FILE} DESTINATION ${BUILD}/data_file_seeds)
        list(APPEND extra ${BUILD}/data_file_seeds)
    endif()
    if(EXISTS ${SOURCE}/${target}.dict)
        list(APPEND extra -dict=${SOURCE}/${target}.dict)
    endif()
    run(${BUILD}/${target} -max_total_time=${seconds} -timeout=20 -rss_limit_mb=1024
        -max_len=${max_len} -len_control=0 -print_final_stats=1
        -artifact_prefix=${BUILD}/artifacts/${name}- ${corpus} ${extra})
endforeach()
