# A source renamed on disk: the new name defines its unit, which keeps what
# the project holds of it (its list for synthesis). The new name leaves the
# disk too, and the old name, a member away, is imported again: it defines
# the unit, with its list, as an open of the saved project gives it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options IMPORT_MEMBER_AWAY_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"
proc state {} {
    puts "  leaf for synthesis: [self_test_list {test_organize_sources -tool synthesis -module leaf}]"
    design_and_open
}

write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/top.vhd [vhdl_unit top leaf]

try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source ../src/leaf.vhd}
puts "--- leaf.vhd renamed on disk: leaf_r.vhd defines leaf, which gets its own list"
file rename hdl/leaf.vhd hdl/leaf_r.vhd
wait_for_checks
try {organize_sources -tool synthesis -module leaf -file hdl/leaf.vhd -use_default false}
state
puts "--- leaf_r.vhd leaves the disk; top.vhd uses leaf"
file rename hdl/leaf_r.vhd leaf_r.away
wait_for_checks
try {import_files -hdl_source ../src/top.vhd}
state
puts "--- leaf.vhd imported again: it defines leaf, with its list"
try {import_files -hdl_source ../src/leaf.vhd}
state
try {close_project}
