# The files an install puts beside the programs, the desktop's entry and file types, and the
# Debian package built from the same rules (cpack -G DEB).

# res/ and the demo songs are shared files; the program folder reaches them through links,
# as the build folder's bin/ does, and holds the mark that makes the program write its own
# files under the user's data folder.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/ DESTINATION ${TB_DATA_DIR}/res
        PATTERN desktop EXCLUDE PATTERN demosongs EXCLUDE)
install(FILES ${demo_songs} DESTINATION ${TB_DATA_DIR}/demosongs)

set(links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links})
file(RELATIVE_PATH to_data /${TB_PROGRAM_DIR} /${TB_DATA_DIR})
file(RELATIVE_PATH to_program /${CMAKE_INSTALL_BINDIR} /${TB_PROGRAM_DIR})
file(CREATE_LINK ${to_data}/res ${links}/res SYMBOLIC)
file(CREATE_LINK ${to_data}/demosongs ${links}/demosongs SYMBOLIC)
file(CREATE_LINK ${to_program}/TamboroM_Synth ${links}/tamboro-pro SYMBOLIC)
file(WRITE ${links}/installed
     "Installed: the program keeps the files it writes in the user's data folder.\n")
install(FILES ${links}/res ${links}/demosongs ${links}/installed DESTINATION ${TB_PROGRAM_DIR})
install(FILES ${sound_banks} DESTINATION ${TB_PROGRAM_DIR})
install(FILES ${links}/tamboro-pro DESTINATION ${CMAKE_INSTALL_BINDIR})

set(app_id org.tamboro.TamboroPro)
set(desktop ${CMAKE_SOURCE_DIR}/res/desktop)
install(FILES ${desktop}/${app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop}/${app_id}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${desktop}/${app_id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamboro-pro)
set(CPACK_PACKAGE_VENDOR "The Tamboro Pro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Live performance and karaoke station")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tamboro Pro developers")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the programs link, as dpkg-shlibdeps finds them; the slider library is ours.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# What the program loads by name rather than links: Qt's platform plug-ins, the SoundFont,
# the fonts the interface names, and the FFmpeg libraries the video library binds by soname
# at run time (Debian names each such package after its library and soname major, which
# pkg-config's major is).
set(ffmpeg_packages)
foreach(lib avutil swscale avcodec avformat)
  pkg_check_modules(TB_PACKAGE_${lib} QUIET REQUIRED lib${lib})
  string(REGEX MATCH "^[0-9]+" major "${TB_PACKAGE_${lib}_VERSION}")
  string(APPEND ffmpeg_packages ", lib${lib}${major}")
endforeach()
# The libraries the program binds at their first use (libcrypto, libmdb, libqrencode, libzip,
# Rubber Band) are loaded by name too.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, timgm6mb-soundfont, fonts-crosextra-carlito, fonts-liberation2, fonts-dejavu-core${ffmpeg_packages}, libssl3, libmdb3, libqrencode4, libzip4, librubberband2")
include(CPack)
