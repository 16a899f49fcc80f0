# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built by CPack from an install of the build:
#   cmake --build build && (cd build && cpack -G DEB)
# or scripts/package. Its dependencies come from the libraries the programs
# link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME telvorin-controller)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Telvorin Controller developers")
set(CPACK_PACKAGE_CONTACT "Telvorin Controller maintainers <maintainers@telvorin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "manage the files, messages and applications of a phone on a serial line")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The revision after the release, as data/changelog.Debian.in names it.
string(REGEX REPLACE "^.*-" "" CPACK_DEBIAN_PACKAGE_RELEASE "${TELVORIN_PACKAGE_VERSION}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The zip library is opened while running rather than linked, so
# dpkg-shlibdeps does not see it: the package that holds it is named here.
get_filename_component(_zip_dir ${LIBZIP_FILE} DIRECTORY)
execute_process(COMMAND dpkg-query -S ${_zip_dir}/${LIBZIP_SONAME} OUTPUT_VARIABLE _zip_owner ERROR_QUIET)
string(REGEX MATCH "^[^:]+" _zip_package "${_zip_owner}")
if(_zip_package)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${_zip_package})
else()
  message(WARNING "no package holds ${_zip_dir}/${LIBZIP_SONAME}; the Debian package will not name it")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TELVORIN_HOMEPAGE}")
# The long description; CPack indents it for the control file and turns an
# empty line into the paragraph mark.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Telvorin Controller manages one family of mobile phones connected by a data
cable or a virtual serial port. Its window shows the computer and the phone
side by side to copy files both ways and to rename, move and delete them on
the phone; it reads, writes, sends and backs up the phone's messages; and it
installs Java games and applications and colour themes through the phone's
installer port. Czech, English and German texts.

The package also holds the command-line program telvorin, which does the
same work from a shell or a script, the SMS PDU tool telvorin-pdu, and the
simulated phone telvorin-phonesim for trying it all without a phone.")

include(CPack)
