# The Debian package of an install (cpack -G DEB in the build folder): the programs stripped, the
# libraries they link found by dpkg-shlibdeps, the sound back end named by hand (it is loaded, not
# linked). No maintainer scripts: the desktop's own triggers pick up the entry and the icons.
set(CPACK_PACKAGE_NAME flightwire)
set(CPACK_PACKAGE_VENDOR Skyvale)
set(CPACK_PACKAGE_CONTACT "Flightwire developers <flightwire@skyvale.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "client of the Skyvale virtual airline's pilots")
set(CPACK_PACKAGE_DESCRIPTION "Flightwire runs beside the flight simulator FS2002, follows the flight from the
flight file the simulator's save module rewrites, and reports its position to the airline's server.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY flightwire)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-bad, gstreamer1.0-libav, xdotool")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
