# kez_add_resources(<target> TYPE <code> ID <n> NAME <name> FILE <file> [TYPE ... ]...)
#
# Embeds files as resources of an executable. Each TYPE ... FILE group is one resource:
# a four-character type code, a number, a name, and the file whose bytes it holds (relative
# to the calling folder unless absolute; it may be the output of a custom command).
# The table (docs/resource-format.md) is written as an assembler file: the assembler lays
# out the header and entries, works out every offset with label arithmetic and pulls the
# data in with .incbin, so no packing program is needed. It goes into the section
# kez_resources, which the kit finds through the linker's __start_/__stop_ symbols.
# A target may call this more than once; each call adds one table.

function(kez_add_resources target)
  set(args ${ARGN})
  list(LENGTH args argc)
  math(EXPR rem "${argc} % 8")
  if(argc EQUAL 0 OR NOT rem EQUAL 0)
    message(FATAL_ERROR "kez_add_resources(${target}): expected groups of TYPE ID NAME FILE")
  endif()

  get_property(tables TARGET ${target} PROPERTY KEZ_RESOURCE_TABLES)
  if(NOT tables)
    set(tables 0)
  endif()
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_${tables}.S)
  math(EXPR next "${tables} + 1")
  set_property(TARGET ${target} PROPERTY KEZ_RESOURCE_TABLES ${next})

  set(entries "")
  set(bodies "")
  set(files "")
  set(seen "")
  set(count 0)
  set(i 0)
  while(i LESS argc)
    math(EXPR i1 "${i} + 1")
    math(EXPR i3 "${i} + 3")
    math(EXPR i5 "${i} + 5")
    math(EXPR i7 "${i} + 7")
    list(GET args ${i} kw_type)
    list(GET args ${i1} type)
    math(EXPR i2 "${i} + 2")
    list(GET args ${i2} kw_id)
    list(GET args ${i3} id)
    math(EXPR i4 "${i} + 4")
    list(GET args ${i4} kw_name)
    list(GET args ${i5} name)
    math(EXPR i6 "${i} + 6")
    list(GET args ${i6} kw_file)
    list(GET args ${i7} file)
    if(NOT kw_type STREQUAL "TYPE" OR NOT kw_id STREQUAL "ID" OR NOT kw_name STREQUAL "NAME"
        OR NOT kw_file STREQUAL "FILE")
      message(FATAL_ERROR "kez_add_resources(${target}): expected TYPE ID NAME FILE, got "
        "${kw_type} ${kw_id} ${kw_name} ${kw_file}")
    endif()
    string(LENGTH "${type}" type_length)
    if(NOT type_length EQUAL 4 OR NOT type MATCHES "^[ -~]+$")
      message(FATAL_ERROR "kez_add_resources(${target}): TYPE '${type}' is not four characters")
    endif()
    if(NOT id MATCHES "^-?[0-9]+$")
      message(FATAL_ERROR "kez_add_resources(${target}): ID '${id}' is not a number")
    endif()
    # Names and paths are written into the assembler source inside quotes.
    if(NOT name MATCHES "^[A-Za-z0-9 _.:/+-]+$")
      message(FATAL_ERROR "kez_add_resources(${target}): NAME '${name}' has unsupported characters")
    endif()
    if(NOT IS_ABSOLUTE "${file}")
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    if(file MATCHES "[\"\\\\\n]")
      message(FATAL_ERROR "kez_add_resources(${target}): FILE '${file}' cannot be embedded")
    endif()
    if("${type}/${id}" IN_LIST seen OR "${type}:${name}" IN_LIST seen)
      message(FATAL_ERROR "kez_add_resources(${target}): duplicate resource ${type} ${id} ${name}")
    endif()
    list(APPEND seen "${type}/${id}" "${type}:${name}")

    string(HEX "${type}" type_hex)
    set(n ${count})
    string(APPEND entries
      "\t.4byte 0x${type_hex}\n"
      "\t.4byte ${id}\n"
      "\t.4byte .Lname${n} - .Ltable\n"
      "\t.4byte .Lname${n}_end - .Lname${n} - 1\n"
      "\t.4byte .Ldata${n} - .Ltable\n"
      "\t.4byte .Ldata${n}_end - .Ldata${n}\n")
    string(APPEND bodies
      ".Lname${n}:\n\t.asciz \"${name}\"\n.Lname${n}_end:\n"
      "\t.balign 8\n"
      ".Ldata${n}:\n\t.incbin \"${file}\"\n.Ldata${n}_end:\n"
      "\t.balign 8\n")
    list(APPEND files ${file})
    math(EXPR count "${count} + 1")
    math(EXPR i "${i} + 8")
  endwhile()

  file(CONFIGURE OUTPUT ${asm} @ONLY CONTENT
"/* Resource table of @target@, written by kez_add_resources(); do not edit. */
\t.section kez_resources,\"a\",@progbits
\t.balign 8
.Ltable:
\t.4byte 0x5345524B
\t.4byte 1
\t.4byte @count@
\t.4byte .Lend - .Ltable
@entries@@bodies@.Lend:
\t.section .note.GNU-stack,\"\",@progbits
")
  # The assembler reads the files itself, so the build must know it depends on them.
  set_source_files_properties(${asm} PROPERTIES
    OBJECT_DEPENDS "${files}"
    COMPILE_OPTIONS "-Wno-unused-command-line-argument")
  target_sources(${target} PRIVATE ${asm})
endfunction()
