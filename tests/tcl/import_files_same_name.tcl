# import_files given two files of one name from two folders, which would
# land on one place of the project: the first comes in, the second is
# refused and named with the file it would have replaced, and the command
# fails, as for any file it cannot import. Nothing the command was given is
# lost without a word: the project file, the copy in the project and the
# design agree, also after a refresh. The same file named twice, by two
# paths, loses nothing and comes in once. A later import of the second file
# replaces the first after the question, as any import over a member does.
# Templates, which go to the user's template folder, are held to the same.
#
# The user template folder is a setting of the user's options file, read
# when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options SAME_NAME_SESSION "TEMPLATE_DIR = [file join [pwd] templates]\n"
# The design, and what the project's copy of x.v defines.
proc show {} {
    puts [dump_all_modules -tree true]
    puts "  alu/hdl/x.v: [string trim [read_file alu/hdl/x.v]]"
}

write_file src/a/x.v "module xa; endmodule\n"
write_file src/b/x.v "module xb; endmodule\n"
write_file src/b/y.v "module yb; endmodule\n"
write_file src/a/t.v "module ta; endmodule\n"
write_file src/b/t.v "module tb; endmodule\n"

try {new_project -location alu -name alu -hdl VERILOG -family ZX3 -die zx3_10 -package tq100}
puts "--- two files that would land on hdl/x.v: the second is refused and named, the others come in"
try {import_files -hdl_source {src/a/x.v src/b/x.v src/b/y.v}}
show
puts "refresh reads the same file the project lists"
try {refresh}
show

puts "--- the same file named by two paths comes in once, and is no second file"
try {import_files -hdl_source {src/a/x.v src/a/../a/x.v}}
show

puts "--- a later import of the second file replaces the first, after the question"
try {import_files -hdl_source src/b/x.v}
show

puts "--- two templates of one name: the second is refused too"
try {import_files -templates {src/a/t.v src/b/t.v}}
puts "  templates/t.v: [string trim [read_file templates/t.v]]"
try {close_project}
