# Fails unless the library at LIBRARY defines exactly the six engine functions in its dynamic symbol table.

execute_process(COMMAND nm -D --defined-only --format=just-symbols ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm could not read ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
list(SORT symbols)
set(expected QTTSAudioGet QTTSFini QTTSInit QTTSSessionBegin QTTSSessionEnd QTTSTextPut)
if(NOT symbols STREQUAL expected)
    message(FATAL_ERROR "exported: ${symbols}; expected only: ${expected}")
endif()
