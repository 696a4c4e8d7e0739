# `cpack -G DEB` in the build folder makes a Debian package of the installed tree, under /usr.
set(CPACK_PACKAGE_NAME "bramwick")
set(CPACK_PACKAGE_VENDOR "Vellowmarch Press")
set(CPACK_PACKAGE_CONTACT "Vellowmarch Press <packages@vellowmarch.example>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read the book Orvanel and keep notes on it")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvanel shows the book of the same name page by page, in the font, size and colours the
reader chooses, and keeps a note of the reader's own beside every section. It finds words,
narrows the book to the sections that match a query, keeps bookmarks, prints and exports pages,
and prepares the readings for a feast.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the program links are found by dpkg-shlibdeps (from dpkg-dev). Qt loads its
# SQLite driver at run time, which no linker records, so that package is named here; the fonts
# stand in for the faces the program asks for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")

include(CPack)
