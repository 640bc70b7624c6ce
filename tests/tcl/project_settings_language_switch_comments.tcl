# A VHDL project switched to Verilog reads none of its VHDL sources, also
# where their comments speak of a "module" ("this module is generic, which
# ..."): a refresh, an open, the file watcher and a move into a library find
# no unit in them, and no definition is chosen for one (a library a file
# moves into is made all the same). The Verilog sources
# the switched project takes are read. Switched back, the project file is
# the one the VHDL project saved, byte for byte, and a refresh gives the
# VHDL design back.
#
# The pace of the file watcher is a setting of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LANGUAGE_COMMENTS_SESSION "IDE_TIMER_INTERVAL = 20\n"

proc same_as_first {} {
    save_project
    puts "  the project file: [expr {[read_file alu.prj] eq $::first ? {the VHDL project's} : {another}}]"
}

write_file src/top.vhd "-- the top module is generic, which keeps the board's pins\n[vhdl_unit top mid]"
write_file src/mid.vhd "-- this module is the fast one\n[vhdl_unit mid {}]"
write_file src/alt_mid.vhd "-- this module is the small one, which fits\n[vhdl_unit mid {}]"
write_file src/leaf.vhd "/* not a comment in VHDL: a module is */\n-- module which ;\n[vhdl_unit leaf {}]"
write_file src/vtop.v "module vtop (input p);\n  vsub u (.p(p));\nendmodule\n"
write_file src/vsub.v "module vsub (input p);\nendmodule\n"

puts "--- a VHDL project whose comments speak of modules: mid defined twice, alt_mid.vhd chosen"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/alt_mid.vhd ../src/leaf.vhd}}
try {use_source_file -file <project>/hdl/alt_mid.vhd -module mid}
try {set_root top}
show_design
show_chosen
save_project
set first [read_file alu.prj]

puts "--- switched to Verilog: a refresh reads no VHDL file and finds no unit in one"
try {project_settings -hdl VERILOG}
try {refresh}
show_design
show_chosen
puts "--- the Verilog sources come in and are read"
try {import_files -hdl_source {../src/vtop.v ../src/vsub.v}}
try {refresh}
show_design
show_chosen
puts "--- a VHDL file edited on disk: the file watcher reads it no more than a refresh"
write_file hdl/mid.vhd "-- the module is edited, which is fine\n[vhdl_unit mid leaf]"
wait_for_checks 300
show_design
puts "--- opened again"
try {close_project}
try {open_project alu.prj}
show_design
show_chosen

puts "--- switched back to VHDL, with the Verilog files taken out"
try {delete_files -file hdl/vtop.v -file hdl/vsub.v}
write_file hdl/mid.vhd "-- this module is the fast one\n[vhdl_unit mid {}]"
try {project_settings -hdl VHDL}
same_as_first
try {refresh}
show_design
show_chosen
same_as_first

puts "--- switched to Verilog again: a VHDL file moved into a library makes it, and is not read there"
try {project_settings -hdl VERILOG}
try {refresh}
try {add_file_to_library -library lib1 -file hdl/leaf.vhd}
show_design
try {remove_library -library lib1}
show_design
try {close_project}
