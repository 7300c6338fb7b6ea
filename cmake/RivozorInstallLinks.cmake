# The install-time half of the install rules (cmake/RivozorInstall.cmake sets its RIVOZOR_*
# variables): where the prefix is known. A site's settings go under etc, /etc/rivozor for the
# prefix /usr (the package), else <prefix>/etc/rivozor, each with a link from the program folder,
# where the program looks for it; the time-zone tables are links to tzdata's, so that a tzdata
# update reaches the program. A link per file, never per folder: dpkg leaves an empty real folder
# behind a folder link that an upgrade replaces.

cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}/")
string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")
if(prefix STREQUAL "/usr")
  set(etc /etc/rivozor)
else()
  set(etc ${prefix}/etc/rivozor)
endif()
set(program ${prefix}/${RIVOZOR_PROGRAM_DIR})

# rivozor_link(target link): link (a path as installed) leads to target, relatively inside one
# top-level folder and absolutely across two, as Debian wants its links.
function(rivozor_link target link)
  string(REGEX MATCH "^/[^/]*" target_top "${target}")
  string(REGEX MATCH "^/[^/]*" link_top "${link}")
  cmake_path(GET link PARENT_PATH folder)
  set(text ${target})
  if(target_top STREQUAL link_top)
    cmake_path(RELATIVE_PATH target BASE_DIRECTORY ${folder} OUTPUT_VARIABLE text)
  endif()
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
  message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${text}")
  file(CREATE_LINK ${text} "$ENV{DESTDIR}${link}" SYMBOLIC)
endfunction()

foreach(file IN LISTS RIVOZOR_SITE_SETTINGS)
  cmake_path(GET file PARENT_PATH folder)
  file(INSTALL DESTINATION ${etc}/${folder} TYPE FILE FILES ${RIVOZOR_RESOURCES}/${file})
  rivozor_link(${etc}/${file} ${program}/${file})
endforeach()

foreach(table zone.tab iso3166.tab)
  rivozor_link(${RIVOZOR_TZDATA_DIR}/${table} ${program}/NVRTimeZones/DefSrvSysVersion/${table})
endforeach()
