# Fails when a tracked C++ file under ROOT differs from what clang-format makes of it.
find_package(Git QUIET)
execute_process(COMMAND ${GIT_EXECUTABLE} ls-files "*.cpp" "*.h" WORKING_DIRECTORY ${ROOT}
                OUTPUT_VARIABLE files RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0 OR files STREQUAL "")
    message(STATUS "not a git checkout: nothing to check")
    return()
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} WORKING_DIRECTORY ${ROOT}
                RESULT_VARIABLE rc ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "files not formatted with clang-format:\n${out}")
endif()
