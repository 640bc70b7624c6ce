# A file that defines two units, each of which another file defines too,
# one of them chosen from the other file: the file's second unit is not
# lost. Whichever way the file came to define both (read first at an open
# or at a refresh, or chosen by the user), the file refused for the second
# unit defines it once the first goes to its chosen file.
#
# The pace of the file watcher is a setting of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options FORMER_FILE_UNITS_SESSION "IDE_TIMER_INTERVAL = 20\n"

write_file src/top.vhd [vhdl_unit top leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/leaf2.vhd [vhdl_unit leaf2 ""]
write_file src/both.vhd "[vhdl_unit leaf {}][vhdl_unit leaf2 {}]"
write_file src/a_cells.vhd [vhdl_unit cells ""]

puts "--- leaf.vhd defines leaf, leaf2.vhd leaf2; a_both.vhd, read first at an open, defines both"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/leaf.vhd ../src/leaf2.vhd}}
file copy ../src/both.vhd ../src/a_both.vhd
try {import_files -hdl_source ../src/a_both.vhd}
design_open_and_chosen
puts "--- a refresh reads a_both.vhd first too"
try {refresh}
design_open_and_chosen

puts "--- a_both.vhd chosen for leaf2, then leaf2.vhd again"
try {use_source_file -file hdl/a_both.vhd -module leaf2}
design_open_and_chosen
try {use_source_file -file hdl/leaf2.vhd -module leaf2}
design_open_and_chosen

puts "--- a_cells.vhd, read first at an open, is edited on disk into leaf and leaf2"
try {delete_files -file hdl/a_both.vhd}
try {import_files -hdl_source ../src/a_cells.vhd}
write_file hdl/a_cells.vhd [read_file ../src/both.vhd]
wait_for_checks 300
design_open_and_chosen
try {refresh}
design_open_and_chosen
try {close_project}
