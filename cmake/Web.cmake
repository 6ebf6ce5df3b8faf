# The browser build (Emscripten, from `make web`): the same engine layer, game and app
# libraries as the desktop's, linked with the libraries scripts/web-prefix builds into
# VILAREJO_WEB_PREFIX, into build/web/vilarejo.js, .wasm and .data beside the page (web/).
set(VILAREJO_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-prefix" CACHE PATH "The libraries built for the browser")
set(VILAREJO_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and the game go")
set(P ${VILAREJO_WEB_PREFIX})
set(VILAREJO_APP_ID org.vilarejo.Vilarejo)
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3 imgui kissfft-float)
    if(NOT EXISTS ${P}/lib/lib${lib}.a)
        message(FATAL_ERROR "${P}/lib/lib${lib}.a is missing: run scripts/web-prefix first (make web does)")
    endif()
endforeach()

# Exceptions as wasm's own, for the engine and every library alike.
add_compile_options(-fwasm-exceptions -Wall -Wextra -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# Header-only libraries come in as they are on the desktop; spdlog and fmt as headers alone.
add_compile_definitions(FMT_HEADER_ONLY SPDLOG_HEADER_ONLY)
set(WEB_INCLUDES ${P}/include ${P}/include/bullet ${P}/include/imgui ${P}/include/stb)
set(WEB_LIBS ${P}/lib/libSDL2.a ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a
             ${P}/lib/libsqlite3.a ${P}/lib/libimgui.a ${P}/lib/libkissfft-float.a)

file(GLOB_RECURSE PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
# No EGL in the browser: the canvas's WebGL 2 context is the only one.
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/OffscreenContext\\.cpp$")
add_library(vilarejo_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(vilarejo_platform PUBLIC src)
target_include_directories(vilarejo_platform SYSTEM PUBLIC ${WEB_INCLUDES})
# Not a system folder: it must come before Emscripten's own (older) SDL headers.
target_include_directories(vilarejo_platform PUBLIC ${P}/include/SDL2)
target_compile_definitions(vilarejo_platform PRIVATE VILAREJO_DATA_DIR="/data" VILAREJO_BIN_TO_DATA="../share/vilarejo")

set(GAME_DIRS state showroom workshop navigation traffic jobs character gadgets ads shell)
set(GAME_SOURCES)
foreach(dir ${GAME_DIRS})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS src/${dir}/*.cpp)
    list(APPEND GAME_SOURCES ${dir_sources})
endforeach()
add_library(vilarejo_game STATIC ${GAME_SOURCES})
target_link_libraries(vilarejo_game PUBLIC vilarejo_platform)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
set(VILAREJO_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_target(vilarejo_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=${VILAREJO_GENERATED}
            -DVERSION=${PROJECT_VERSION} -DRELEASE_DATE=${VILAREJO_RELEASE_DATE}
            -DMETAINFO_IN=${CMAKE_SOURCE_DIR}/packaging/${VILAREJO_APP_ID}.metainfo.xml.in
            -DMETAINFO=${VILAREJO_APP_ID}.metainfo.xml -P ${CMAKE_SOURCE_DIR}/cmake/WriteVersion.cmake
    BYPRODUCTS ${VILAREJO_GENERATED}/BuildVersion.h
    COMMENT "Version and commit of this build")
add_library(vilarejo_app STATIC ${APP_SOURCES})
add_dependencies(vilarejo_app vilarejo_version)
target_include_directories(vilarejo_app PRIVATE ${VILAREJO_GENERATED})
target_link_libraries(vilarejo_app PUBLIC vilarejo_game)

# The game's files in the download: scenes, assets and the one font, where the desktop finds them.
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(vilarejo src/app/WebMain.cpp)
target_link_libraries(vilarejo PRIVATE vilarejo_app ${WEB_LIBS})
set_target_properties(vilarejo PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VILAREJO_WEB_OUT})
target_link_options(vilarejo PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # vilarejo.js.symbols names the functions for tools/web_sizes.py (the wasm keeps no names).
    --emit-symbol-map
    -sEXPORTED_RUNTIME_METHODS=[FS,ENV,ccall,addRunDependency,removeRunDependency]
    # SDL's audio needs these two from Emscripten's library (a file: CMake would escape the $).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/data/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/data/assets"
    "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
set_property(TARGET vilarejo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
# The page and its script beside the game.
add_custom_command(TARGET vilarejo POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js ${VILAREJO_WEB_OUT}/)
