# Run by CPack's External generator once it has staged the files the zip holds:
# makes the installer of the same files with makensis, beside the zip.
set(staged ${CPACK_TEMPORARY_DIRECTORY})
set(installer ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}-setup.exe)

# What the installer copies and what its uninstaller deletes, file by file.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*)
list(SORT files)
set(install_files "!macro InstallFiles\n")
set(remove_files "!macro RemoveFiles\n")
foreach(file IN LISTS files)
    if(file MATCHES "/")
        message(FATAL_ERROR "The installer takes no subfolder: ${file}")
    endif()
    string(APPEND install_files "    File \"${staged}/${file}\"\n")
    string(APPEND remove_files "    Delete \"$INSTDIR\\${file}\"\n")
endforeach()
set(list_file ${CPACK_TOPLEVEL_DIRECTORY}/installed_files.nsh)
file(WRITE ${list_file} "${install_files}!macroend\n${remove_files}!macroend\n")

execute_process(
    COMMAND ${CPACK_ORVALIS_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DVERSION=${CPACK_PACKAGE_VERSION} "-DPUBLISHER=${CPACK_PACKAGE_VENDOR}"
            -DFILES=${list_file} -DOUTFILE=${installer} ${CPACK_ORVALIS_NSIS_SCRIPT}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "makensis failed (${result})")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${installer})
