# A unit whose file left the disk is out of the design, what the project
# holds of it kept for the file's return. A file read since uses the unit:
# the unit is a placeholder (no file defines it), in the session as at an
# open of the saved project and after a refresh; it names no file for a
# tool to receive. Back on disk, the file defines the unit with its list.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options PLACEHOLDER_AWAY_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"
proc state {} {
    foreach unit {top leaf} {
        puts "  $unit for synthesis: [self_test_list [list test_organize_sources -tool synthesis -module $unit]]"
    }
    design_and_open
}

write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/top.vhd [vhdl_unit top leaf]
write_file shared/user.vhd [vhdl_unit user leaf]

puts "--- leaf.vhd with its own list for synthesis"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source ../src/leaf.vhd}
try {organize_sources -tool synthesis -module leaf -file hdl/leaf.vhd -use_default false}
state

puts "--- leaf.vhd leaves the disk, then top.vhd, which uses leaf, comes in"
file rename hdl/leaf.vhd leaf.away
wait_for_checks
try {import_files -hdl_source ../src/top.vhd}
state
try {refresh}
state

puts "--- a link that uses leaf too"
try {create_links -hdl_source ../shared/user.vhd}
state

puts "--- leaf.vhd is back: it defines leaf, with its list"
file rename leaf.away hdl/leaf.vhd
wait_for_checks
state
try {close_project}
