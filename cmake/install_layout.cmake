# Where the installed files go, and what the programs need to know of it: their version, and the
# data folder (default catalogue, manual) seen from the folder of the executables.
include(GNUInstallDirs)
set(KELVARO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kelvaro)
file(RELATIVE_PATH KELVARO_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kelvaro)
add_compile_definitions(KELVARO_VERSION="${PROJECT_VERSION}" KELVARO_DATA_FROM_BIN="${KELVARO_DATA_FROM_BIN}")
