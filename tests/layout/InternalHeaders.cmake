# Fails when a file outside the engine layer includes one of its internal headers. The engine's own
# unit tests (tests/platform/) may, since they test the machinery itself.
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
     ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
set(offenders "")
foreach(file IN LISTS files)
  if(file MATCHES "^src/platform/" OR file MATCHES "^tests/platform/")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "#include \"platform/.*/internal/")
  foreach(line IN LISTS lines)
    list(APPEND offenders "${file}: ${line}")
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "internal engine headers included outside src/platform/:\n  ${text}")
endif()
message(STATUS "no internal engine header is included outside src/platform/ (${ROOT})")
