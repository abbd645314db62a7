# Common settings for the project's own targets.

# Warnings are errors on our own code; third-party headers come in as SYSTEM includes.
# (The sanitizer build keeps the warnings but not as errors: GCC's flow warnings misfire on
# instrumented code, and the normal build already holds the line.)
function(reversi_defaults target)
    if(REVERSI_SANITIZE OR REVERSI_THREAD_SANITIZE)
        target_compile_options(${target} PRIVATE -Wall -Wextra)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    endif()
    target_compile_features(${target} PUBLIC cxx_std_20)
endfunction()

# For targets measured or shipped: assertions off.
function(reversi_release target)
    target_compile_definitions(${target} PRIVATE NDEBUG)
endfunction()

# Adds every subdirectory of the calling directory that has its own CMakeLists.txt, so that
# independent areas (engine, framework, ...) keep their own lists.
function(reversi_add_subdirectories)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    list(SORT children)
    foreach(child ${children})
        get_filename_component(dir ${child} DIRECTORY)
        add_subdirectory(${dir})
    endforeach()
endfunction()

# Registers the GoogleTest cases of `target` with CTest, each carrying every label given
# (gtest_discover_tests alone cannot pass a list-valued property through).
# Usage: reversi_add_gtest(target LABELS fast engine)
function(reversi_add_gtest target)
    cmake_parse_arguments(ARG "" "" "LABELS" ${ARGN})
    gtest_discover_tests(${target} TEST_LIST ${target}_TESTS DISCOVERY_TIMEOUT 60)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${script}
        "if(${target}_TESTS)\n"
        "    set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
