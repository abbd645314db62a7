# The digest of the computer player's data (Resources/title.ccz), recorded by the build in a
# generated source of the library reversi_data_digest, which the game and the engine tool link.
# The data file's own format has no check of its own, so the game's launch check and the engine
# tool compare the file they find with this. CMake's file(SHA256) needs no tool of ours at build time, cross builds included.
set(REVERSI_DATA_FILE ${PROJECT_SOURCE_DIR}/Resources/title.ccz)
set(data_digest_source ${PROJECT_BINARY_DIR}/generated/DataDigest.cpp)
add_custom_command(
    OUTPUT ${data_digest_source}
    COMMAND ${CMAKE_COMMAND} -DDATA=${REVERSI_DATA_FILE} -DOUTPUT=${data_digest_source}
            -P ${CMAKE_CURRENT_LIST_DIR}/WriteDataDigest.cmake
    DEPENDS ${REVERSI_DATA_FILE} ${CMAKE_CURRENT_LIST_DIR}/WriteDataDigest.cmake
    COMMENT "Recording the digest of title.ccz"
    VERBATIM)
add_library(reversi_data_digest STATIC ${data_digest_source})
target_include_directories(reversi_data_digest PUBLIC ${PROJECT_SOURCE_DIR}/Classes)
reversi_defaults(reversi_data_digest)
