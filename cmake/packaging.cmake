# Debian package of the program, the states program, the level-diagram tool
# and the three manual pages.
# Build it from the portable preset, since the default build targets the build
# machine's processor:
#
#   cmake --preset portable && cmake --build --preset portable
#   cd build-portable && cpack -G DEB
#
# The level-diagram tool needs gnuplot to draw; the programs do not, so
# gnuplot is only recommended.  The tool's other needs (bash, awk, coreutils)
# are essential packages.
set(CPACK_PACKAGE_NAME vandrolik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vandrolik developers <vandrolik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "spin levels of an exchange-coupled pair of spin-3/2 ions along a D sweep")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vandrolik computes the sixteen spin energy levels of an exchange-coupled pair of
spin-3/2 ions while the axial zero-field splitting D1 is swept, and writes them,
the gap w(3) - w(1) and on request the eigenvectors as plain-text tables.
vandrolik-states tells from the eigenvectors the spin state of every level
(total spin S, M, exchange parity, nearest |S, M>) and follows the levels
through their crossings; vandrolik-plot-levels draws the level diagram of a
sweep with every followed level as a line, coloured by its total spin.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The run-time libraries the program links against, found by dpkg-shlibdeps
# (package dpkg-dev) when it is there.
find_program(VANDROLIK_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VANDROLIK_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
