# The file chosen for a unit that two files define leaves the disk while the
# project is open (a file of the project folder, or a linked file whose
# link breaks): the choice waits for it, and meanwhile the other file
# defines the unit, as an open of the project lets it. Back, the chosen file
# defines the unit again. After each step the design and the choice are
# what an open of the saved project gives.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options LINKS_WATCH_SESSION "IDE_LINKING_ENABLED = 1\nIDE_TIMER_INTERVAL = 20\n"

write_mid_twice
write_file src/leaf2.vhd [vhdl_unit other ""]
write_file shared/other.vhd [vhdl_unit other leaf]

puts "--- mid defined by mid.vhd and z_mid.vhd, z_mid.vhd chosen"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/z_mid.vhd ../src/leaf.vhd ../src/leaf2.vhd}}
try {use_source_file -file hdl/z_mid.vhd -module mid}
try {set_root top}
design_open_and_chosen

puts "--- z_mid.vhd leaves the disk: mid.vhd defines mid meanwhile, the choice waits"
file rename hdl/z_mid.vhd z_mid.away
wait_for_checks
design_open_and_chosen
puts "--- z_mid.vhd is back: it defines mid again"
file rename z_mid.away hdl/z_mid.vhd
wait_for_checks
design_open_and_chosen

puts "--- other defined by leaf2.vhd and a linked file, the linked file chosen"
try {create_links -hdl_source ../shared/other.vhd}
try {use_source_file -file ../shared/other.vhd -module other}
design_open_and_chosen
puts "--- the link breaks: leaf2.vhd defines other meanwhile, the choice waits"
file rename ../shared/other.vhd ../shared/other.away
wait_for_checks
design_open_and_chosen
puts "--- the linked file is back: it defines other again"
file rename ../shared/other.away ../shared/other.vhd
wait_for_checks
design_open_and_chosen
try {close_project}
