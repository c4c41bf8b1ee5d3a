# The packed text image (prompt database and reset instructions) is generated at build time from
# the texts kept in src/texts/source, by a small generator that lives outside the library sources.
add_executable(quorvel_mkimage ${CMAKE_CURRENT_LIST_DIR}/tools/MakeMemImage.cc)
target_link_libraries(quorvel_mkimage PRIVATE ZLIB::ZLIB)

set(QUORVEL_TEXT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/source)
set(QUORVEL_MEMIMAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated/texts)
add_custom_command(
  OUTPUT ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp ${QUORVEL_MEMIMAGE_DIR}/tutorDB.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_MEMIMAGE_DIR}
  COMMAND quorvel_mkimage ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp
          ${QUORVEL_TEXT_SOURCES}/SettingsResetREADME.txt ${QUORVEL_TEXT_SOURCES}/tutorDB.src
          ${QUORVEL_MEMIMAGE_DIR}/tutorDB.txt
  DEPENDS quorvel_mkimage ${QUORVEL_TEXT_SOURCES}/SettingsResetREADME.txt ${QUORVEL_TEXT_SOURCES}/tutorDB.src
  COMMENT "Packing the text image")
target_sources(quorvel_texts PRIVATE ${QUORVEL_MEMIMAGE_DIR}/MemFileSystemImage.cpp)
