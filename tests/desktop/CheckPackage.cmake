# cmake -DBUILD_DIR=<build> -DCPACK=<cpack> -DOUT=<empty folder> -P CheckPackage.cmake
# Builds the Debian package and checks what it would install and what it depends on.

find_program(orv_shlibdeps dpkg-shlibdeps)
find_program(orv_dpkg_deb dpkg-deb)
if(NOT orv_shlibdeps OR NOT orv_dpkg_deb)
    message(STATUS "SKIPPED: dpkg-shlibdeps and dpkg-deb (package dpkg-dev) are needed")
    return()
endif()

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${OUT}"
                WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE orv_result OUTPUT_VARIABLE orv_output ERROR_VARIABLE orv_output)
file(GLOB orv_debs "${OUT}/*.deb")
list(LENGTH orv_debs orv_count)
if(NOT orv_result EQUAL 0 OR NOT orv_count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB failed: ${orv_output}")
endif()

execute_process(COMMAND "${orv_dpkg_deb}" --field ${orv_debs} Package Depends
                OUTPUT_VARIABLE orv_fields)
execute_process(COMMAND "${orv_dpkg_deb}" --contents ${orv_debs} OUTPUT_VARIABLE orv_contents)
set(orv_failures "")
# The linked libraries come from dpkg-shlibdeps; the SQLite driver is loaded at run time.
foreach(orv_needed "Package: bramwick" "libqt6widgets6" "libqt6sql6 " "libqt6sql6-sqlite"
                   "libsqlite3-0")
    string(FIND "${orv_fields}" "${orv_needed}" orv_at)
    if(orv_at LESS 0)
        string(APPEND orv_failures "\n  control lacks ${orv_needed}")
    endif()
endforeach()
foreach(orv_path "./usr/bin/bramwick" "./usr/bin/bramwick-makebook" "./usr/share/applications/bramwick.desktop"
                 "./usr/share/icons/hicolor/256x256/apps/bramwick.png"
                 "./usr/share/man/man1/bramwick.1.gz" "./usr/share/doc/bramwick/copyright")
    string(FIND "${orv_contents}" "${orv_path}\n" orv_at)
    if(orv_at LESS 0)
        string(APPEND orv_failures "\n  package lacks ${orv_path}")
    endif()
endforeach()
# The copyright file in Debian's machine-readable form: its header names the format, and
# every Files paragraph's license has a paragraph of its own.
execute_process(COMMAND "${orv_dpkg_deb}" --fsys-tarfile ${orv_debs} OUTPUT_FILE "${OUT}/data.tar")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${OUT}/data.tar" ./usr/share/doc/bramwick/copyright
                WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE orv_result)
if(orv_result EQUAL 0 AND EXISTS "${OUT}/usr/share/doc/bramwick/copyright")
    file(READ "${OUT}/usr/share/doc/bramwick/copyright" orv_copyright)
    if(NOT orv_copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
       OR NOT orv_copyright MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: ([^\n]+)\n")
        string(APPEND orv_failures "\n  the copyright file is not in the machine-readable form")
    else()
        string(FIND "${orv_copyright}" "\n\nLicense: ${CMAKE_MATCH_1}\n " orv_at)
        if(orv_at LESS 0)
            string(APPEND orv_failures "\n  the copyright file lacks the text of ${CMAKE_MATCH_1}")
        endif()
    endif()
else()
    string(APPEND orv_failures "\n  the copyright file cannot be read from the package")
endif()
if(orv_contents MATCHES " \\./usr/local/")
    string(APPEND orv_failures "\n  package installs under /usr/local")
endif()
if(NOT orv_failures STREQUAL "")
    message(FATAL_ERROR "In ${orv_debs}:${orv_failures}\n${orv_fields}")
endif()
file(REMOVE_RECURSE "${OUT}")
