# Warnings every target of the project builds with; they are kept quiet, not silenced.
function(quorvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
