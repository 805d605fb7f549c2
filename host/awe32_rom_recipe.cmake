# The AWE32 ROM's recipe (awe32_rom.cpp): a hash of the sources that make
# the ROM and of the synthesiser's version, so that a ROM kept by other code
# is built anew. cmake -DOUT=file -DSOURCES=a;b -DSYNTH=version -P this
set(sum "${SYNTH}")
foreach(source IN LISTS SOURCES)
  file(SHA256 "${source}" one)
  string(APPEND sum "${one}")
endforeach()
string(SHA256 sum "${sum}")
string(SUBSTRING "${sum}" 0 8 recipe)
file(WRITE "${OUT}" "constexpr uint32_t kRecipe = 0x${recipe}u;\n")
