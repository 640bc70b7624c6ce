# The file chosen for a unit is away, and another file of the group defines
# the unit meanwhile. That file leaves the project, or is edited to define
# other units: a third file of the group, which also defines a second unit,
# defines both meanwhile, as an open of the saved project lets it. The
# choice still waits for its file, which defines the unit again once back.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_WATCH_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"

write_file src/top.vhd [vhdl_unit top {leaf2}]
write_file src/a_leaf2.vhd [vhdl_unit leaf2 ""]
write_file src/both.vhd "[vhdl_unit leaf ""][vhdl_unit leaf2 leaf]"
write_file shared/leaf2.vhd [vhdl_unit leaf2 ""]

puts "--- leaf2 defined by a_leaf2.vhd, both.vhd and a linked file, the linked file chosen"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/a_leaf2.vhd ../src/both.vhd}}
try {create_links -hdl_source ../shared/leaf2.vhd}
try {use_source_file -file ../shared/leaf2.vhd -module leaf2}
try {set_root top}
design_open_and_chosen

puts "--- the link breaks: a_leaf2.vhd defines leaf2 meanwhile"
file rename ../shared/leaf2.vhd ../shared/leaf2.away
wait_for_checks
design_open_and_chosen
puts "--- a_leaf2.vhd leaves the project: both.vhd defines leaf and leaf2 meanwhile"
try {delete_files -file hdl/a_leaf2.vhd}
design_open_and_chosen
puts "--- the linked file is back: it defines leaf2 again"
file rename ../shared/leaf2.away ../shared/leaf2.vhd
wait_for_checks
design_open_and_chosen

puts "--- a_leaf2.vhd again, the link breaks, a_leaf2.vhd is edited to define another unit"
try {import_files -hdl_source ../src/a_leaf2.vhd}
file rename ../shared/leaf2.vhd ../shared/leaf2.away
wait_for_checks
design_open_and_chosen
write_file hdl/a_leaf2.vhd [vhdl_unit spare ""]
wait_for_checks
design_open_and_chosen
try {close_project}
