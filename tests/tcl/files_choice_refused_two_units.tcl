# A file refused for a unit that another file defines first, which declares
# a second unit that a file added later defines: the file stays among the
# files of the first unit, whichever file an open or a refresh reads first,
# and no choice the user never made is recorded for the second unit. A file
# refused for the second unit makes the second unit's choice. A file refused
# for the unit whose definition was chosen stays among its files, though an
# open reads another unit's file before it and the chosen file after it.
#
# The pace of the file watcher is a setting of the user's options file,
# read when the shell starts: the session runs in a shell started with it.
source [file join [file dirname [info script]] lib scenario.tcl]
with_options REFUSED_TWO_UNITS_SESSION "IDE_TIMER_INTERVAL = 20\n"

write_file src/top.vhd [vhdl_unit top leaf]
write_file src/leaf.vhd [vhdl_unit leaf ""]
write_file src/user.vhd [vhdl_unit user ""]
write_file src/a_leaf2.vhd [vhdl_unit leaf2 ""]
write_file src/z_leaf2.vhd [vhdl_unit leaf2 ""]

puts "--- leaf.vhd defines leaf; user.vhd is edited on disk into leaf and leaf2"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source {../src/top.vhd ../src/leaf.vhd ../src/user.vhd}}
write_file hdl/user.vhd "[vhdl_unit leaf {}][vhdl_unit leaf2 {}]"
wait_for_checks 300
design_open_and_chosen

puts "--- a_leaf2.vhd comes in, read before user.vhd at an open, and defines leaf2"
try {import_files -hdl_source ../src/a_leaf2.vhd}
design_open_and_chosen
puts "--- a refresh reads them again in the same order"
try {refresh}
design_open_and_chosen

puts "--- z_leaf2.vhd, read after user.vhd at an open, defines leaf2 too"
try {import_files -hdl_source ../src/z_leaf2.vhd}
design_open_and_chosen
puts "--- z_leaf2.vhd chosen for leaf2: leaf2 has a choice now"
try {use_source_file -file hdl/z_leaf2.vhd -module leaf2}
design_open_and_chosen
puts "--- a refresh keeps both choices"
try {refresh}
design_open_and_chosen

puts "--- m_pq.vhd is edited into p and q, which a_p.vhd and z_q.vhd define: refused for q"
write_file ../src/a_p.vhd [vhdl_unit p ""]
write_file ../src/m_pq.vhd [vhdl_unit pq ""]
write_file ../src/z_q.vhd [vhdl_unit q ""]
try {import_files -hdl_source {../src/a_p.vhd ../src/m_pq.vhd ../src/z_q.vhd}}
write_file hdl/m_pq.vhd "[vhdl_unit p {}][vhdl_unit q {}]"
wait_for_checks 300
puts "--- an open reads it after a_p.vhd and before z_q.vhd: still among the files of q"
design_open_and_chosen
try {refresh}
design_open_and_chosen
try {close_project}
