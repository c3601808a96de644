# Writes the dynamic list of the program: the symbols the display module takes from it
# (its undefined ones; the linker ignores those the program does not define). Exporting
# every symbol would map and search some 0.9 MB of symbol tables on every start for the
# few dozen the module calls.
#   cmake -DNM=... -DMODULE=libcantoss_display.so -DOUT=display_exports.list -P DisplayExports.cmake
execute_process(COMMAND "${NM}" -D --undefined-only --format=posix "${MODULE}"
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot list the undefined symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ @]+" symbol "${line}")
  if(symbol)
    string(APPEND text "  ${symbol};\n")
  endif()
endforeach()
string(APPEND text "};\n")
# Unchanged contents keep the file's time, so the program is not linked again for nothing.
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
