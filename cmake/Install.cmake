# Installing Dwellpad, and its Debian package (`cpack -G DEB` in the build folder): the two
# programs and their private helper, menu entries, icons, AppStream metadata, manual pages,
# the copyright and changelog, and the defaults that every user's setting.ini starts from.
# The top CMakeLists.txt includes this after every target exists.
#
# Layout under the prefix (what settings/SettingsLocation.h and the programs rely on):
#   bin/tapdeck, bin/clickdeck
#   libexec/dwellpad/deckguard         found by the programs from their own folder
#   share/dwellpad/setting.ini         ../share/dwellpad/setting.ini beside bin/: its presence
#                                      marks an installed copy, whose settings are per user

include(GNUInstallDirs)

# The package installs under /usr. Its desktop entries name the programs by their full paths
# there (KWin matches a program by it), so they are made for that prefix.
set(DWELL_PACKAGE_PREFIX /usr)
set(DWELL_PACKAGE_BINDIR ${DWELL_PACKAGE_PREFIX}/${CMAKE_INSTALL_BINDIR})
set(DWELL_PACKAGE_LIBEXECDIR ${DWELL_PACKAGE_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR})

set(DWELL_PROJECT_URL "https://dwellpad.example.org" CACHE STRING
    "The project's home page, named in the AppStream metadata and the package")
set(DWELL_SCREENSHOT_URL "${DWELL_PROJECT_URL}/docs" CACHE STRING
    "Where the pictures of docs/ are published, for the AppStream screenshots")
set(DWELL_MAINTAINER "The Dwellpad developers <dwellpad@example.org>" CACHE STRING
    "The Maintainer of the Debian package")
# The day the release that project(VERSION) names was made: the changelog, the manual pages
# and the AppStream release carry it. Change it together with the version.
set(DWELL_RELEASE_DATE 2026-12-15)

find_program(DWELL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(DWELL_GZIP gzip REQUIRED)
find_program(DWELL_DATE date REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                        ${DWELL_DATE} -u -R -d "${DWELL_RELEASE_DATE} 00:00:00 UTC"
                OUTPUT_VARIABLE DWELL_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(dwell_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(dwell_generated ${PROJECT_BINARY_DIR}/packaging)
set(dwell_programs tapdeck clickdeck)
set(dwell_generated_files)

# Gzip as Debian wants it: best compression, no name and no time stamp in the header, so
# that the same input always gives the same package.
function(dwell_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${DWELL_GZIP} -9 -n -c ${input} > ${output}
    DEPENDS ${input} VERBATIM)
endfunction()

foreach(program IN LISTS dwell_programs)
  set(id org.dwellpad.${program})
  configure_file(${dwell_packaging}/${id}.metainfo.xml.in
                 ${dwell_generated}/${id}.metainfo.xml @ONLY)
  configure_file(${dwell_packaging}/man/${program}.1.in ${dwell_generated}/man/${program}.1 @ONLY)
  dwell_gzip(${dwell_generated}/man/${program}.1 ${dwell_generated}/man/${program}.1.gz)
  list(APPEND dwell_generated_files ${dwell_generated}/man/${program}.1.gz)

  # The PNG sizes of the hicolor theme that menus and docks ask for, from the one SVG.
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${dwell_generated}/icons/${size}x${size}/apps/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dwell_generated}/icons/${size}x${size}/apps
      COMMAND ${DWELL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png}
              ${dwell_packaging}/icons/${id}.svg
      DEPENDS ${dwell_packaging}/icons/${id}.svg VERBATIM)
    list(APPEND dwell_generated_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()

  install(FILES ${dwell_packaging}/icons/${id}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  configure_file(${dwell_packaging}/${id}.desktop.in ${dwell_generated}/${id}.desktop @ONLY)
  install(FILES ${dwell_generated}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${dwell_generated}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${dwell_generated}/man/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

configure_file(${dwell_packaging}/changelog.in ${dwell_generated}/changelog @ONLY)
dwell_gzip(${dwell_generated}/changelog ${dwell_generated}/changelog.gz)
list(APPEND dwell_generated_files ${dwell_generated}/changelog.gz)
add_custom_target(dwell_package_data ALL DEPENDS ${dwell_generated_files})
# Everything the install rules below take from the build, for whoever packs it (the tests).
add_custom_target(dwell_installable)
add_dependencies(dwell_installable dwell_package_data ${dwell_programs})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS ${dwell_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The helper that lets up held keys when a program dies is private to the programs: not on
# the PATH, where they look for it next to themselves or in ../libexec/dwellpad/.
if(TARGET deckguard)
  install(TARGETS deckguard RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/dwellpad)
  # Hidden from menus; it names deckguard for KWin (see the file).
  configure_file(${dwell_packaging}/org.dwellpad.deckguard.desktop.in
                 ${dwell_generated}/org.dwellpad.deckguard.desktop @ONLY)
  install(FILES ${dwell_generated}/org.dwellpad.deckguard.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  add_dependencies(dwell_installable deckguard)
endif()
install(FILES ${dwell_packaging}/setting.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/dwellpad)
install(FILES ${dwell_packaging}/copyright ${dwell_generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/dwellpad)

# The Debian package. Its library dependencies are computed by dpkg-shlibdeps from the
# programs themselves; only what no library link shows is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dwellpad)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Dwellpad developers")
set(CPACK_PACKAGE_CONTACT "${DWELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "on-screen keyboards and dwell click for X11")
# Debian wants the lines of the long description under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Dwellpad is for people who can move a pointer but cannot type, or cannot
press a mouse button, with ease. Every control on its small, always-on-top
panels works by a click or by resting the pointer on it for a delay.
tapdeck offers a full keyboard, a typing keyboard, a function keyboard and a
numeric pad (US English and Thai), an application launcher and a web-site
opener; the keys go to the application that has the keyboard focus.
clickdeck performs a left click, a double click, a drag and drop or a right
click after a delay. Each user's settings live in
~/.config/dwellpad/setting.ini.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${DWELL_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DWELL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${DWELL_PROJECT_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The web-site opener hands addresses to xdg-open; Thai captions need a Thai font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-thai-tlwg")
include(CPack)
