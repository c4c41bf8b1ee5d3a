# Installs quorvel as a desktop program: the executable, its help pages, the desktop entry, the
# icon in the sizes desktops look for and the manual page, in their FHS and XDG places below
# any prefix. The help pages are also copied beside the built executable, so a build folder
# finds them the way an installed copy does (bin/../share/quorvel/help).
include(GNUInstallDirs)

find_program(QUORVEL_SCDOC scdoc)
find_program(QUORVEL_RSVG_CONVERT rsvg-convert)
find_program(QUORVEL_GZIP gzip)
if(NOT QUORVEL_SCDOC OR NOT QUORVEL_RSVG_CONVERT OR NOT QUORVEL_GZIP)
  message(FATAL_ERROR "The manual page and the icons are made with scdoc, rsvg-convert (librsvg2-bin) "
                      "and gzip: run scripts/install-deps.sh")
endif()

set(QUORVEL_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(QUORVEL_HELP_SOURCE_DIR ${PROJECT_SOURCE_DIR}/help)
set(QUORVEL_DIST_BINARY_DIR ${PROJECT_BINARY_DIR}/dist)

# Help pages beside the executable.
file(GLOB QUORVEL_HELP_FILES CONFIGURE_DEPENDS ${QUORVEL_HELP_SOURCE_DIR}/*)
set(QUORVEL_HELP_STAMP ${QUORVEL_DIST_BINARY_DIR}/help.stamp)
add_custom_command(OUTPUT ${QUORVEL_HELP_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:quorvel>/quorvel-help
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEL_HELP_SOURCE_DIR} $<TARGET_FILE_DIR:quorvel>/quorvel-help
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVEL_HELP_STAMP}
  DEPENDS ${QUORVEL_HELP_FILES}
  COMMENT "Copying the help pages beside quorvel"
  VERBATIM)

# Manual page: scdoc source with the version filled in, compressed as Debian installs them.
configure_file(${QUORVEL_DIST_DIR}/quorvel.1.scd ${QUORVEL_DIST_BINARY_DIR}/quorvel.1.scd @ONLY)
set(QUORVEL_MANUAL ${QUORVEL_DIST_BINARY_DIR}/quorvel.1)
add_custom_command(OUTPUT ${QUORVEL_MANUAL} ${QUORVEL_MANUAL}.gz
  COMMAND sh -c "\"$0\" <\"$1\" >\"$2\" && \"$3\" -9nc \"$2\" >\"$2.gz\""
          ${QUORVEL_SCDOC} ${QUORVEL_DIST_BINARY_DIR}/quorvel.1.scd ${QUORVEL_MANUAL} ${QUORVEL_GZIP}
  DEPENDS ${QUORVEL_DIST_BINARY_DIR}/quorvel.1.scd
  COMMENT "Making the manual page quorvel.1"
  VERBATIM)

# Icons: the drawing itself, and pictures at the sizes menus and docks ask for first.
set(QUORVEL_ICON_SIZES 48 256)
set(QUORVEL_ICON_PICTURES)
foreach(size ${QUORVEL_ICON_SIZES})
  set(picture ${QUORVEL_DIST_BINARY_DIR}/icons/${size}x${size}/quorvel.png)
  add_custom_command(OUTPUT ${picture}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_DIST_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${QUORVEL_RSVG_CONVERT} -w ${size} -h ${size} -o ${picture} ${QUORVEL_DIST_DIR}/quorvel.svg
    DEPENDS ${QUORVEL_DIST_DIR}/quorvel.svg
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND QUORVEL_ICON_PICTURES ${picture})
endforeach()

add_custom_target(quorvel_desktop_files ALL DEPENDS ${QUORVEL_HELP_STAMP} ${QUORVEL_MANUAL}.gz ${QUORVEL_ICON_PICTURES})
# Whoever builds the program (tests included) gets a program that finds its help.
add_dependencies(quorvel quorvel_desktop_files)

install(TARGETS quorvel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET quorvel_gui_module)
  install(TARGETS quorvel_gui_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/quorvel)
endif()
install(DIRECTORY ${QUORVEL_HELP_SOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel/help)
install(FILES ${QUORVEL_DIST_DIR}/quorvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_DIST_DIR}/quorvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size ${QUORVEL_ICON_SIZES})
  install(FILES ${QUORVEL_DIST_BINARY_DIR}/icons/${size}x${size}/quorvel.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUORVEL_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
