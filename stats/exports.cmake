# The twelve exports of Stats, one row each: the plain name, then the name
# the host's C++ compiler gives the same function on 32-bit and on 64-bit
# Windows, then its C++ name on Linux (the prototypes of stats_decorated.h).
# Rows are in the order of the 32-bit C++ names. The two .def files and the
# Linux export list are made from this table.
set(STATS_EXPORTS
  "AddData0|?AddData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z|?AddData0@@YAHPEBD0PEAVCOleDateTime@@111II000000000000000HHHNN00000@Z|_Z8AddData0PKcS0_P12COleDateTimeS2_S2_S2_jjS0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_iiiddS0_S0_S0_S0_S0_"
  "CheckCall0|?CheckCallFunc0@@YAHPBDII00000000000HHHNN0000000PAD1@Z|?CheckCallFunc0@@YAHPEBDII00000000000HHHNN0000000PEAD1@Z|_Z14CheckCallFunc0PKcjjS0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_iiiddS0_S0_S0_S0_S0_S0_S0_PcS1_"
  "GetAllowedSerialFields0|?GetAllowedSerialFields0@@YAPBDXZ|?GetAllowedSerialFields0@@YAPEBDXZ|_Z23GetAllowedSerialFields0v"
  "GetNumberOfSets|?GetNumberOfSets@@YAHXZ|?GetNumberOfSets@@YAHXZ|_Z15GetNumberOfSetsv"
  "GetResult0|?GetResult0@@YAPBDPAH@Z|?GetResult0@@YAPEBDPEAH@Z|_Z10GetResult0Pi"
  "GetSerialFormat0|?GetSerialFormat0@@YAPBDPBD000000000HHHNN000@Z|?GetSerialFormat0@@YAPEBDPEBD000000000HHHNN000@Z|_Z16GetSerialFormat0PKcS0_S0_S0_S0_S0_S0_S0_S0_S0_iiiddS0_S0_S0_"
  "GetSetName|?GetSetName@@YAPBDH@Z|?GetSetName@@YAPEBDH@Z|_Z10GetSetNamei"
  "RemoveData0|?RemoveData0@@YAHPBD0PAVCOleDateTime@@111II000000000000000HHHNN00000@Z|?RemoveData0@@YAHPEBD0PEAVCOleDateTime@@111II000000000000000HHHNN00000@Z|_Z11RemoveData0PKcS0_P12COleDateTimeS2_S2_S2_jjS0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_iiiddS0_S0_S0_S0_S0_"
  "ResetStats0|?ResetStats0@@YAHPBDH0PAVCOleDateTime@@10000000000HHHNN000@Z|?ResetStats0@@YAHPEBDH0PEAVCOleDateTime@@10000000000HHHNN000@Z|_Z11ResetStats0PKciS0_P12COleDateTimeS2_S0_S0_S0_S0_S0_S0_S0_S0_S0_S0_iiiddS0_S0_S0_"
  "SetupSet0|?SetupSet0@@YAXXZ|?SetupSet0@@YAXXZ|_Z9SetupSet0v"
  "GetExchgCount0|?StatsGetExchgCount0@@YAHPBD00@Z|?StatsGetExchgCount0@@YAHPEBD00@Z|_Z19StatsGetExchgCount0PKcS0_S0_"
  "IsValidExchg0|?StatsIsValidExchg0@@YAHPBD000HHH@Z|?StatsIsValidExchg0@@YAHPEBD000HHH@Z|_Z18StatsIsValidExchg0PKcS0_S0_S0_iii"
)

# Writes a module-definition file for one Windows architecture: ordinals
# 1-12 the C++ names (column `column` of the table), 13-24 the plain names,
# each group in alphabetical order.
function(stats_write_def path column bits)
  set(text "; Exports of the statistics plug-in (${bits}-bit Windows), made from\n")
  string(APPEND text "; stats/exports.cmake: ordinals 1-12 the C++ names of the host's\n")
  string(APPEND text "; compiler, 13-24 the plain names.\nLIBRARY Stats\nEXPORTS\n")
  set(ordinal 0)
  set(plain_names)
  foreach(row IN LISTS STATS_EXPORTS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 plain)
    list(GET fields ${column} decorated)
    math(EXPR ordinal "${ordinal} + 1")
    string(APPEND text "  ${decorated} = ${plain} @${ordinal}\n")
    list(APPEND plain_names ${plain})
  endforeach()
  list(SORT plain_names)
  foreach(plain IN LISTS plain_names)
    math(EXPR ordinal "${ordinal} + 1")
    string(APPEND text "  ${plain} @${ordinal}\n")
  endforeach()
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
endfunction()

# Sets `out` to the Linux aliases, "CxxName=PlainName" each.
function(stats_linux_aliases out)
  set(result)
  foreach(row IN LISTS STATS_EXPORTS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 plain)
    list(GET fields 3 itanium)
    list(APPEND result "${itanium}=${plain}")
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Writes the export pairs of one Windows architecture as C++ initialisers,
# {"PlainName", "DecoratedName"}, for the tests that look the names up in
# the built DLL.
function(stats_write_export_pairs path column)
  set(text "// Made from stats/exports.cmake: {plain name, C++ name}.\n")
  foreach(row IN LISTS STATS_EXPORTS)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 plain)
    list(GET fields ${column} decorated)
    string(APPEND text "{\"${plain}\", \"${decorated}\"},\n")
  endforeach()
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
endfunction()
