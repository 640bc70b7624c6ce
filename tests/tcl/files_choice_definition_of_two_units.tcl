# A file that defines two units, each of which a file imported later defines
# too: the later files are refused and the first file stays the definition
# of both units. The project names it as the definition of each, so that an
# open and a refresh, whichever of the files they read first, give both
# units back to it; files leaving or chosen change that as they do in the
# session, and a unit is never left to a file that defines nothing.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/top.vhd "[vhdl_unit top mid]"
write_file src/mid.vhd "[vhdl_unit mid leaf][vhdl_unit user leaf2]"
write_file src/m_both.vhd "[vhdl_unit leaf {}][vhdl_unit leaf2 {}]"
write_file src/a_leaf.vhd [vhdl_unit leaf ""]
write_file src/a_leaf2.vhd [vhdl_unit leaf2 ""]
write_file src/z_leaf.vhd [vhdl_unit leaf ""]
write_file src/z_leaf2.vhd [vhdl_unit leaf2 ""]

puts "--- m_both.vhd defines leaf and leaf2; z_leaf2.vhd then z_leaf.vhd come in, read after it at an open"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/mid.vhd ../src/m_both.vhd}}
try {import_files -hdl_source ../src/z_leaf2.vhd}
try {import_files -hdl_source ../src/z_leaf.vhd}
design_open_and_chosen
puts "--- a refresh reads them again in the project's order"
try {refresh}
design_open_and_chosen

puts "--- a_leaf2.vhd then a_leaf.vhd come in, read before m_both.vhd at an open"
try {import_files -hdl_source ../src/a_leaf2.vhd}
try {import_files -hdl_source ../src/a_leaf.vhd}
design_open_and_chosen
try {refresh}
design_open_and_chosen

puts "--- z_leaf2.vhd and z_leaf.vhd leave the project: m_both.vhd keeps both units"
try {delete_files -file hdl/z_leaf2.vhd}
try {delete_files -file hdl/z_leaf.vhd}
design_open_and_chosen

puts "--- a_leaf2.vhd chosen for leaf2: m_both.vhd, not chosen, defines neither, leaf is a_leaf.vhd's"
try {use_source_file -file hdl/a_leaf2.vhd -module leaf2}
design_open_and_chosen
puts "--- m_both.vhd chosen for leaf2 again: it takes leaf back too"
try {use_source_file -file hdl/m_both.vhd -module leaf2}
design_open_and_chosen

puts "--- a_leaf.vhd leaves the project: m_both.vhd keeps both units"
try {delete_files -file hdl/a_leaf.vhd}
design_open_and_chosen

puts "--- z_leaf.vhd comes back, then m_both.vhd is imported again defining neither unit: each goes to its other file"
try {import_files -hdl_source ../src/z_leaf.vhd}
write_file ../src/m_both.vhd "package cells is\n  component leaf port (p : in bit); end component;\nend;\n"
try {import_files -hdl_source ../src/m_both.vhd}
design_open_and_chosen
try {close_project}
