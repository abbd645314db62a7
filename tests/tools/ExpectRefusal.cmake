# Runs COMMAND (words separated by '|') and checks that it exits with EXIT and says ERROR (a
# regular expression) on standard error: a refusal, not a crash or a silent success.
string(REPLACE "|" ";" words "${COMMAND}")
execute_process(COMMAND ${words} RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "exit status '${status}', wanted ${EXIT}; standard error: ${error}")
endif()
if(NOT error MATCHES "${ERROR}")
    message(FATAL_ERROR "standard error does not say '${ERROR}': ${error}")
endif()
