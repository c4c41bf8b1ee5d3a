# The text-mode memory file system image is generated at build time from the texts kept in
# src/tutor/texts, by a small generator that lives outside the core library's source glob.
add_executable(quorvel_mkimage ${CMAKE_CURRENT_LIST_DIR}/tools/MakeMemImage.cc)
target_link_libraries(quorvel_mkimage PRIVATE ZLIB::ZLIB)

set(QUORVEL_TUTOR_TEXTS ${CMAKE_CURRENT_LIST_DIR}/texts)
set(QUORVEL_MEMIMAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/tutor)
add_custom_command(
  OUTPUT ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp ${QUORVEL_MEMIMAGE_DIR}/tutorDB.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_MEMIMAGE_DIR}
  COMMAND quorvel_mkimage ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp
          ${QUORVEL_TUTOR_TEXTS}/SettingsResetREADME.txt ${QUORVEL_TUTOR_TEXTS}/tutorDB.src
          ${QUORVEL_MEMIMAGE_DIR}/tutorDB.txt
  DEPENDS quorvel_mkimage ${QUORVEL_TUTOR_TEXTS}/SettingsResetREADME.txt ${QUORVEL_TUTOR_TEXTS}/tutorDB.src
  COMMENT "Packing the text-mode prompt store")
target_sources(quorvel_core PRIVATE ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp)
