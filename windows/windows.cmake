# The Windows build: the programs' resources, and the test programs run under Wine when cross-built.

# The version that the caption and the About box show is the programs' and the packages' version.
file(STRINGS ${CMAKE_SOURCE_DIR}/src/ui/app_version.h MORVANE_VERSION_LINE REGEX "kVersionText")
string(REGEX MATCH "\"([0-9.]+)\"" _ "${MORVANE_VERSION_LINE}")
set(MORVANE_VERSION ${CMAKE_MATCH_1})
string(REPLACE "." ";" _parts "${MORVANE_VERSION}.0.0.0")
list(SUBLIST _parts 0 4 _parts)
list(JOIN _parts "," MORVANE_FILE_VERSION)
list(JOIN _parts "." MORVANE_FILE_VERSION_DOTS)

# Icon, version resource and an asInvoker manifest for a program.
function(morvane_windows_resources target description)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(MORVANE_RC_NAME ${name})
  set(MORVANE_RC_FILE ${name}.exe)
  set(MORVANE_RC_DESCRIPTION "${description}")
  set(MORVANE_ICON ${CMAKE_SOURCE_DIR}/windows/morvane.ico)
  set(MORVANE_MANIFEST ${CMAKE_BINARY_DIR}/windows/${name}.manifest)
  configure_file(${CMAKE_SOURCE_DIR}/windows/morvane.manifest ${MORVANE_MANIFEST} @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/windows/program.rc.in ${CMAKE_BINARY_DIR}/windows/${name}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows/${name}.rc)
endfunction()

# Cross-built test programs run under Wine, in a prefix of their own (windows/wine-run.sh).
if(CMAKE_CROSSCOMPILING)
  get_target_property(MORVANE_QT_CORE_DLL Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(MORVANE_QT_BIN ${MORVANE_QT_CORE_DLL} DIRECTORY)
  get_filename_component(MORVANE_QT_ROOT ${MORVANE_QT_BIN} DIRECTORY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE MORVANE_LIBSTDCXX_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
    OUTPUT_VARIABLE MORVANE_WINPTHREAD_DLL OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH ${MORVANE_LIBSTDCXX_DLL} MORVANE_LIBSTDCXX_DLL)
  file(REAL_PATH ${MORVANE_WINPTHREAD_DLL} MORVANE_WINPTHREAD_DLL)
  get_filename_component(MORVANE_GCC_DLL_DIR ${MORVANE_LIBSTDCXX_DLL} DIRECTORY)
  get_filename_component(MORVANE_WINPTHREAD_DIR ${MORVANE_WINPTHREAD_DLL} DIRECTORY)
  set(MORVANE_DLL_DIRS "${MORVANE_QT_BIN}:${MORVANE_GCC_DLL_DIR}:${MORVANE_WINPTHREAD_DIR}")
  string(MD5 MORVANE_BUILD_HASH ${CMAKE_BINARY_DIR})
  string(SUBSTRING ${MORVANE_BUILD_HASH} 0 10 MORVANE_BUILD_HASH)
  configure_file(${CMAKE_SOURCE_DIR}/windows/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()
