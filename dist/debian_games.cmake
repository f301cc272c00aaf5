# Run by cpack on the staged tree before the Debian package is made: Debian
# keeps games in /usr/games. From there the shipped data is found the same
# way (../share/bramboberry) and the menu entries find the commands on PATH.
# The programs, already stripped of their symbols, also lose the sections
# that only say which compiler made them, as Debian's own packages do.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(CPACK_GENERATOR STREQUAL "DEB" AND EXISTS ${staged}/bin)
  file(RENAME ${staged}/bin ${staged}/games)
  file(GLOB programs ${staged}/games/*)
  foreach(program ${programs})
    execute_process(COMMAND ${CPACK_BRAMBOBERRY_STRIP} --remove-section=.comment --remove-section=.note ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
