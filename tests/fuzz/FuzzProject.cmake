# What the engine-side fuzz projects share, included after their project(): C++20, ROOT (the
# repository) and fuzz_library(), the sources under test built once with libFuzzer's
# instrumentation, AddressSanitizer and UndefinedBehaviorSanitizer for the project's fuzzers
# to link. A coverage-ignorelist.txt beside the project keeps code that only sets the fuzzed
# input up out of the coverage that guides the fuzzer.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
get_filename_component(ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(FUZZ_SANITIZERS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

# fuzz_library(NAME SOURCES file... INCLUDES dir...)
function(fuzz_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
    set(options ${FUZZ_SANITIZERS} -O2 -g -Wall -Wextra)
    set(ignored ${CMAKE_CURRENT_SOURCE_DIR}/coverage-ignorelist.txt)
    if(EXISTS ${ignored})
        list(APPEND options -fsanitize-coverage-ignorelist=${ignored})
    endif()
    target_compile_options(${name} PUBLIC ${options})
    target_link_options(${name} PUBLIC ${FUZZ_SANITIZERS})
endfunction()
