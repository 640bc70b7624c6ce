# use_source_file names a file that is away as a unit's definition: the
# choice waits for the file, and the file that defines the unit now keeps
# defining it meanwhile, as an open of the saved project gives it. Back on
# disk, the chosen file defines the unit.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options FILES_CHOICE_AWAY_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"
proc state {} {
    design_and_open
    show_chosen
}

write_choice_sources
write_file shared/mid_link.vhd [vhdl_unit mid leaf]

puts "--- mid defined by alt_mid.vhd, then by mid.vhd too: alt_mid.vhd is in use"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/alt_mid.vhd ../src/leaf.vhd}}
try {import_files -hdl_source ../src/mid.vhd}
try {set_root top}
state

puts "--- alt_mid.vhd leaves the disk: mid.vhd defines mid meanwhile"
file rename hdl/alt_mid.vhd hdl/alt_mid.away
wait_for_checks
state
puts "--- alt_mid.vhd, away and already the choice, chosen again: nothing changes"
try {use_source_file -file hdl/alt_mid.vhd -module mid}
state

puts "--- alt_mid.vhd is back: it defines mid"
file rename hdl/alt_mid.away hdl/alt_mid.vhd
wait_for_checks
state

puts "--- mid.vhd chosen, alt_mid.vhd leaves the disk and is chosen while away: mid.vhd defines mid until it is back"
try {use_source_file -file hdl/mid.vhd -module mid}
file rename hdl/alt_mid.vhd hdl/alt_mid.away
wait_for_checks
try {use_source_file -file hdl/alt_mid.vhd -module mid}
state
puts "--- a file away that never defined mid is refused"
file rename hdl/leaf.vhd hdl/leaf.away
wait_for_checks
try {use_source_file -file hdl/leaf.vhd -module mid}
file rename hdl/leaf.away hdl/leaf.vhd
wait_for_checks
puts "--- alt_mid.vhd is back: it defines mid"
file rename hdl/alt_mid.away hdl/alt_mid.vhd
wait_for_checks
state

puts "--- a linked file defines mid too and is chosen while its link is broken"
try {create_links -hdl_source ../shared/mid_link.vhd}
file rename ../shared/mid_link.vhd ../shared/mid_link.away
wait_for_checks
try {use_source_file -file ../shared/mid_link.vhd -module mid}
state
file rename ../shared/mid_link.away ../shared/mid_link.vhd
wait_for_checks
state
try {close_project}
