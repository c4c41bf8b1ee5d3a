# The Debian package (cpack -G DEB in the build folder): what cmake --install puts below /usr,
# with its dependencies named by dpkg-shlibdeps from the shared libraries quorvel links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_CONTACT "My Vaultrix developers <quorvel@tessaly.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-user password manager (My Vaultrix)")
set(CPACK_PACKAGE_DESCRIPTION
    "My Vaultrix keeps a user's secrets (a name, a web location, an account, a
password and up to five extra name/value pairs) in one encrypted database
file, protected by a master password. Every change is saved at once and the
last copies are kept as numbered backups. It runs as a dialog GUI, as a
scriptable text mode, or in a brief mode that prints one secret's password.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: libsmbclient for shares on a server,
# libcurl for FTP and Cloud at Cost. They are named by the packages that hold them here; the rest
# are named by dpkg-shlibdeps, from the program and from its window module.
set(QUORVEL_LOADED_DEPENDS "")
foreach(library libsmbclient.so.0 libcurl.so.4)
  execute_process(COMMAND dpkg -S "*/${library}" OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REGEX MATCH "^[^:,]+" owner "${owners}")
  if(owner STREQUAL "")
    message(WARNING "No installed package holds ${library}: the Debian package will not name it.")
  else()
    list(APPEND QUORVEL_LOADED_DEPENDS ${owner})
  endif()
endforeach()
list(JOIN QUORVEL_LOADED_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
