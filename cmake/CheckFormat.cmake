# The formatting check: every file named in cmake/formatted-files.txt (one path from the
# repository root a line, `#` starts a comment) must read as clang-format writes it with the
# root's .clang-format. Files join the list as they are formatted, so a change to any other
# file never fails here. Run as `cmake -DSOURCE_DIR=<repo> -P cmake/CheckFormat.cmake`.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckFormat: give -DSOURCE_DIR=<the repository>")
endif()
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "CheckFormat: clang-format is not installed (scripts/install-deps installs it)")
endif()

file(STRINGS ${SOURCE_DIR}/cmake/formatted-files.txt entries)
set(files "")
foreach(entry IN LISTS entries)
    string(STRIP "${entry}" entry)
    if(entry STREQUAL "" OR entry MATCHES "^#")
        continue()
    endif()
    if(NOT EXISTS ${SOURCE_DIR}/${entry})
        message(FATAL_ERROR "CheckFormat: cmake/formatted-files.txt names ${entry}, which does not exist")
    endif()
    list(APPEND files ${entry})
endforeach()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status
                ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(NOTICE "${out}")
    message(FATAL_ERROR "Some files of cmake/formatted-files.txt are not formatted; run: clang-format -i $(grep -v '^#' cmake/formatted-files.txt)")
endif()
list(LENGTH files count)
message(STATUS "${count} files read as clang-format writes them")
