# Fails when an object file defines code outside NAMESPACE that other
# objects could use (data, such as a header's constants, is no code
# compiled with the file's instructions).
#   cmake -DNM=nm -DNAMESPACE=ns -DOBJECTS=a.o -P check_own_symbols.cmake
execute_process(COMMAND ${NM} -C --defined-only ${OBJECTS} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${OBJECTS}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(own 0)
set(foreign "")
foreach(line IN LISTS lines)
  # "address type name" for code the linker may take for another object's:
  # global T, weak W and w, indirect i (local t, such as a sanitizer's
  # constructors, stays the file's own). A template's name begins with its
  # return type.
  if(line MATCHES "^[0-9a-fA-F]* +[TWwi] +(.*)$")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "^([^(]* )?${NAMESPACE}::")
      math(EXPR own "${own} + 1")
    elseif(NOT name MATCHES "^\\.")
      string(APPEND foreign "  ${name}\n")
    endif()
  endif()
endforeach()
if(NOT foreign STREQUAL "")
  message(FATAL_ERROR "defined outside ${NAMESPACE}:\n${foreign}")
endif()
if(own EQUAL 0)
  message(FATAL_ERROR "no symbol of ${NAMESPACE} in ${OBJECTS}")
endif()
message(STATUS "${own} symbols, all in ${NAMESPACE}")
