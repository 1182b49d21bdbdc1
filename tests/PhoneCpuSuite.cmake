# The unit suites built for the phone's CPU: GoogleTest is compiled here from Debian's
# sources with the same libc++ (Debian's prebuilt one links the GNU library), and what the
# suites read from this machine's own build (the res/ tree, and nightvane-tool, which some
# of them run to compare its output with the game's) is linked in from there.
#   NV_HOST_BUILD  the host build folder holding res/ and tools/nightvane-tool
set(NV_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/release" CACHE PATH
    "Host build whose res/ and nightvane-tool the suites for the phone's CPU use")
# The level map generator and the autoplay players, and their suites, are tools of this
# machine, never on the phone.
set(NV_UNIT_LEFT_OUT maps autoplay)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
    # Their own warnings are not ours to fix.
    target_compile_options(${t} PRIVATE -w)
endforeach()

# The suites read the host's res/ in place (a link to it would lead outside the content
# folder, which the game refuses), and run its nightvane-tool through a link.
set(NV_RES_DIR ${NV_HOST_BUILD}/res)
foreach(item res tools/nightvane-tool)
    if(NOT EXISTS ${NV_HOST_BUILD}/${item})
        message(FATAL_ERROR "${NV_HOST_BUILD}/${item} is missing: build the release preset first")
    endif()
    if(item STREQUAL "res")
        continue()
    endif()
    get_filename_component(parent ${CMAKE_BINARY_DIR}/${item} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${NV_HOST_BUILD}/${item} ${CMAKE_BINARY_DIR}/${item} SYMBOLIC)
endforeach()
