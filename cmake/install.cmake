# make install: the three programs, the video library show-record loads, the
# data files made in the build folder (`show-data build --out .`, which the
# Makefile runs first), a desktop entry and its icon, under
# CMAKE_INSTALL_PREFIX (PREFIX in the Makefile). The show finds the data in
# share/tideglass beside its own bin folder. The last step
# writes share/tideglass/install-manifest.txt, the list of every file put
# there, which `make uninstall` removes again, even after a clean build.
include(GNUInstallDirs)

install(TARGETS show show-record show-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS show_video LIBRARY DESTINATION ${SHOW_VIDEO_LIBRARY_DESTINATION})
install(FILES ${PROJECT_BINARY_DIR}/data.dt1 ${PROJECT_BINARY_DIR}/data.dt2
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tideglass)
install(FILES ${PROJECT_SOURCE_DIR}/desktop/tideglass.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entry names the program by its path under the prefix given at
# install time.
install(CODE "set(desktop_template \"${PROJECT_SOURCE_DIR}/desktop/tideglass.desktop.in\")
set(desktop_entry \"${PROJECT_BINARY_DIR}/tideglass.desktop\")
set(show_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/show\")
set(manifest_folder \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/tideglass\")
set(entry_folder \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")")
install(CODE [[
file(READ "${desktop_template}" entry)
string(REPLACE "@SHOW_PROGRAM@" "${show_program}" entry "${entry}")
file(WRITE "${desktop_entry}" "${entry}")
file(INSTALL DESTINATION "${entry_folder}" TYPE FILE FILES "${desktop_entry}")
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" installed)
file(WRITE "$ENV{DESTDIR}${manifest_folder}/install-manifest.txt" "${installed}\n")
]])
