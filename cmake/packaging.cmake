# The installed program: executables, default catalogue, desktop entry, icons, AppStream
# metainfo, manual pages and help; and the Debian package made from the same install.
set(KELVARO_APP_ID io.github.kelvaro.Kelvaro)

# The default catalogue beside the built programs, so that a program run from the build folder
# offers its papers. Copied only when missing: the wizard appends the user's sheets to it.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/GraphPaper.dat)
  file(COPY ${CMAKE_SOURCE_DIR}/data/GraphPaper.dat DESTINATION ${CMAKE_BINARY_DIR})
endif()

# PNG icons drawn from the one SVG at build time.
set(KELVARO_ICON_SIZES 16 24 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
set(icon_files)
if(RSVG_CONVERT)
  foreach(size ${KELVARO_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/kelvaro.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${CMAKE_SOURCE_DIR}/data/icons/kelvaro.svg
      DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/kelvaro.svg
      VERBATIM)
    list(APPEND icon_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found: only the scalable icon is installed")
endif()

# Manual pages, compressed as Debian keeps them.
set(man_files)
foreach(page kelvaro.1 kelvaro-render.1 ja/kelvaro.1 ja/kelvaro-render.1)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  get_filename_component(gz_dir ${gz} DIRECTORY)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gz_dir}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${CMAKE_SOURCE_DIR}/man/${page} ${gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}
    VERBATIM)
  list(APPEND man_files ${gz})
endforeach()
add_custom_target(kelvaro_data ALL DEPENDS ${icon_files} ${man_files})

if(KELVARO_BUILD_GUI)
  install(TARGETS kelvaro kelvaro-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/GraphPaper.dat DESTINATION ${KELVARO_DATA_DIR})
# The manual: beside the built programs at every build, in the data folder when installed.
if(EXISTS ${CMAKE_SOURCE_DIR}/help)
  add_custom_target(kelvaro_help ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/help ${CMAKE_BINARY_DIR}/help)
  install(DIRECTORY help/ DESTINATION ${KELVARO_DATA_DIR}/help)
endif()
install(FILES data/kelvaro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The graph file's MIME type, application/x-kelvaro-graph (*.kelvaro).
install(FILES data/kelvaro-graph.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES data/${KELVARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/kelvaro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/man/kelvaro.1.gz ${CMAKE_BINARY_DIR}/man/kelvaro-render.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/man/ja/kelvaro.1.gz ${CMAKE_BINARY_DIR}/man/ja/kelvaro-render.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)
# The licence in Debian's machine-readable form, where dpkg and the package's users look for it.
install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvaro)

# cpack -G DEB: a package for /usr. Library dependencies come from dpkg-shlibdeps; the fonts the
# pages are drawn with and Qt's Japanese texts are named here.
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VENDOR "Kelvaro")
set(CPACK_PACKAGE_CONTACT "Kelvaro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scientific graphs printed at true size onto graph paper")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvaro draws two-dimensional graphs from tables of numbers (linear and logarithmic axes, "
    "markers, lines, splines and least-squares fits) and prints them at true size, on plain "
    "paper or exactly onto pre-printed graph paper. Japanese user interface. kelvaro-render "
    "draws the same graphs without a window.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqt6printsupport6 carries the print system's plugin, which no library link names.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6printsupport6, fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
