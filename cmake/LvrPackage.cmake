# lvr_add_package(NAME SOURCES...)
# A screen package (its sources may include .qrc files): a shared library
# named after the package (no "lib" prefix), loaded by the host at run time,
# which finds IniProc by name.
function(lvr_add_package name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    AUTORCC ON)
  if(DEFINED LVR_PACKAGE_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${LVR_PACKAGE_OUTPUT_DIR}")
  endif()
  target_link_libraries(${name} PRIVATE Lvr::Framework)
endfunction()
