# Run by CPack once the files are staged: leaves the form-designer plugin out of the package.
file(GLOB_RECURSE staged_designer LIST_DIRECTORIES true
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_KADRUN_DESIGNER_PLUGINDIR}")
if(staged_designer)
  file(REMOVE_RECURSE ${staged_designer})
endif()
