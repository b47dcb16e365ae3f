# Installation under a prefix, laid out like any Linux program:
#   PREFIX/bin/vandu                         the program
#   PREFIX/bin/vandu-sim, vandu-emu          the headless tools
#   PREFIX/bin/vandu-sweep                   the sweep script (tools/sweep.sh)
#   PREFIX/lib/vandu/                        their shared libraries
#   PREFIX/share/vandu/media/                the media folder
#   PREFIX/share/vandu/lejos/                the bundled leJOS home, with docs/api/
#   PREFIX/share/vandu/examples/             example programs and Arena.vandu
#   PREFIX/share/applications/vandu.desktop  the desktop menu entry
#   PREFIX/share/mime/packages/vandu.xml     the .vandu file type
#   PREFIX/share/icons/hicolor/NxN/apps/vandu.png
# The program finds the media folder and the leJOS home from its own path
# when the configuration names none. Files that name folders (the engine's
# resource list, the example simulation) are written for the prefix at
# install time. `cpack -G DEB` makes a Debian package of the same tree.
if(NOT VANDU_GUI OR NOT TARGET vandu)
  return()
endif()
include(GNUInstallDirs)

set(vandu_share share/vandu)
set(vandu_libdir ${CMAKE_INSTALL_LIBDIR}/vandu)
set(vandu_shared_libs vandu_model_records vandu_model vandu_base vandu_physics vandu_rcx)

set(vandu_programs vandu vandu-sim vandu-emu)
set_target_properties(${vandu_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${vandu_libdir}")
set_target_properties(${vandu_shared_libs} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${vandu_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/sweep.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME vandu-sweep)
install(TARGETS ${vandu_shared_libs} LIBRARY DESTINATION ${vandu_libdir})

# The media folder as the build assembled it; its resource list is written
# again below with the installed folders.
install(DIRECTORY ${CMAKE_BINARY_DIR}/media/ DESTINATION ${vandu_share}/media
  PATTERN "CMakeFiles" EXCLUDE
  PATTERN "cmake_install.cmake" EXCLUDE
  PATTERN "CTestTestfile.cmake" EXCLUDE
  PATTERN "Makefile" EXCLUDE
  PATTERN "*.log" EXCLUDE
  PATTERN "resources.cfg" EXCLUDE
  PATTERN "*.so" EXCLUDE)
set(vandu_plugins RightTouchSensor LeftTouchSensor CompassSensor LightSensor RotationSensor)
set_target_properties(${vandu_plugins} PROPERTIES INSTALL_RPATH "$ORIGIN/../../../../../${vandu_libdir}")
install(TARGETS ${vandu_plugins} LIBRARY DESTINATION ${vandu_share}/media/plugins/release)

# The leJOS home: class library, its API pages, lejosc, and the link tool
# built for it.
install(DIRECTORY ${CMAKE_BINARY_DIR}/lejos/lib ${CMAKE_BINARY_DIR}/lejos/docs DESTINATION ${vandu_share}/lejos)
install(PROGRAMS ${CMAKE_BINARY_DIR}/lejos/bin/lejosc DESTINATION ${vandu_share}/lejos/bin)
install(TARGETS emu-lejos RUNTIME DESTINATION ${vandu_share}/lejos/bin)

# Example programs, their images, and the example simulation naming them.
file(GLOB vandu_example_sources ${CMAKE_SOURCE_DIR}/examples/*.java)
install(FILES ${vandu_example_sources} DESTINATION ${vandu_share}/examples)
# The images and their debug maps; the build's own folders stay behind
# (FILES_MATCHING alone would still make them, empty).
install(DIRECTORY ${CMAKE_BINARY_DIR}/examples/ DESTINATION ${vandu_share}/examples
  FILES_MATCHING PATTERN "*.emu" PATTERN "*.emu.map"
  PATTERN "CMakeFiles" EXCLUDE PATTERN "classes" EXCLUDE)

# The program's icon in the usual sizes, and the file type of projects.
install(DIRECTORY ${CMAKE_BINARY_DIR}/media-staging/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/media/desktop/vandu-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vandu.xml)

# Written for the prefix the installation goes to (DESTDIR stays out of the
# paths inside the files; the example simulation names its programs and
# sources relative to its own folder).
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(root \"\$ENV{DESTDIR}\${prefix}\")
  set(media \"\${prefix}/${vandu_share}/media\")
  file(READ \"${CMAKE_BINARY_DIR}/media/config/resources.cfg\" resources)
  string(REPLACE \"${CMAKE_BINARY_DIR}/media\" \"\${media}\" resources \"\${resources}\")
  file(WRITE \"\${root}/${vandu_share}/media/config/resources.cfg\" \"\${resources}\")
  file(READ \"${CMAKE_SOURCE_DIR}/media/desktop/vandu.desktop.in\" entry)
  string(REPLACE \"@VANDU_INSTALLED_PROGRAM@\" \"\${prefix}/${CMAKE_INSTALL_BINDIR}/vandu\" entry \"\${entry}\")
  string(REPLACE \"@VANDU_INSTALLED_MEDIA@\" \"\${media}\" entry \"\${entry}\")
  file(WRITE \"\${root}/${CMAKE_INSTALL_DATADIR}/applications/vandu.desktop\" \"\${entry}\")
  execute_process(
    COMMAND \"$<TARGET_FILE:vandu-example-simulation>\" \"\${root}/${vandu_share}/media\"
            \"\${root}/${vandu_share}/examples\" \"\${root}/${vandu_share}/examples\"
            \"\${root}/${vandu_share}/examples/Arena.vandu\" \"\${media}\"
    RESULT_VARIABLE written)
  if(NOT written EQUAL 0)
    message(FATAL_ERROR \"Cannot write the installed example simulation\")
  endif()
")

# The Debian package: the same tree under /usr.
set(CPACK_PACKAGE_NAME vandu)
set(CPACK_PACKAGE_VENDOR "VANDU")
set(CPACK_PACKAGE_CONTACT "VANDU developers <vandu@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Simulator for small wheeled robots built around the LEGO RCX brick")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries the program links, and what it loads or reads at run time:
# OGRE's plug-ins and shader library (in OGRE's own package), the fonts,
# Mesa's OpenGL. A Java compiler is needed only to build robot programs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6, libstdc++6, libwxgtk3.2-1, libwxbase3.2-1, libgtk-3-0, libx11-6, libode8, libogre1.12.10, fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openjdk-17-jdk-headless | default-jdk-headless")
include(CPack)
