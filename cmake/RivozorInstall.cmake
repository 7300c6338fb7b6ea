# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
# The installed tree mirrors the build tree inside one folder of its own, so that nothing lands
# in a folder other programs share: <prefix>/lib/rivozor/Rivozor is the program folder (the
# executable, RivozorCfg, RivozorSkin, NVRTimeZones, DServer; a site's settings in it are links to
# their files under etc, the tzdata tables links to tzdata's), <prefix>/lib/rivozor/Lang holds
# the language files the program looks for beside its folder, and <prefix>/bin/rivozor is a
# relative link to the executable: the program finds its folder from the executable's real path.
# What the program writes at run time goes to the user's store, never below the prefix.
# Everything comes from the sources and the drawn pictures, never from the build tree's program
# folder, where runs of the build leave their own files.

set(RIVOZOR_INSTALL_HOME lib/rivozor)
set(program_dir ${RIVOZOR_INSTALL_HOME}/Rivozor)
set(generated ${CMAKE_BINARY_DIR}/generated/install)

# A site's settings, which an installation edits: the package's configuration files, kept over
# upgrades (cmake/RivozorInstallLinks.cmake puts them under etc).
file(GLOB dserver_lists RELATIVE ${PROJECT_SOURCE_DIR}/resources ${PROJECT_SOURCE_DIR}/resources/DServer/*)
set(RIVOZOR_SITE_SETTINGS RivozorCfg/Rivozor.ini ${dserver_lists})

install(TARGETS Rivozor RUNTIME DESTINATION ${program_dir})
# A stripped executable keeps no compiler's notes either, as Debian's own packaging strips them.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_dir}/Rivozor\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${program_dir}
  PATTERN Lang EXCLUDE PATTERN DServer EXCLUDE PATTERN Rivozor.ini EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Lang DESTINATION ${RIVOZOR_INSTALL_HOME})
install(DIRECTORY ${RIVOZOR_SKIN_DIR}/ DESTINATION ${program_dir}/RivozorSkin)
install(CODE "
  set(RIVOZOR_PROGRAM_DIR ${program_dir})
  set(RIVOZOR_SITE_SETTINGS \"${RIVOZOR_SITE_SETTINGS}\")
  set(RIVOZOR_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
  set(RIVOZOR_TZDATA_DIR ${RIVOZOR_TZDATA_DIR})")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/RivozorInstallLinks.cmake)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/rivozor\")
  file(CREATE_LINK ../${program_dir}/Rivozor \"\${bin}/rivozor\" SYMBOLIC)")

# The mark of an installed program folder: the program then writes its files to each user's
# store, whoever runs it.
file(WRITE ${generated}/installed
  "This folder was installed: the program writes its files to each user's store, never here.\n")
install(FILES ${generated}/installed DESTINATION ${program_dir})

# The manual page and the changelog, compressed as Debian wants them (gzip -9n: no name, no time).
# The page names the package's file, which restores the package's files.
configure_file(${PROJECT_SOURCE_DIR}/packaging/rivozor.1 ${generated}/page/rivozor.1 @ONLY)
foreach(source ${generated}/page/rivozor.1 ${PROJECT_SOURCE_DIR}/packaging/changelog)
  cmake_path(GET source FILENAME name)
  add_custom_command(OUTPUT ${generated}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${generated}/${name}
    COMMAND gzip -9nf ${generated}/${name}
    DEPENDS ${source}
    VERBATIM)
endforeach()
add_custom_target(rivozor_documents ALL DEPENDS ${generated}/rivozor.1.gz ${generated}/changelog.gz)
install(FILES ${generated}/rivozor.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${generated}/changelog.gz DESTINATION share/doc/rivozor)

# The menu entry, with the program icon drawn in the icon theme's sizes.
set(menu_icons ${CMAKE_BINARY_DIR}/generated/menu-icons)
add_custom_command(OUTPUT ${menu_icons}/256x256/apps/rivozor.png
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/skingen/skingen.py --menu-icons ${menu_icons}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/skingen/skingen.py ${PROJECT_SOURCE_DIR}/tools/skingen/glyphs.py
  COMMENT "Drawing the menu entry's icons"
  VERBATIM)
add_custom_target(rivozor_menu_icons ALL DEPENDS ${menu_icons}/256x256/apps/rivozor.png)
install(DIRECTORY ${menu_icons}/ DESTINATION share/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/rivozor.desktop DESTINATION share/applications)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rivozor)
set(CPACK_PACKAGE_CONTACT "Rivozor maintainers <maintainers@rivozor.invalid>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${RIVOZOR_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "configuration client for network video recorders
Finds the network video recorders (NVRs) of the local network by itself, logs
in to one, and reads and changes its configuration: cameras and groups,
accounts, recording schedules, disks, logs, network, time, firmware and
backup.")
# The libraries the program links, as dpkg-shlibdeps finds them, tzdata, whose tables the
# program reads, and the families made to the metrics of the faces it names, in which its texts
# take the room its layouts give them; the opener of exported folders and the CJK fonts of the
# Chinese texts are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata, fonts-crosextra-carlito, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
# The settings under /etc are configuration files; the maintainer scripts carry a site's edits
# of the versions that kept them in the program folder over to /etc and remove them on purge.
set(debian ${CMAKE_BINARY_DIR}/generated/debian)
list(TRANSFORM RIVOZOR_SITE_SETTINGS PREPEND /etc/rivozor/ OUTPUT_VARIABLE conffiles)
list(JOIN conffiles "\n" conffiles)
file(WRITE ${debian}/conffiles "${conffiles}\n")
list(JOIN RIVOZOR_SITE_SETTINGS " " RIVOZOR_SITE_SETTINGS_WORDS)
foreach(script preinst postinst postrm)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${script}.in ${debian}/${script} @ONLY)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian}/conffiles ${debian}/preinst ${debian}/postinst ${debian}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_RIVOZOR_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/RivozorPackageTime.cmake)
# Its Installed-Size counted from its own files, as Debian's tools count it, not from what its links
# lead to on the builder; made again by dpkg-deb, compressed as cpack compresses it.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RivozorPackageSize.cmake)
include(CPack)

if(BUILD_TESTING)
  # The package as it ships, built twice in the release configuration (two trees, at two paths):
  # its builds keep two processors busy. Its builds are bounded by their progress and each step
  # is told as it ends: ctest's bound is only a backstop, far above a first build that an empty
  # compiler cache leaves to compile everything on a busy machine.
  add_test(NAME package.deb
    COMMAND ${RIVOZOR_OWN_HOME} ${PROJECT_SOURCE_DIR}/packaging/check-package.sh ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/package-check)
  set_tests_properties(package.deb PROPERTIES COST 400 TIMEOUT 3600 PROCESSORS 2 FIXTURES_SETUP rivozor_deb)
  # The package's build as configured for a release: hardened and fortified, only what ships. It
  # reads package.deb's first tree rather than configuring one more.
  add_test(NAME package.release-build
    COMMAND ${RIVOZOR_OWN_HOME} ${PROJECT_SOURCE_DIR}/packaging/check-release-build.sh
      ${CMAKE_BINARY_DIR}/package-check/release)
  set_tests_properties(package.release-build PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED rivozor_deb)
  # A site's edit over an upgrade from the first package, read by the program, kept by remove.
  add_test(NAME package.settings
    COMMAND ${RIVOZOR_OWN_HOME} ${PROJECT_SOURCE_DIR}/packaging/check-settings.sh ${PROJECT_SOURCE_DIR}
      ${CMAKE_BINARY_DIR}/package-check ${CMAKE_BINARY_DIR}/package-settings)
  set_tests_properties(package.settings PROPERTIES COST 20 SKIP_RETURN_CODE 77 TIMEOUT 180 FIXTURES_REQUIRED rivozor_deb)
  # The repair commands the program prints, run as printed on the package installed from its file.
  add_test(NAME package.repair
    COMMAND ${RIVOZOR_OWN_HOME} ${PROJECT_SOURCE_DIR}/packaging/check-repair.sh ${PROJECT_SOURCE_DIR}
      ${CMAKE_BINARY_DIR}/package-check ${CMAKE_BINARY_DIR}/package-repair)
  set_tests_properties(package.repair PROPERTIES COST 45 SKIP_RETURN_CODE 77 TIMEOUT 180 FIXTURES_REQUIRED rivozor_deb)
endif()
