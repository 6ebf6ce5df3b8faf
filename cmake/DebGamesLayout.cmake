# Run by CPack between staging the install and writing the .deb (CPACK_PRE_BUILD_SCRIPTS): a
# Debian game's executable lives in /usr/games, beside /usr/bin, so the data it finds at
# ../share/vilarejo from its own folder is the same. A plain install keeps PREFIX/bin.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${staged}/bin/vilarejo)
    message(FATAL_ERROR "DebGamesLayout: ${staged}/bin/vilarejo was not staged")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/vilarejo ${staged}/games/vilarejo)
file(GLOB left ${staged}/bin/*)
if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
endif()
