# refresh while a linked source outside the project folder is missing (a
# share not mounted yet): its units stay a member's away, as those of a
# member of the project folder do. Their test bench and the root wait for
# the file; once it is back, the next refresh gives them back. A chosen
# definition in a linked file away stays chosen too.
source [file join [file dirname [info script]] lib scenario.tcl]

write_file src/top.vhd [vhdl_unit top ""]
write_file shared/mid.vhd [vhdl_unit mid ""]
write_file shared/dup.vhd [vhdl_unit top ""]
write_file src/tb.vhd "entity tb is end;\narchitecture sim of tb is begin end;\n"
try {new_project -location alu -name alu -hdl VHDL -family ZX3 -die zx3_10 -package tq100}
cd alu
try {import_files -hdl_source ../src/top.vhd}
try {create_links -hdl_source {../shared/mid.vhd ../shared/dup.vhd}}
try {use_source_file -file ../shared/dup.vhd -module top}
try {import_files -stimulus ../src/tb.vhd}
try {associate_stimulus -module mid -file stimulus/tb.vhd}
try {set_root mid}
puts [dump_all_modules -tree true]
show_stimulus_lists {mid top}
show_root_line

puts "--- the share is away: refresh keeps mid's test bench, the root and top's chosen file"
file rename ../shared ../shared.away
try {refresh}
puts [dump_all_modules -tree true]
show_stimulus_lists {mid top}
show_root_line
show_design_and_chosen

puts "--- the share is back: refresh gives mid its units and test bench again, and the root"
file rename ../shared.away ../shared
try {refresh}
puts [dump_all_modules -tree true]
show_stimulus_lists {mid top}
show_root_line
show_design_and_chosen
try {test_associate_stimulus -module mid -file stimulus/tb.vhd}
try {close_project}
