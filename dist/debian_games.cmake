# Run by cpack on the staged tree before the Debian package is made: Debian
# keeps games in /usr/games. From there the shipped data is found the same
# way (../share/bramboberry) and the menu entries find the commands on PATH.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(CPACK_GENERATOR STREQUAL "DEB" AND EXISTS ${staged}/bin)
  file(RENAME ${staged}/bin ${staged}/games)
endif()
