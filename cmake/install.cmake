# make install: the three programs, the video library show-record loads, the
# data files the build made in the build folder, a desktop entry and its icon,
# under CMAKE_INSTALL_PREFIX (PREFIX in the Makefile). The show finds the data
# in share/tideglass beside its own bin folder. The last step writes
# share/tideglass/install-manifest.txt: every file put there, one a line, then
# every folder the install made, each with a / at its end; `make uninstall`
# removes the files and those folders left empty, even after a clean build.
include(GNUInstallDirs)

set(data_folder ${CMAKE_INSTALL_DATADIR}/tideglass)
set(icon_folder ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(entry_folder ${CMAKE_INSTALL_DATADIR}/applications)

install(CODE "set(desktop_template \"${PROJECT_SOURCE_DIR}/desktop/tideglass.desktop.in\")
set(entries_folder \"${PROJECT_BINARY_DIR}/desktop-entries\")
set(show_program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/show\")
set(manifest \"\${CMAKE_INSTALL_PREFIX}/${data_folder}/install-manifest.txt\")
set(entry_destination \"\${CMAKE_INSTALL_PREFIX}/${entry_folder}\")
set(destinations ${CMAKE_INSTALL_BINDIR} ${SHOW_VIDEO_LIBRARY_DESTINATION} ${data_folder} ${icon_folder} ${entry_folder})")
# Before anything is put in place: the folders the install is about to make,
# and those a previous install under the same prefix made.
install(CODE [[
set(made_folders "")
foreach(folder IN LISTS destinations)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  while(NOT folder STREQUAL "/" AND NOT EXISTS "$ENV{DESTDIR}${folder}")
    list(APPEND made_folders "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
if(EXISTS "$ENV{DESTDIR}${manifest}")
  file(STRINGS "$ENV{DESTDIR}${manifest}" earlier_folders REGEX "/$")
  list(TRANSFORM earlier_folders REPLACE "/$" "")
  list(APPEND made_folders ${earlier_folders})
endif()
list(REMOVE_DUPLICATES made_folders)
]])

install(TARGETS show show-record show-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS show_video LIBRARY DESTINATION ${SHOW_VIDEO_LIBRARY_DESTINATION})
install(FILES ${PROJECT_BINARY_DIR}/data.dt1 ${PROJECT_BINARY_DIR}/data.dt2 DESTINATION ${data_folder})
install(FILES ${PROJECT_SOURCE_DIR}/desktop/tideglass.svg DESTINATION ${icon_folder})

# The desktop entry names the program by its path under the prefix given at
# install time; it is made in a folder of that install's own, as installs
# under other prefixes may run from the same build at the same time.
install(CODE [[
string(MD5 install_key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(desktop_entry "${entries_folder}/${install_key}/tideglass.desktop")
file(READ "${desktop_template}" entry)
string(REPLACE "@SHOW_PROGRAM@" "${show_program}" entry "${entry}")
file(WRITE "${desktop_entry}" "${entry}")
file(INSTALL DESTINATION "${entry_destination}" TYPE FILE FILES "${desktop_entry}")
list(TRANSFORM made_folders APPEND "/")
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" installed)
list(JOIN made_folders "\n" folders)
file(WRITE "$ENV{DESTDIR}${manifest}" "${installed}\n")
if(made_folders)
  file(APPEND "$ENV{DESTDIR}${manifest}" "${folders}\n")
endif()
]])
