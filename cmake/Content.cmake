# The content as the game reads it, laid out in the build by scripts/pack-content: the source's
# files as they are, its SVG pictures drawn into PNGs at the size the game draws them. Every file
# under content/ is a dependency, so a new picture or stage is packed by the next build.
set(MORVANE_PACKED_CONTENT ${PROJECT_BINARY_DIR}/content)
file(GLOB_RECURSE morvane_content_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/content.stamp
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/pack-content ${PROJECT_SOURCE_DIR}/content ${MORVANE_PACKED_CONTENT}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/content.stamp
  DEPENDS ${morvane_content_sources} ${PROJECT_SOURCE_DIR}/scripts/pack-content
  COMMENT "Packing the game's content (SVG pictures drawn into PNGs)"
  VERBATIM)
add_custom_target(morvane_content ALL DEPENDS ${PROJECT_BINARY_DIR}/content.stamp)

# A program that reads the game's content finds it at MORVANE_CONTENT_DIR, packed before it is built.
function(morvane_uses_content target)
  add_dependencies(${target} morvane_content)
  target_compile_definitions(${target} PRIVATE MORVANE_CONTENT_DIR="${MORVANE_PACKED_CONTENT}")
endfunction()
