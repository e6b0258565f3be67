# How the project's shared libraries (liborvo, OTransform) are linked, so
# that a process that loads them keeps less of them in memory and starts
# with less work for the dynamic loader.
#
# - -Bsymbolic-functions binds a library's calls of its own functions (and
#   the function pointers of its vtables) at link time: the loader no longer
#   looks up tens of thousands of symbols by name for the library's own
#   relocations (each look-up touches pages of the symbol and string
#   tables), and the relocations that remain are relative ones. Data
#   symbols keep their normal binding: a program that copies one of them
#   (a copy relocation) and the library still share one object, which
#   plain -Bsymbolic would split.
# - Packed relative relocations (DT_RELR) keep those relative relocations
#   in a few words per page instead of 24 bytes each.
# - -O1 gives the dynamic symbol table's hash shorter chains; --as-needed
#   drops libraries a target names but never calls.
# - -fvisibility-inlines-hidden keeps the inline member functions (and the
#   many template functions instantiated from headers) out of the exported
#   symbol table: every user compiles its own copy of them anyway.
#   Function-local statics of inline functions stay shared (the compiler
#   keeps them visible). GCC only: clang hides the inline members of the
#   library's explicit template instances too, which its users, told by
#   "extern template" not to make their own, then cannot link.
#
# One exported function's address taken in another module and compared
# with the same address taken inside the library is the one thing
# -Bsymbolic-functions could change; the project's programs are
# position-independent, so they take such addresses through the global
# offset table and the two agree.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-Bsymbolic-functions" ORVO_HAVE_BSYMBOLIC_FUNCTIONS)
# lld 14 (the checking builds) only warns about -z pack-relative-relocs,
# and its own --pack-dyn-relocs=relr makes libraries without the version
# dependency glibc demands of packed relocations, which the loader refuses:
# those builds keep plain relocations.
if(NOT ORVO_HAVE_LLD)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ORVO_HAVE_PACK_RELATIVE_RELOCS)
endif()
check_linker_flag(CXX "-Wl,--as-needed" ORVO_HAVE_AS_NEEDED)

# The link options above, for a shared library or a program.
function(_orvo_lean_link_options target)
  target_link_options(${target} PRIVATE -Wl,-O1)
  if(ORVO_HAVE_AS_NEEDED)
    target_link_options(${target} PRIVATE -Wl,--as-needed)
  endif()
  if(ORVO_HAVE_PACK_RELATIVE_RELOCS AND NOT ORVO_HAVE_LLD)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# orvo_lean_shared_library(<target>): the library links as described above.
function(orvo_lean_shared_library target)
  _orvo_lean_link_options(${target})
  if(ORVO_HAVE_BSYMBOLIC_FUNCTIONS)
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_target_properties(${target} PROPERTIES VISIBILITY_INLINES_HIDDEN ON)
  endif()
endfunction()

# orvo_lean_program(<target>): a program's own relocations packed, its
# needed libraries only those it calls.
function(orvo_lean_program target)
  _orvo_lean_link_options(${target})
endfunction()
