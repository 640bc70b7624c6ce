# A file that declares a unit another file defines first is refused for it
# and defines none of its units, whichever way it comes in (an import, the
# file watcher reading it edited), as an open of the project leaves it: its
# other units come in once use_source_file chooses it.
#
# The pace of the file watcher is a setting of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options REFUSED_UNITS_SESSION "IDE_TIMER_INTERVAL = 20\n"

write_file src/top.vhd [vhdl_unit top leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/gates.vhd "[vhdl_unit leaf {}][vhdl_unit gate {}]"
write_file src/user.vhd [vhdl_unit user gate]

puts "--- leaf.vhd defines leaf; gates.vhd defines leaf too, and gate"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/leaf.vhd ../src/user.vhd}}
try {import_files -hdl_source ../src/gates.vhd}
design_open_and_chosen
puts "--- chosen for leaf, gates.vhd defines gate too"
try {use_source_file -file hdl/gates.vhd -module leaf}
design_open_and_chosen
puts "--- leaf.vhd chosen again"
try {use_source_file -file hdl/leaf.vhd -module leaf}
design_open_and_chosen
puts "--- user.vhd edited on disk into a second leaf and a third unit: the file watcher reads it"
write_file hdl/user.vhd "[vhdl_unit leaf {}][vhdl_unit third {}]"
wait_for_checks 300
design_open_and_chosen
try {close_project}
