# Our own code builds with every common warning turned into an error; third-party headers
# come in as system includes so their warnings never break the build.
function(morvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wconversion
    -Wno-sign-conversion)
endfunction()
