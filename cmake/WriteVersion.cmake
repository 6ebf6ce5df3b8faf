# Writes the build's version and commit where the executable and the AppStream metainfo take
# them from: OUT_DIR/BuildVersion.h and OUT_DIR/METAINFO (from METAINFO_IN). Run at every build
# as `cmake -DSOURCE_DIR=.. -DOUT_DIR=.. -DVERSION=.. -DRELEASE_DATE=.. -DMETAINFO_IN=..
# -DMETAINFO=.. -P cmake/WriteVersion.cmake`; a file is rewritten only when its text changes,
# so an unchanged commit rebuilds nothing. Outside a git checkout the commit is "unknown".
foreach(var SOURCE_DIR OUT_DIR VERSION RELEASE_DATE METAINFO_IN METAINFO)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "WriteVersion: give -D${var}=...")
    endif()
endforeach()

set(commit "unknown")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND ${GIT} rev-parse --short=12 HEAD WORKING_DIRECTORY ${SOURCE_DIR}
                    RESULT_VARIABLE status OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND head)
        set(commit ${head})
        # Changes not committed yet mark the build as "-dirty": its commit alone does not say
        # what was built.
        execute_process(COMMAND ${GIT} status --porcelain --untracked-files=no WORKING_DIRECTORY ${SOURCE_DIR}
                        OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(changes)
            string(APPEND commit "-dirty")
        endif()
    endif()
endif()

function(write_if_changed file text)
    if(EXISTS ${file})
        file(READ ${file} old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE ${file} "${text}")
endfunction()

write_if_changed(${OUT_DIR}/BuildVersion.h
"// Written by cmake/WriteVersion.cmake at build time: the version and commit of this build.
#pragma once
#define VILAREJO_VERSION \"${VERSION}\"
#define VILAREJO_COMMIT \"${commit}\"
")

set(VILAREJO_VERSION ${VERSION})
set(VILAREJO_COMMIT ${commit})
set(VILAREJO_RELEASE_DATE ${RELEASE_DATE})
file(READ ${METAINFO_IN} template)
string(CONFIGURE "${template}" metainfo @ONLY)
write_if_changed(${OUT_DIR}/${METAINFO} "${metainfo}")
