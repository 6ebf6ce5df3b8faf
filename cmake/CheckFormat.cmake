# The formatting check: every C++ source and header of src, tests, bench and fuzz must read as
# clang-format writes it with the root's .clang-format. Run as
# `cmake -DSOURCE_DIR=<repo> -P cmake/CheckFormat.cmake`; to mend a failure, run clang-format -i
# on the files it names.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckFormat: give -DSOURCE_DIR=<the repository>")
endif()
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT CLANG_FORMAT)
    message(FATAL_ERROR "CheckFormat: clang-format is not installed (scripts/install-deps installs it)")
endif()

set(files "")
foreach(folder src tests bench fuzz)
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
    list(APPEND files ${found})
endforeach()
list(SORT files)

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE status
                ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(NOTICE "${out}")
    message(FATAL_ERROR "Some C++ files are not formatted; run clang-format -i on the files named above")
endif()
list(LENGTH files count)
message(STATUS "${count} files read as clang-format writes them")
