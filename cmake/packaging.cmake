# Debian package of the program, the states program, the level-diagram tool,
# the magnetism program and its drawing tool, the manual pages and the
# documentation.  The package preset builds it from the portable build (the
# default build targets the build machine's processor) without the tests and
# benchmarks, and puts it in build-portable/:
#
#   cmake --workflow --preset package
#
# The drawing tools need gnuplot to draw; the programs do not, so gnuplot is
# only recommended.  The tool's other needs (bash, awk, coreutils)
# are essential packages.
#
# The package passes lintian --pedantic with no error and no warning, and
# .ci/build-package fails on either.  lintian 2.116 reports no info and no
# pedantic tag on it either: the changelog, the copyright file and the manual
# pages are compressed or placed as Debian wants them, the program is linked
# with relro and now and built with _FORTIFY_SOURCE (CMakeLists.txt), and its
# installed copy has no .comment section (cmake/install_program.cmake).  An
# info that a later lintian adds is to be fixed here or explained in this
# list.
set(CPACK_PACKAGE_NAME vandrolik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The maintainer is the packager's to set, for instance
#   cmake --preset package -DVANDROLIK_PACKAGE_MAINTAINER="A Packager <packager@example.net>"
# The default is a placeholder in a domain reserved for examples.
set(VANDROLIK_PACKAGE_MAINTAINER "vandrolik developers <vandrolik@example.org>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${VANDROLIK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANDROLIK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "spin levels of an exchange-coupled pair of spin-3/2 ions along a D sweep")
# Every line within 80 columns, as Debian's description lines are shown.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "vandrolik computes the sixteen spin energy levels of an exchange-coupled
pair of spin-3/2 ions while the axial zero-field splitting D1 is swept, and
writes them, the gap w(3) - w(1) and on request the eigenvectors as plain-text
tables.  vandrolik-states tells from the eigenvectors the spin state of every
level (total spin S, M, exchange parity, nearest |S, M>) and follows the
levels through their crossings; vandrolik-plot-levels draws the level diagram
of a sweep with every followed level as a line, coloured by its total spin.
vandrolik-magnetism computes from the same Hamiltonian what a magnetometer or
a calorimeter measures: the susceptibility along x, y, z and of a powder, at a
field or in the zero-field limit, the magnetisation against the field, and the
heat capacity; vandrolik-plot-magnetism draws these curves with measured
points.")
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

# The copyright file in Debian's machine-readable format, with the text of
# LICENSE (the MIT licence, "Expat" in Debian's names) as its licence
# paragraph.  The package holds it in place of LICENSE, which cmake --install
# installs on its own (component "licence", left out of the package).
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" notice "${licence_text}")
set(holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" licence_terms "${licence_text}")
string(REGEX REPLACE "\n+$" "" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REGEX REPLACE "\n" "\n " licence_terms "${licence_terms}")
set(copyright_file ${PROJECT_BINARY_DIR}/packaging/copyright)
file(WRITE ${copyright_file}
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: vandrolik\n"
     "Upstream-Contact: ${VANDROLIK_PACKAGE_MAINTAINER}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     " ${licence_terms}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
# Only the package holds it: a plain cmake --install has LICENSE.
install(FILES ${copyright_file} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT copyright
        EXCLUDE_FROM_ALL)

# One package of every component but the licence.
get_cmake_property(components COMPONENTS)
list(REMOVE_ITEM components licence)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_GENERATOR DEB)
include(CPack)
