# A unit that two files define, one chosen, while a member of the group is
# away from the disk: the choice is what an open of the saved project
# keeps. The file not chosen that leaves the disk leaves the choice as it
# is, at an open or a refresh too, and meets it back. The chosen file back
# alone in the group is no choice any more.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_WATCH_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"

write_mid_twice

puts "--- mid defined by mid.vhd and z_mid.vhd, z_mid.vhd chosen"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/z_mid.vhd ../src/leaf.vhd}}
try {use_source_file -file hdl/z_mid.vhd -module mid}
try {set_root top}
design_open_and_chosen

puts "--- mid.vhd, not chosen, leaves the disk: the choice stays, at an open too"
file rename hdl/mid.vhd mid.away
wait_for_checks
design_open_and_chosen
puts "--- a refresh keeps the choice too"
try {refresh}
design_open_and_chosen
puts "--- mid.vhd is back: z_mid.vhd still defines mid"
file rename mid.away hdl/mid.vhd
wait_for_checks
design_open_and_chosen

puts "--- leaf defined by leaf.vhd and a linked file, the linked file chosen"
write_file ../shared/leaf.vhd [vhdl_unit leaf ""]
try {create_links -hdl_source ../shared/leaf.vhd}
try {use_source_file -file ../shared/leaf.vhd -module leaf}
design_open_and_chosen
puts "--- the link breaks, leaf.vhd defines leaf meanwhile and leaves the project"
file rename ../shared/leaf.vhd ../shared/leaf.away
wait_for_checks
try {delete_files -file hdl/leaf.vhd}
design_open_and_chosen
puts "--- the linked file is back, alone: no choice left, as at an open"
file rename ../shared/leaf.away ../shared/leaf.vhd
wait_for_checks
design_open_and_chosen
try {close_project}
