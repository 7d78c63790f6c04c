# What `cmake --install` puts under the prefix besides the program and its help file
# (tools/CMakeLists.txt installs those two), and the Debian package CPack makes of it:
#   cpack -G DEB  (from a Release build; shlibdeps works out the run-time dependencies)
include(GNUInstallDirs)

set(REELIX_MAINTAINER "Reelix developers <reelix@example.org>")
set(packaging_dir ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian wants manual pages and changelogs gzipped with no name or time stamp in the
# header, so that the package comes out the same on every build.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(reelix_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()

# The package's changelog says which version it is; its date honours SOURCE_DATE_EPOCH.
string(TIMESTAMP REELIX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${packaging_dir}/changelog.in ${packaging_out}/changelog @ONLY)

reelix_gzip(${CMAKE_SOURCE_DIR}/doc/reelix.1 ${packaging_out}/reelix.1.gz)
reelix_gzip(${packaging_out}/changelog ${packaging_out}/changelog.gz)
add_custom_target(reelix_packaging_files ALL DEPENDS ${packaging_out}/reelix.1.gz
                                                     ${packaging_out}/changelog.gz)

install(FILES ${packaging_out}/reelix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${packaging_dir}/reelix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/reelix.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${packaging_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME reelix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reelix)
set(CPACK_PACKAGE_CONTACT "${REELIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "catalogue of a home video-tape collection for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Reelix keeps one entry per recorded item of a video-tape collection: title,
publisher, actors, actresses, year, type, tape ID and speed, rating, tape
counter start and end, running minutes and remarks. You view, add, edit and
delete entries, search them by any field, list them on screen in title, tape,
type or year order, and print that list through CUPS or to a device or file.
.
It is a full-screen program for the terminal, worked with keyboard and mouse,
with help on F1 everywhere. The catalogue is a dBASE III table that other
programs reading dBASE files (LibreOffice, GDAL, dbview) can open.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
