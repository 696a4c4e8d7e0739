# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DVERSION=<x.y> -P CheckInstall.cmake
# Installs the build into a folder of its own and checks that a desktop finds everything it needs
# there: the program, its desktop entry, the icons at their sizes, the book's file type, the
# software-centre description and the manual page.

set(orv_failures 0)
macro(orv_fail text)
    message(SEND_ERROR "${text}")
    math(EXPR orv_failures "${orv_failures} + 1")
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE orv_result OUTPUT_QUIET ERROR_VARIABLE orv_error)
if(NOT orv_result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${orv_error}")
endif()

set(orv_desktop "${PREFIX}/share/applications/bramwick.desktop")
set(orv_metainfo "${PREFIX}/share/metainfo/example.vellowmarch.bramwick.metainfo.xml")
set(orv_icons "${PREFIX}/share/icons/hicolor")
foreach(orv_file
        "${PREFIX}/bin/bramwick" "${PREFIX}/bin/bramwick-makebook" "${orv_desktop}" "${orv_metainfo}"
        "${PREFIX}/share/mime/packages/bramwick.xml" "${PREFIX}/share/man/man1/bramwick.1.gz"
        "${PREFIX}/share/doc/bramwick/copyright"
        "${orv_icons}/scalable/apps/bramwick.svg")
    if(NOT EXISTS "${orv_file}")
        orv_fail("missing: ${orv_file}")
    endif()
endforeach()

# The installed program runs on its own (no display is needed to ask its version).
execute_process(COMMAND "${PREFIX}/bin/bramwick" --version
                RESULT_VARIABLE orv_result OUTPUT_VARIABLE orv_output ERROR_VARIABLE orv_error
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT orv_result EQUAL 0 OR NOT orv_output STREQUAL "bramwick ${VERSION}")
    orv_fail("bramwick --version gave ${orv_result}: '${orv_output}' ${orv_error}")
endif()

# The installed sample-book maker makes a book where it is told to.
set(orv_sample "${PREFIX}/sample/vardel.mdb")
file(MAKE_DIRECTORY "${PREFIX}/sample")
execute_process(COMMAND "${PREFIX}/bin/bramwick-makebook" --sections 3 "${orv_sample}"
                RESULT_VARIABLE orv_result ERROR_VARIABLE orv_error)
if(NOT orv_result EQUAL 0 OR NOT EXISTS "${orv_sample}")
    orv_fail("bramwick-makebook gave ${orv_result}: ${orv_error}")
endif()

# Each PNG is a PNG of the size its folder names.
foreach(orv_side 48 128 256)
    set(orv_png "${orv_icons}/${orv_side}x${orv_side}/apps/bramwick.png")
    if(NOT EXISTS "${orv_png}")
        orv_fail("missing: ${orv_png}")
        continue()
    endif()
    file(READ "${orv_png}" orv_head LIMIT 24 HEX)
    string(SUBSTRING "${orv_head}" 0 16 orv_signature)
    string(SUBSTRING "${orv_head}" 32 8 orv_width)
    string(SUBSTRING "${orv_head}" 40 8 orv_height)
    math(EXPR orv_width "0x${orv_width}")
    math(EXPR orv_height "0x${orv_height}")
    if(NOT orv_signature STREQUAL "89504e470d0a1a0a" OR NOT orv_width EQUAL orv_side
       OR NOT orv_height EQUAL orv_side)
        orv_fail("${orv_png}: ${orv_width} by ${orv_height}, not ${orv_side} by ${orv_side}")
    endif()
endforeach()
file(READ "${orv_icons}/scalable/apps/bramwick.svg" orv_svg)
if(NOT orv_svg MATCHES "<svg [^>]*viewBox=\"0 0 256 256\"" OR NOT orv_svg MATCHES "</svg>")
    orv_fail("the scalable icon is not a whole SVG document")
endif()

# The desktop entry starts the installed program on a book and names the installed icon; the
# description points at the entry.
file(READ "${orv_desktop}" orv_entry)
foreach(orv_line "Exec=bramwick %f" "Icon=bramwick" "Categories=Education;Literature;"
                 "MimeType=application/x-orvanel-book;\n")
    string(FIND "${orv_entry}" "\n${orv_line}" orv_at)
    if(orv_at LESS 0)
        orv_fail("the desktop entry lacks ${orv_line}")
    endif()
endforeach()
file(READ "${orv_metainfo}" orv_component)
if(NOT orv_component MATCHES "<launchable type=\"desktop-id\">bramwick.desktop</launchable>")
    orv_fail("the metainfo does not launch bramwick.desktop")
endif()

# The desktop's own checkers, where they are installed.
find_program(orv_desktop_validate desktop-file-validate)
if(orv_desktop_validate)
    execute_process(COMMAND "${orv_desktop_validate}" "${orv_desktop}"
                    RESULT_VARIABLE orv_result OUTPUT_VARIABLE orv_output ERROR_VARIABLE orv_output)
    if(NOT orv_result EQUAL 0 OR NOT orv_output STREQUAL "")
        orv_fail("desktop-file-validate: ${orv_output}")
    endif()
else()
    message(STATUS "desktop-file-validate not found (package desktop-file-utils): not run")
endif()
find_program(orv_appstreamcli appstreamcli)
if(orv_appstreamcli)
    execute_process(COMMAND "${orv_appstreamcli}" validate --no-net "${orv_metainfo}"
                    RESULT_VARIABLE orv_result OUTPUT_VARIABLE orv_output ERROR_VARIABLE orv_output)
    if(NOT orv_result EQUAL 0)
        orv_fail("appstreamcli validate: ${orv_output}")
    endif()
else()
    message(STATUS "appstreamcli not found (package appstream): not run")
endif()

if(orv_failures GREATER 0)
    message(FATAL_ERROR "${orv_failures} problem(s) in the installed tree under ${PREFIX}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
