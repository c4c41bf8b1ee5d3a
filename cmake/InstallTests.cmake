# Tests of the installed program: the desktop entry and the manual page as the desktop and man
# read them, and the program installed into a scratch root (cmake --install with DESTDIR, and the
# Debian package unpacked with dpkg -x) doing a first run, a brief lookup and finding its help.
find_program(QUORVEL_DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(QUORVEL_MAN man REQUIRED)

set(install_tests ${PROJECT_SOURCE_DIR}/tests/install)

add_test(NAME install.DesktopEntryIsValid
  COMMAND sh ${install_tests}/check-desktop-entry.sh ${PROJECT_SOURCE_DIR}/dist/quorvel.desktop)
add_test(NAME install.ManualPageRendersWithoutWarnings
  COMMAND sh ${install_tests}/check-manual-page.sh ${PROJECT_BINARY_DIR}/dist/quorvel.1)
add_test(NAME install.HelpPagesLinkUp
  COMMAND sh ${install_tests}/check-help-pages.sh ${PROJECT_SOURCE_DIR}/help)
add_test(NAME install.BuildFolderProgramFindsItsHelp
  COMMAND sh ${install_tests}/check-build-folder.sh $<TARGET_FILE:quorvel>)
add_test(NAME install.DestdirInstallRuns
  COMMAND sh ${install_tests}/check-installed.sh ${PROJECT_BINARY_DIR} tree)
add_test(NAME install.DebianPackageRuns
  COMMAND sh ${install_tests}/check-installed.sh ${PROJECT_BINARY_DIR} package)
set_tests_properties(install.DesktopEntryIsValid install.ManualPageRendersWithoutWarnings
  install.HelpPagesLinkUp install.BuildFolderProgramFindsItsHelp install.DestdirInstallRuns install.DebianPackageRuns
  PROPERTIES TIMEOUT 600)
