# Installation (cmake --install) and the Debian package (cpack -G DEB).
#
# The installed tree mirrors the build tree inside one folder of its own, so that nothing lands
# in a folder other programs share: <prefix>/lib/rivozor/Rivozor is the program folder (the
# executable, RivozorCfg, RivozorSkin, NVRTimeZones, DServer), <prefix>/lib/rivozor/Lang holds
# the language files the program looks for beside its folder, and <prefix>/bin/rivozor is a
# relative link to the executable: the program finds its folder from the executable's real path.
# What the program writes at run time goes to the user's store, never below the prefix.
# Everything comes from the sources and the drawn pictures, never from the build tree's program
# folder, where runs of the build leave their own files.

set(RIVOZOR_INSTALL_HOME lib/rivozor)
set(program_dir ${RIVOZOR_INSTALL_HOME}/Rivozor)

install(TARGETS Rivozor RUNTIME DESTINATION ${program_dir})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${program_dir} PATTERN Lang EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/Lang DESTINATION ${RIVOZOR_INSTALL_HOME})
install(DIRECTORY ${RIVOZOR_SKIN_DIR}/ DESTINATION ${program_dir}/RivozorSkin)
install(FILES ${RIVOZOR_TZDATA_DIR}/zone.tab ${RIVOZOR_TZDATA_DIR}/iso3166.tab
  DESTINATION ${program_dir}/NVRTimeZones/DefSrvSysVersion)
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  message(STATUS \"Installing: \${bin}/rivozor\")
  file(CREATE_LINK ../${program_dir}/Rivozor \"\${bin}/rivozor\" SYMBOLIC)")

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
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "configuration client for network video recorders
Finds the network video recorders (NVRs) of the local network by itself, logs in to one, and
reads and changes its configuration: cameras and groups, accounts, recording schedules, disks,
logs, network, time, firmware and backup.")
# The libraries the program links, as dpkg-shlibdeps finds them; the opener of exported folders
# and the CJK fonts of the Chinese texts are recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-noto-cjk")
include(CPack)

if(BUILD_TESTING)
  add_test(NAME package.deb
    COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-package.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/package-check)
  set_tests_properties(package.deb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
endif()
