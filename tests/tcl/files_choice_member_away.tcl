# The definition chosen for a unit that two files define waits for its file
# while that file is away, as the project file keeps it: removing or moving
# an unrelated file does not forget the choice, and the other file defines
# the unit meanwhile, also when it is parsed again (as an open lets it).
# Once the chosen file is back, it defines the unit again. After each step
# the design and the choice are what an open of the saved project gives.
source [file join [file dirname [info script]] lib scenario.tcl]

write_mid_twice
write_file src/spare.vhd [vhdl_unit spare ""]
write_file src/other.vhd [vhdl_unit other ""]

puts "--- mid defined by mid.vhd and z_mid.vhd, z_mid.vhd chosen"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/z_mid.vhd ../src/leaf.vhd ../src/spare.vhd ../src/other.vhd}}
try {use_source_file -file hdl/z_mid.vhd -module mid}
try {set_root top}
design_open_and_chosen

puts "--- z_mid.vhd is away at the open: mid.vhd defines mid meanwhile, the choice waits"
try {close_project}
file rename hdl/z_mid.vhd z_mid.away
try {open_project alu.prj}
design_open_and_chosen
puts "--- an unrelated file leaves the project, another moves to a library: the choice still waits"
try {delete_files -file hdl/spare.vhd}
try {add_file_to_library -library lib1 -file hdl/other.vhd}
design_open_and_chosen
puts "--- mid.vhd parsed again: it still defines mid meanwhile"
try {import_files -hdl_source ../src/mid.vhd}
design_open_and_chosen
puts "--- z_mid.vhd is back: it defines mid again"
file rename z_mid.away hdl/z_mid.vhd
try {refresh}
design_open_and_chosen
try {close_project}
