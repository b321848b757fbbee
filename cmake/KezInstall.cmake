# What `cmake --install` puts where: the programs, the desktop entry, the icons, the AppStream
# metadata, the manual pages, and the shelf's autostart entry. Everything lands under the
# prefix (DESTDIR honoured), except the autostart entry of a /usr install, which belongs in
# /etc/xdg. The programs find nothing through the source tree or the prefix: the built-in
# defaults travel inside the executable as a resource, so no "defaults" file is installed.
include(GNUInstallDirs)

# Where Kez lives and takes bug reports. FIXME: placeholders until Kez has a public home;
# the About window's home page should be the same address.
set(KEZ_APP_ID org.example.kez)
set(KEZ_HOMEPAGE https://kez.example.org/)
set(KEZ_BUGS https://kez.example.org/issues)
set(KEZ_SCREENSHOT https://kez.example.org/screenshots/main-window.png)
# The date of the release named by the version (AppStream wants one per release).
set(KEZ_RELEASE_DATE 2026-12-19)

set(KEZ_PROGRAMS kez kezwatch kezdump)
install(TARGETS ${KEZ_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET kezshelf)
  install(TARGETS kezshelf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The desktop charts come back at login; a shelf with nothing stored exits at once.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(autostart /etc/xdg/autostart)
  else()
    set(autostart ${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/data/kezshelf.desktop DESTINATION ${autostart})
endif()

set(data ${CMAKE_BINARY_DIR}/data)
install(FILES ${CMAKE_SOURCE_DIR}/data/kez.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/data/kez.metainfo.xml.in
  ${data}/${KEZ_APP_ID}.metainfo.xml @ONLY)
install(FILES ${data}/${KEZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(page kez kezwatch kezdump kezshelf)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1.in ${data}/man/${page}.1 @ONLY)
  install(FILES ${data}/man/${page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The icon is drawn by a small program at build time: one SVG and a PNG per size.
set(KEZ_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(kez-draw-icon ${CMAKE_SOURCE_DIR}/data/icon/DrawIcon.cpp)
target_link_libraries(kez-draw-icon PRIVATE PkgConfig::KEZ_GFX)
set(icons ${data}/icons)
set(icon_files ${icons}/kez.svg)
foreach(size ${KEZ_ICON_SIZES})
  list(APPEND icon_files ${icons}/kez-${size}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icons}
  COMMAND kez-draw-icon ${icons}
  DEPENDS kez-draw-icon
  COMMENT "Drawing Kez's icon")
add_custom_target(kez_icons ALL DEPENDS ${icon_files})
install(FILES ${icons}/kez.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${KEZ_ICON_SIZES})
  install(FILES ${icons}/kez-${size}.png RENAME kez.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
