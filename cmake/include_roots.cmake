# Every library of the program is one folder and one target, and its headers
# are included by the folder's name: "answers/read_answer.h",
# "eigen/htridi.h".  The include root of a target is a folder of the build
# tree that holds nothing but a link of that name to the source folder, so a
# target sees the headers of exactly the libraries it links: an include in the
# wrong direction does not compile.
#
#   vandrolik_include_root(TARGET PUBLIC|INTERFACE NAME FOLDER)
function(vandrolik_include_root target scope name folder)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
