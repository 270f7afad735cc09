# Debian's own build flags, as dpkg-buildflags gives them to Debian's packages
# with every hardening feature on (hardening=+all): the stack protector,
# fortified glibc calls (_FORTIFY_SOURCE), format checks, and relocations
# read-only and bound at start (-z relro, -z now); gcc makes position-
# independent executables by itself on Debian. The linux and package presets
# build with them, so that the .deb holds the binary the tests ran against,
# hardened as Debian's own. A packager's build passes its flags in CXXFLAGS and
# LDFLAGS instead, which CMake reads by itself.
find_program(ORVALIS_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(orvalis_debian_flags kind variable)
    # Run from the source folder, which the flags then map to "." in the
    # debugging information, as in Debian's builds.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${ORVALIS_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${variable} "${flags}" PARENT_SCOPE)
endfunction()

# CMake has no CPPFLAGS: the preprocessor's go with the compiler's, as
# Debian's own CMake builds pass them.
orvalis_debian_flags(CPPFLAGS preprocessor)
orvalis_debian_flags(CXXFLAGS compiler)
orvalis_debian_flags(LDFLAGS linker)
string(APPEND CMAKE_CXX_FLAGS " ${preprocessor} ${compiler}")
foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${linker}")
endforeach()
message(STATUS "Debian's flags: ${preprocessor} ${compiler} ${linker}")
